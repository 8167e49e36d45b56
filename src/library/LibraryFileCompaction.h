#pragma once

class Database;

// Compacting rewrites the whole library file, about a second at 100,000
// books, and gives back only the pages that deleted books left free: it is
// done only once they make a tenth of the file. Answers whether it was.
// Throws DatabaseException.
bool CompactWhenWorthIt(Database& libraryFile);
