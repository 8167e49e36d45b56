/*
 * A server library is backed up through a connection, which may ask for a password; a file is
 * handed over by its path.
 */
#include "reports/LibraryBackup.h"

#include "platform/db/open/OpenLibraryDatabase.h"
#include "platform/db/open/ServerBackup.h"
#include "platform/db/sqlite/SQLiteBackup.h"
#include "reports/LibraryConnection.h"

void BackupLibrary(const QString& library, const QString& target)
{
    if (IsServerLibrary(library))
        BackupServerLibrary(*ConnectToExistingLibrary(library), target);
    else
        BackupDatabaseFile(library, target);
}
