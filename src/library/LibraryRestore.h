#pragma once

#include <QDate>
#include <QString>

// Puts a backup in the library file's place: refuses a backup that fails its
// check (CheckBackup), then copies the library as it stands beside the other
// backups (AutomaticBackups::KeepBeforeRestore), then writes the backup
// beside the library and renames it over it, so that a failure at any step
// leaves the library as it was. Every connection to the library must be
// closed first: the replacement is refused while one is open, here or in
// another Tomekeep. Answers the path of the copy kept; throws
// DatabaseException saying what failed and where.
QString RestoreLibraryFromBackup(const QString& library, const QString& backup, const QString& backupsFolder,
                                 const QDate& day);
