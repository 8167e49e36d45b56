#pragma once

#include "library/LibraryAddress.h"
#include "platform/db/Database.h"

#include <QString>

class DatabaseException;

// Opens the library at its address: a server's database, or a SQLite library
// file (which SQLite would make, empty, where none is: ConnectToExistingLibrary
// never does). The database comes back connected; a library that cannot be
// opened throws DatabaseException. A password, typed by the user, serves a
// server only and is kept in memory only.
DatabasePtr OpenLibraryDatabase(const LibraryAddress& library, const QString& password = {});
// The same database, made but not yet connected: Connect() opens it.
DatabasePtr LibraryDatabase(const LibraryAddress& library, const QString& password = {});

// True when opening failed because the server wants a password it was not
// given, or refused the one given: asking the user may help.
bool WantsPassword(const DatabaseException& error);

// The set-up that library files need in this process, made once before the
// first one is opened; answers what of it failed, empty when nothing did
// (which costs speed only).
QString PrepareLibraryFiles();
