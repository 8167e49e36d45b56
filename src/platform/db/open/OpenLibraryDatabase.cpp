/*
 * Chooses between SQLite and PostgreSQL by the form of the path or address, and hands back either
 * as a DatabasePtr. OpenLibraryDatabase is LibraryDatabase followed by Connect, so the choice is
 * made in one function, and what counts as an address is left to PostgreSQLAddress.
 */
#include "platform/db/open/OpenLibraryDatabase.h"

#include "platform/db/DatabaseException.h"
#include "platform/db/postgres/PostgreSQLAddress.h"
#include "platform/db/postgres/PostgreSQLDatabase.h"
#include "platform/db/sqlite/SQLiteDatabase.h"

DatabasePtr OpenLibraryDatabase(const QString& pathOrAddress, const QString& password)
{
    DatabasePtr database = LibraryDatabase(pathOrAddress, password);
    database->Connect();
    return database;
}

DatabasePtr LibraryDatabase(const QString& pathOrAddress, const QString& password)
{
    // A file library ignores the password: only the server branch passes it on.
    if (!IsServerLibrary(pathOrAddress)) {
        auto file = std::make_shared<SQLiteDatabase>();
        file->SetDatabaseFile(pathOrAddress);
        return file;
    }
    auto server = std::make_shared<PostgreSQLDatabase>();
    server->SetAddress(pathOrAddress);
    server->SetPassword(password);
    return server;
}

QString ServerLibraryAddress(const QString& host, int port, const QString& databaseName, const QString& userName)
{
    return PostgreSQLAddress::FromParts(host, port, databaseName, userName);
}

bool IsServerLibrary(const QString& pathOrAddress)
{
    return PostgreSQLAddress::IsServerAddress(pathOrAddress);
}

bool WantsPassword(const DatabaseException& error)
{
    // Relies on the error's kind, not its message, so rewording the message changes nothing here.
    return error.Kind() == DatabaseError::Kind::NeedsPassword;
}
