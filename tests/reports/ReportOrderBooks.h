#pragma once

#include <QStringList>

class TempLibrary;

// Books whose titles are their place in the reports' order ("Book A" first),
// added in another order: authors differing only in case, also beyond ASCII,
// books without a series, and series numbers that sort apart as numbers and
// as texts.
void AddBooksInMixedOrder(TempLibrary& library);
QStringList TitlesInReportOrder();
