#pragma once

class Database;

// The indexes through which a server answers a word search without reading
// every book: a trigram index (PostgreSQL's extension pg_trgm) on exactly the
// folded words the search's statement compares, one for each searched column,
// so that the planner finds the statement's own expression in them and the
// rows are the plain statement's by construction.
namespace ServerWordIndexes {

enum class Outcome {
    Made,         // some were missing and are made now
    AlreadyThere, // every one was there: nothing changed
    NoRight,      // some are missing, and this role may not make them
};

// Makes the extension where it is missing and the role may, then the indexes
// that are missing, in the current schema, outside any transaction of the
// caller's. Where the role may not (Books is another role's, or pg_trgm is
// not there and may not be created), nothing is made and the search goes on
// with the plain statement. Other failures throw DatabaseException.
Outcome Make(Database& database);

} // namespace ServerWordIndexes
