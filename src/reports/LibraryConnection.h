#pragma once

#include <QString>

class SQLiteDatabase;

// Connects the database to the library file. A missing file is not created
// (SQLite would make an empty library of it): the answer is then false, as
// when the connection fails.
bool ConnectToExistingLibrary(SQLiteDatabase& database, const QString& libraryFile);
