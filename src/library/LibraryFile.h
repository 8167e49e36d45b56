#pragma once

#include <QString>

class Database;

// A library file as Tomekeep makes one itself: the table Books of the
// starting library, described once in resources/books-sqlite.sql.

// Makes Books in an empty SQLite database. Throws DatabaseException.
void MakeBooksTable(Database& file);

// Makes a library file at target holding Books and its side tables, without
// a book, for the user to fill. It takes the target's name whole or not at all. An
// existing file is never replaced: answers false then, the file as it was.
// Throws DatabaseException saying what failed and where.
bool MakeEmptyLibraryFile(const QString& target);
