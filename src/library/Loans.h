#pragma once

#include <QDate>
#include <QList>
#include <QString>
#include <QVariant>
#include <optional>

class Database;

// The books lent out, read from Books's own columns: a book is lent while
// BorrowerName holds a name, since BorrowDate, and ReturnDate is its due day
// (none when empty). A ReturnDate before Today() while a borrower is still
// named is a loan overdue, not a loan that ended: the book has not been
// marked back, and the statistics count it overdue the same way. A book
// filled in by hand or by an import before Tomekeep lent books is a loan
// like any other. Every function throws DatabaseException.
namespace Loans {

struct Loan
{
    QVariant Book;
    QString BookName;
    QString Borrower;
    // Invalid when the column is empty or holds no date.
    QDate Lent;
    QDate Due;
    // Days past the due day as of Today(); 0 for a loan not overdue.
    int DaysOverdue = 0;

    bool Overdue() const { return DaysOverdue > 0; }
};

// The overdue loans first, the longest overdue leading, then the others by
// their due day (those without one last), each group by title.
QList<Loan> CurrentLoans(Database& library);
// The overdue ones alone, in the same order.
QList<Loan> OverdueLoans(Database& library);
// The book's loan under way; nothing when it is not lent (or not there).
std::optional<Loan> LoanOfBook(Database& library, const QVariant& book);

} // namespace Loans
