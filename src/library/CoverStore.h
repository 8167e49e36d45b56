#pragma once

#include "library/Cover.h"

#include <QVariant>
#include <optional>

class Database;

// The covers of a library's books, in a table of their own beside Books
// (Covers, keyed by the book's BookID), so that Books keeps its columns and
// every other program that reads the library is unaffected. Deleting a book
// deletes its cover with it, in the database itself, whichever program
// deletes it. A library without the table has no covers; reading one then
// finds none. Every function throws DatabaseException.
namespace CoverStore {

bool HasTable(Database& library);
// Makes Covers where it is missing, within the caller's transaction.
void MakeTable(Database& library);

// The book's cover; nothing when it has none.
std::optional<Cover> CoverOf(Database& library, const QVariant& book);
// The cover's thumbnail alone; empty when the book has none.
QByteArray ThumbnailOf(Database& library, const QVariant& book);
// Gives the book this cover, in place of any it had.
void Put(Database& library, const QVariant& book, const Cover& cover);
// Gives the book this cover only if it has none; answers whether it did.
bool PutIfNone(Database& library, const QVariant& book, const Cover& cover);
void Remove(Database& library, const QVariant& book);

} // namespace CoverStore
