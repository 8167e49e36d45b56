/*
 * Makes SQLite and PostgreSQL databases and hands them out as DatabasePtr, so callers depend on
 * neither class. A library file or server comes back with its path or address set but unconnected,
 * and the caller must call Connect() before using it; the read-only file is the exception.
 */
#include "platform/db/open/DatabaseFactory.h"

#include "platform/db/postgres/PostgreSQLAddress.h"
#include "platform/db/postgres/PostgreSQLDatabase.h"
#include "platform/db/sqlite/SQLiteBackup.h"
#include "platform/db/sqlite/SQLiteDatabase.h"

DatabasePtr LibraryFileDatabase(const QString& path)
{
    auto file = std::make_shared<SQLiteDatabase>();
    file->SetDatabaseFile(path);
    return file;
}

DatabasePtr ReadOnlyLibraryFile(const QString& path)
{
    return std::make_shared<SQLiteDatabase>(path, SQLiteDatabase::Access::ReadOnly);
}

DatabasePtr ServerDatabase(const QString& address, const QString& password)
{
    auto server = std::make_shared<PostgreSQLDatabase>();
    server->SetAddress(address);
    server->SetPassword(password);
    return server;
}

bool IsServerAddress(const QString& text)
{
    return PostgreSQLAddress::IsServerAddress(text);
}

QString ServerAddressFromParts(const QString& host, int port, const QString& databaseName, const QString& userName)
{
    return PostgreSQLAddress::FromParts(host, port, databaseName, userName);
}

QString ConfigureLibraryFiles()
{
    return SQLiteDatabase::ConfigureProcess();
}

void BackupLibraryFile(const QString& library, const QString& target)
{
    BackupDatabaseFile(library, target);
}

void RestoreLibraryFile(const QString& backup, const QString& library)
{
    // The source comes first, as in the backup above: both are plain QStrings, so swapped
    // arguments would still compile and overwrite the backup.
    RestoreDatabaseFile(backup, library);
}
