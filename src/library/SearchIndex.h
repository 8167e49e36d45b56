#pragma once

#include "library/SearchQuery.h"

#include <QString>
#include <QStringList>
#include <optional>

class Database;

// The word index of a library file, which answers a word search without
// reading every book. Beside Books it keeps:
//   SearchWords        every fragment of the searched columns that a word
//                      begins (SearchWords::Fragments) with its book's key,
//                      in key order of the fragment;
//   SearchWordsPending the books changed since they were folded, each with
//                      the values it was folded with: a trigger on Books,
//                      built-in SQL only, adds them for every program that
//                      writes the file, Tomekeep among them;
//   SearchWordsFolded  how far the first folding of every book has come.
// A word search takes the indexed books and the pending ones and checks
// them with the plain statement's own condition, so its rows are exactly
// the plain statement's; Tomekeep folds the pending books a few at a time
// whenever it can (CatchUp). A server, and a file without the index, search
// with the plain statement.
namespace SearchIndex {

// The columns of Books the index holds.
const QStringList& IndexedColumns();

// Whether the library is a file that lacks the index's tables or triggers.
bool NeedsTables(Database& library);
// Makes the tables and triggers that are missing, within the caller's
// transaction; a library file only. A library whose triggers were gone (a
// program that rebuilt Books) is folded again from its first book.
void MakeTables(Database& library);

// Whether the library has an index with books changed or never folded.
bool HasBooksToFold(Database& library);
// Folds at most `books` books, the pending ones first, in one transaction of
// its own; answers whether any book is left to fold. The commit waits for
// no reader of the file: one still reading makes it fail as Busy, the part
// rolled back.
bool CatchUp(Database& library, int books);

// The search statement for the text over these columns of the table: the
// plain statement of WhereClause, or, where the index can serve it (Books
// on a file whose index is complete, few books pending, text columns it
// holds), one that finds the same rows in the same order through the index.
SearchQuery SearchStatement(Database& library, const QString& table, const QStringList& columns, const QString& text,
                            const ColumnTypeLookup& columnType);

} // namespace SearchIndex
