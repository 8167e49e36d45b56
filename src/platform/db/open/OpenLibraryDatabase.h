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
// The same database, made but not yet connected: Connect() opens it.
DatabasePtr LibraryDatabase(const QString& pathOrAddress, const QString& password = {});

// The address of a server library given by its parts.
QString ServerLibraryAddress(const QString& host, int port, const QString& databaseName, const QString& userName);

// True when the library is a server's database rather than a file.
bool IsServerLibrary(const QString& pathOrAddress);

// True when opening failed because the server wants a password it was not
// given, or refused the one given: asking the user may help.
bool WantsPassword(const DatabaseException& error);
