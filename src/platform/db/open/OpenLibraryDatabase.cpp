#include "platform/db/open/OpenLibraryDatabase.h"

#include "platform/db/postgres/PostgreSQLAddress.h"
#include "platform/db/postgres/PostgreSQLDatabase.h"
#include "platform/db/sqlite/SQLiteDatabase.h"

DatabasePtr OpenLibraryDatabase(const QString& pathOrAddress)
{
    if (PostgreSQLAddress::IsServerAddress(pathOrAddress))
        return std::make_shared<PostgreSQLDatabase>(pathOrAddress);
    return std::make_shared<SQLiteDatabase>(pathOrAddress);
}
