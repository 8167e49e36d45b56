#pragma once

#include "library/LoanHistory.h"

#include <QList>
#include <QString>

// A book's past loans as the user reads them, one line a loan under a
// heading, the latest first; empty for a book never lent before.
QString LoanHistoryText(const QList<LoanHistory::PastLoan>& loans);
