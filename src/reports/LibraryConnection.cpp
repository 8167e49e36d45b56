#include "reports/LibraryConnection.h"

#include "platform/db/sqlite/SQLiteDatabase.h"

#include <QFileInfo>

bool ConnectToExistingLibrary(SQLiteDatabase& database, const QString& libraryFile)
{
    if (!QFileInfo(libraryFile).isFile())
        return false;
    database.SetDatabaseFile(libraryFile);
    return database.TryConnect();
}
