#pragma once

#include "platform/db/Database.h"

#include <QString>

class DatabaseException;

// The one place that decides which database a library is: a postgresql://
// or postgres:// address opens that server's database, anything else is the
// path of a SQLite library file. The database comes back connected; a
// library that cannot be opened throws DatabaseException. A password, typed
// by the user, serves a server only and is kept in memory only.
DatabasePtr OpenLibraryDatabase(const QString& pathOrAddress, const QString& password = {});

// True when the library is a server's database rather than a file.
bool IsServerLibrary(const QString& pathOrAddress);

// True when opening failed because the server wants a password it was not
// given, or refused the one given: asking the user may help.
bool WantsPassword(const DatabaseException& error);
