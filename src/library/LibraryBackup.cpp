/*
 * Sends a server's library through a connection and a library file by its path alone.
 */
#include "library/LibraryBackup.h"

#include "library/LibraryConnection.h"
#include "library/ServerBackup.h"
#include "platform/db/open/DatabaseFactory.h"

void BackupLibrary(const LibraryAddress& library, const QString& target)
{
    // The nullptr that stands for a missing file cannot arise on the server's branch, so the
    // connection is dereferenced at once.
    if (library.IsServer())
        BackupServerLibrary(*ConnectToExistingLibrary(library), target);
    else
        BackupLibraryFile(library.Text(), target);
}
