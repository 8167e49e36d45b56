#include "windows/BackupAction.h"

#include "library/LibraryBackup.h"
#include "library/LibraryLocation.h"
#include "platform/db/DatabaseException.h"
#include "platform/ui/FileTypes.h"
#include "platform/ui/SaveFileDialog.h"
#include "platform/ui/Services.h"

#include <QDir>

namespace {

// A server library is restored by importing its backup into it.
const QString ServerBackupDone =
    QStringLiteral("Data is backed up: every book is in a library file of its own. To restore it, import that "
                   "file into the server library.");

// Filter name and extension come from the same file type, so they stay in step.
SaveFileRequest BackupDialog()
{
    SaveFileRequest request;
    request.Name = QStringLiteral("Backup");
    request.Title = QStringLiteral("Save Backup Data");
    request.ActionCaption = QStringLiteral("Save");
    request.CancelCaption = QStringLiteral("Cancel");
    request.InitialFolder = DocumentsFolder();
    request.SuggestedFileName = QStringLiteral("Tomekeep.sqlite");
    request.FilterName = FileTypeGroup1::SQLite().Name;
    request.FilterExtension = FileTypeGroup1::SQLite().Extension;
    return request;
}

} // namespace

void BackupData(const LibraryAddress& library)
{
    const QString target = AskForSaveFile(BackupDialog());
    if (target.isEmpty())
        return;
    const QString nativeTarget = QDir::toNativeSeparators(target);
    // Writing the backup over the library would destroy the very file it
    // copies, whatever path or link leads there.
    if (library.IsSameFileAs(LibraryAddress::OfFile(target))) {
        CurrentServices().MessageBox(QStringLiteral("The backup cannot be saved over the library itself (%1). "
                                                    "Please choose another file name or folder.")
                                         .arg(nativeTarget));
        return;
    }
    try {
        BackupLibrary(library, target);
    } catch (const DatabaseException& error) {
        // The message names what failed and where.
        CurrentServices().MessageBox(error.Message());
        return;
    }
    CurrentServices().MessageBox(library.IsServer() ? ServerBackupDone : QStringLiteral("Data is backed up."));
}
