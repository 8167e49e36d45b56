#pragma once

#include "library/Cover.h"
#include "lookup/FoundBook.h"

#include <QList>
#include <QStringList>
#include <QVariant>
#include <optional>

class Database;

// The books of a library whose empty details and missing covers can be
// filled in from their ISBN, and the filling in, which only ever writes into
// what is empty. Empty is a title, author, publisher or language that is
// NULL or blank, and a size that is NULL or not above 0, unless the book is
// an audio book, whose size counts hours, not pages. Every function throws
// DatabaseException.
namespace FillInStore {

struct BookToFill
{
    QVariant Key;
    QString Isbn13;
    // As stored, for telling the user which book it is.
    QString Title;
    bool HasCover = false;
};

struct Choice
{
    // Only books without a cover, and only their covers are added.
    bool CoversOnly = false;
    // One book (its key) in place of the whole library.
    QVariant OnlyBook;
};

// The books with an ISBN that is a valid one, as typed into the form or
// imported (an ISBN-10 stored as the number it makes, its leading 0 lost),
// that lack a cover or, unless only covers are asked for, have an empty
// detail; in the order of their keys.
QList<BookToFill> BooksToFillIn(Database& library, const Choice& choice);

struct Filled
{
    // The columns filled (BookColumns).
    QList<int> Columns;
    bool CoverAdded = false;
};

// Fills the book's empty details from the book found, and gives it the
// cover when it has none, in a transaction of its own: a change made
// meanwhile by someone else, on a server, is kept, as the columns are
// written only where they are still empty. A dry run tells what would be
// filled and writes nothing.
Filled Fill(Database& library, const QVariant& key, const FoundBook& found, const std::optional<Cover>& cover,
            bool coversOnly, bool dryRun);

} // namespace FillInStore
