#pragma once

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

class Database;

// The loans of a library's books that have ended, in a table of their own
// beside Books (LoanHistory, keyed by the book's BookID): Books's three
// loan columns hold only the loan under way. A book's history goes with the
// book, into the trash when Tomekeep deletes it (DeletedLoanHistory, beside
// DeletedBooks) and back with a restore; a book deleted by another program
// takes its history with it, as it takes its cover. Every function throws
// DatabaseException.
namespace LoanHistory {

bool HasTable(Database& library);
// Makes both tables where they are missing, within the caller's
// transaction, once the trash's own table is there.
void MakeTable(Database& library);

struct PastLoan
{
    QString Borrower;
    // Invalid where the loan had no such day.
    QDate Lent;
    QDate Due;
    QDate Returned;

    bool operator==(const PastLoan&) const = default;
};

// Adds the ended loan to the book's history, within the caller's
// transaction (the one that empties the book's loan columns).
void Record(Database& library, const QVariant& book, const PastLoan& loan);
// The book's past loans, the latest returned first.
QList<PastLoan> Of(Database& library, const QVariant& book);
// Every borrower named in the library, lending now or before, once each,
// in alphabetical order.
QStringList Borrowers(Database& library);

// Within the delete's transaction, before the book's row goes: the book's
// history is kept with its place in the trash.
void KeepInTrash(Database& library, const QVariant& book, const QVariant& trashKey);
// Within the restore's transaction: the history kept with the place in the
// trash becomes the history of the book restored under `book`, its key.
void PutBack(Database& library, const QVariant& trashKey, const QVariant& book);

} // namespace LoanHistory
