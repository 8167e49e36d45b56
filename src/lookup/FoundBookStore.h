#pragma once

#include "library/Cover.h"
#include "lookup/FoundBook.h"

#include <QList>
#include <QVariant>
#include <optional>

class Database;

// Found books in a library. Every function throws DatabaseException.
namespace FoundBookStore {

// True when a book of the library has this ISBN, stored as its ISBN-13 or
// as the number its ISBN-10 makes.
bool LibraryHolds(Database& library, const QString& isbn13);
struct BookWithCover
{
    FoundBook Book;
    std::optional<Cover> BookCover;
};

// Adds every book with its cover in one transaction: all of them or, when
// one cannot be stored, none. Answers their keys.
QVariantList AddAll(Database& library, const QList<BookWithCover>& books);

} // namespace FoundBookStore
