/*
 * Writes past loans as plain text, keeping the order in which they are given.
 */
#include "windows/LoanHistoryText.h"

#include <QDate>
#include <QStringList>

namespace {

QString DayText(const QDate& day)
{
    return day.toString(Qt::ISODate);
}

} // namespace

QString LoanHistoryText(const QList<LoanHistory::PastLoan>& loans)
{
    if (loans.isEmpty())
        return QString();
    QStringList lines{QStringLiteral("Lent before:")};
    for (const LoanHistory::PastLoan& loan : loans) {
        QString line = loan.Borrower;
        // The day lent and the due day may be unknown and are then left out, giving the shortest
        // form "Ann, back" and a day; the day of return is written unconditionally.
        if (loan.Lent.isValid())
            line += QStringLiteral(", from ") + DayText(loan.Lent);
        line += QStringLiteral(", back ") + DayText(loan.Returned);
        if (loan.Due.isValid())
            line += QStringLiteral(" (due ") + DayText(loan.Due) + QLatin1Char(')');
        lines << line;
    }
    return lines.join(QLatin1Char('\n'));
}
