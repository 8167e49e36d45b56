#pragma once

class Database;

// The tables Tomekeep keeps beside Books (the covers, the deleted books, the
// loans' history, a file's search index), which Books's own columns leave to
// it: a library made by Tomekeep has them from the start, an older one gets
// them when it is first opened for writing.

// Makes every side table that is missing, within the caller's transaction.
void MakeSideTables(Database& library);
// The same in one transaction of its own: all of them or none. Throws
// DatabaseException, for a library the user may not change among others;
// such a library works on without them.
void MakeMissingSideTables(Database& library);
