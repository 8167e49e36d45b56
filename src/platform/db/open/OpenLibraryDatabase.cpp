#include "platform/db/open/OpenLibraryDatabase.h"

#include "platform/db/DatabaseException.h"
#include "platform/db/postgres/PostgreSQLAddress.h"
#include "platform/db/postgres/PostgreSQLDatabase.h"
#include "platform/db/sqlite/SQLiteDatabase.h"

DatabasePtr OpenLibraryDatabase(const QString& pathOrAddress, const QString& password)
{
    if (!IsServerLibrary(pathOrAddress))
        return std::make_shared<SQLiteDatabase>(pathOrAddress);
    auto database = std::make_shared<PostgreSQLDatabase>();
    database->SetAddress(pathOrAddress);
    database->SetPassword(password);
    database->Connect();
    return database;
}

bool IsServerLibrary(const QString& pathOrAddress)
{
    return PostgreSQLAddress::IsServerAddress(pathOrAddress);
}

bool WantsPassword(const DatabaseException& error)
{
    return error.Kind() == DatabaseError::Kind::NeedsPassword;
}
