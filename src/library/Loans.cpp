/*
 * Reads the lent books through one SELECT, makes a Loan of a row and puts the loans in order.
 * OverdueLoans filters what CurrentLoans gives, and LoanOfBook adds a condition to the same
 * SELECT, so they agree on what is lent. LoanOf reads the columns by their position in
 * LoansSelect.
 */
#include "library/Loans.h"

#include "library/Today.h"
#include "platform/db/Database.h"

#include <algorithm>

namespace {

// A date column holds "2026-12-13" on a library file and a date on a server,
// whose text is the same; anything else is no date.
QDate DateOf(const QString& text)
{
    // Ten characters are the date alone, should a time follow it; an empty text gives an invalid
    // date.
    return QDate::fromString(text.left(10), Qt::ISODate);
}

Loans::Loan LoanOf(RowSet& row, const QDate& today)
{
    Loans::Loan loan{row.ColumnAt(0).Value(), row.ColumnAt(1).StringValue(), row.ColumnAt(2).StringValue().trimmed(),
                     DateOf(row.ColumnAt(3).StringValue()), DateOf(row.ColumnAt(4).StringValue())};
    // Due on 2026-12-10 and seen on 2026-12-13 is 3 days overdue; due today stays 0.
    if (loan.Due.isValid() && loan.Due < today)
        loan.DaysOverdue = int(loan.Due.daysTo(today));
    return loan;
}

const QString LoansSelect =
    QStringLiteral("SELECT BookID, BookName, BorrowerName, CAST(BorrowDate AS TEXT), CAST(ReturnDate AS TEXT) "
                   "FROM Books WHERE TRIM(CAST(BorrowerName AS TEXT)) <> ''");

bool ComesFirst(const Loans::Loan& a, const Loans::Loan& b)
{
    if (a.DaysOverdue != b.DaysOverdue)
        return a.DaysOverdue > b.DaysOverdue;
    if (a.Due.isValid() != b.Due.isValid())
        return a.Due.isValid();
    // Two loans without a due day are equal here and go on to their titles.
    if (a.Due != b.Due)
        return a.Due < b.Due;
    return a.BookName.localeAwareCompare(b.BookName) < 0;
}

} // namespace

namespace Loans {

QList<Loan> CurrentLoans(Database& library)
{
    const RowSetPtr rows = library.SelectSQL(LoansSelect);
    // Read once, so that the whole list is measured against the same day.
    const QDate today = Today();
    QList<Loan> loans;
    for (; !rows->AfterLastRow(); rows->MoveToNextRow())
        loans.append(LoanOf(*rows, today));
    std::stable_sort(loans.begin(), loans.end(), ComesFirst);
    return loans;
}

QList<Loan> OverdueLoans(Database& library)
{
    QList<Loan> loans = CurrentLoans(library);
    loans.erase(std::remove_if(loans.begin(), loans.end(), [](const Loan& loan) { return !loan.Overdue(); }),
                loans.end());
    return loans;
}

std::optional<Loan> LoanOfBook(Database& library, const QVariant& book)
{
    const RowSetPtr rows = library.SelectSQL(LoansSelect + QStringLiteral(" AND BookID = ?"), {book});
    if (rows->AfterLastRow())
        return std::nullopt;
    return LoanOf(*rows, Today());
}

} // namespace Loans
