#pragma once

#include "library/Cover.h"
#include "lookup/FoundBook.h"

#include <QVariant>
#include <optional>

class Database;

// Found books in a library. Every function throws DatabaseException.
namespace FoundBookStore {

// True when a book of the library has this ISBN, stored as its ISBN-13 or
// as the number its ISBN-10 makes.
bool LibraryHolds(Database& library, const QString& isbn13);
// Adds the book with its cover in one transaction; answers its key.
QVariant Add(Database& library, const FoundBook& book, const std::optional<Cover>& cover);

} // namespace FoundBookStore
