#pragma once

#include "platform/db/Database.h"

#include <QString>

// The one place that knows which databases there are: everything above it
// gets a database of the contract, never SQLite or a server by name. Which
// one a library is, the library layer decides (LibraryAddress).

// A SQLite library file, made but not yet connected: Connect() opens it.
DatabasePtr LibraryFileDatabase(const QString& path);
// A library file connected for reading only: the database then refuses
// every change, to its pages and to its journals alike. Throws
// DatabaseException when it cannot be opened.
DatabasePtr ReadOnlyLibraryFile(const QString& path);
// A server's database at its address, made but not yet connected. The
// password, typed by the user, is kept in memory only.
DatabasePtr ServerDatabase(const QString& address, const QString& password);

// True for a server's address (a postgresql:// or postgres:// URI in any
// letter case, or libpq's key=value form) rather than a file's path.
bool IsServerAddress(const QString& text);
// The address of a server's database given by its parts.
QString ServerAddressFromParts(const QString& host, int port, const QString& databaseName, const QString& userName);

// The library files' set-up for the process, made before the first file is
// opened; answers what of it failed, empty when nothing did.
QString ConfigureLibraryFiles();

// Copies a library file as it stands at one moment, every committed change
// and no uncommitted one, into target for the owner alone; a failure leaves
// target untouched. Throws DatabaseException saying what failed and where.
void BackupLibraryFile(const QString& library, const QString& target);
// Puts a consistent copy of the library file backup in the library's place:
// written beside it, then renamed over it, so a failure leaves the library
// as it was; the library keeps its permissions. Refused while any connection
// has the library open. Throws DatabaseException saying what failed and where.
void RestoreLibraryFile(const QString& backup, const QString& library);
