#pragma once

#include <QDate>
#include <QList>
#include <QString>

// The copies of a library file that Tomekeep makes by itself: one a day,
// into a folder of backups ("Backups" beside the library unless the user
// chose another), each named after the library and its day
// ("Tomekeep 2027-01-04.sqlite"), kept as BackupRotation says. A copy kept
// before a restore ("Tomekeep 2027-01-04 before restore.sqlite") lies among
// them and is never removed by Tomekeep. Nothing else in the folder is
// touched. A server library is backed up by its server, not here.
namespace AutomaticBackups {

// The folder of backups beside the library file.
QString FolderBeside(const QString& library);

struct BackupCopy
{
    QString Path;
    QDate Day;
    // Kept before a restore rather than made as the day's copy.
    bool BeforeRestore = false;
};

// The library's copies in the folder (regular files only, no links), newest
// day first, a day's copy before those kept before restores.
QList<BackupCopy> CopiesOf(const QString& library, const QString& folder);

// True while the folder holds no copy of the library made on that day.
bool IsDue(const QString& library, const QString& folder, const QDate& day);

// Makes the day's copy with the online backup (a consistent copy of every
// committed change), checks it, and only then removes the copies no longer
// kept; answers the copy's path. A failure leaves every older copy and no
// broken new one. Throws DatabaseException saying what failed and where.
QString BackUp(const QString& library, const QString& folder, const QDate& day);

// Copies the library beside the other backups before a restore replaces
// it, under a name no other copy has; answers that name. A library that
// SQLite cannot read whole is copied byte for byte. Throws
// DatabaseException.
QString KeepBeforeRestore(const QString& library, const QString& folder, const QDate& day);

} // namespace AutomaticBackups
