/*
 * Puts a backup in the library's place, checking it first so that a damaged one is refused while
 * the library is still untouched.
 */
#include "library/LibraryRestore.h"

#include "library/AutomaticBackups.h"
#include "library/BackupCheck.h"
#include "platform/db/DatabaseException.h"
#include "platform/db/open/DatabaseFactory.h"

#include <QDir>

QString RestoreLibraryFromBackup(const QString& library, const QString& backup, const QString& backupsFolder,
                                 const QDate& day)
{
    const BackupContent content = CheckBackup(backup);
    if (!content.IsSound())
        throw DatabaseException(QStringLiteral("The backup %1 cannot be restored: %2")
                                    .arg(QDir::toNativeSeparators(backup), content.Damage));
    // Must come before the restore, which overwrites the library; if keeping it throws, nothing is
    // replaced.
    const QString kept = AutomaticBackups::KeepBeforeRestore(library, backupsFolder, day);
    RestoreLibraryFile(backup, library);
    return kept;
}
