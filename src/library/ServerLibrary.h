#pragma once

#include "library/BooksTableCheck.h"
#include "library/ServerWordIndexes.h"

class Database;

// What a library on a PostgreSQL server needs before Tomekeep can use it:
// the table Books (the 21 columns of a book and a generated key) and the
// indexes of the search, as resources/books-postgres.sql makes them, and the
// word search's indexes (ServerWordIndexes) where the server allows them.
namespace ServerLibrary {

enum class SetUp {
    Made,         // Books and its indexes were made
    AlreadyThere, // Books was there with Tomekeep's columns: only missing word indexes were made
    NotTomekeeps, // Books was there with other columns: it is left as it is
};

struct SetUpOutcome
{
    SetUp Outcome = SetUp::Made;
    // For NotTomekeeps, how its Books differs from Tomekeep's.
    BooksTableDifference Difference;
    // For Made and AlreadyThere, what became of the word search's indexes.
    ServerWordIndexes::Outcome WordIndexes = ServerWordIndexes::Outcome::AlreadyThere;
};

// Makes Books in the database's current schema, all or nothing, then the
// word indexes that are missing, so that running it again over a library set
// up before them adds them. A Books whose columns differ from Tomekeep's is
// never touched. Failures of the
// database throw DatabaseException.
SetUpOutcome Make(Database& database);

} // namespace ServerLibrary
