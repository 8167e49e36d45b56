/*
 * Picks the kind of database from the address, a server's or a library file's, and makes it;
 * OpenLibraryDatabase also connects it, so a failed Connect() throws before the caller has a
 * database.
 */
#include "library/OpenLibrary.h"

#include "platform/db/DatabaseException.h"
#include "platform/db/open/DatabaseFactory.h"

DatabasePtr OpenLibraryDatabase(const LibraryAddress& library, const QString& password)
{
    DatabasePtr database = LibraryDatabase(library, password);
    database->Connect();
    return database;
}

DatabasePtr LibraryDatabase(const LibraryAddress& library, const QString& password)
{
    if (library.IsServer())
        return ServerDatabase(library.Text(), password);
    // The password is not passed on for a file.
    return LibraryFileDatabase(library.Text());
}

bool WantsPassword(const DatabaseException& error)
{
    return error.Kind() == DatabaseError::Kind::NeedsPassword;
}

QString PrepareLibraryFiles()
{
    return ConfigureLibraryFiles();
}
