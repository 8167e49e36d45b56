#pragma once

#include <QDateTime>
#include <QList>
#include <QString>
#include <QVariant>
#include <optional>

class Database;

// The books deleted from a library, kept in a table of their own beside
// Books (DeletedBooks) with every column, their key, their cover and when
// they were deleted, so that a delete can be taken back. On a server the
// trash is shared by everyone who uses the library; who deleted a book is
// not known. Every function throws DatabaseException.
namespace BookTrash {

bool HasTable(Database& library);
// Makes DeletedBooks where it is missing, within the caller's transaction.
void MakeTable(Database& library);

// Copies the book, its cover and its loan history into the trash, within
// the caller's transaction, before the book's row is deleted: the database
// takes the cover and the history away with the row. A book that is not
// there leaves nothing.
void Keep(Database& library, const QVariant& book);

struct DeletedBook
{
    // The book's place in the trash, not its key: a key given anew may be
    // deleted again.
    QVariant TrashKey;
    QVariant Book;
    QString BookName;
    QString Author;
    QDateTime DeletedAt;
};
// The newest deletions first.
QList<DeletedBook> DeletedBooks(Database& library);

struct Restored
{
    QVariant Book;
    // Its key had been given to another book since: the book has a new one.
    bool KeyChanged = false;
};
// Puts the book back into Books with its cover and loan history and takes
// it out of the trash, in one transaction; nothing when it is no longer in the trash.
std::optional<Restored> Restore(Database& library, const QVariant& trashKey);
// Removes the book from the trash for good, its loan history with it.
void DeleteForGood(Database& library, const QVariant& trashKey);
// Removes every book deleted more than `days` days before Today(), in one
// statement; answers how many.
int EmptyOlderThan(Database& library, int days);

} // namespace BookTrash
