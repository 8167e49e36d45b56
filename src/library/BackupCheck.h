#pragma once

#include <QString>
#include <QtGlobal>

// What a backup file holds, as its own read-only connection finds it.
struct BackupContent
{
    qint64 Size = 0;
    qint64 BookCount = 0;
    // Why the file cannot serve as the library: SQLite's integrity check
    // found it damaged, it cannot be read, or it has no table Books. Empty
    // for a sound backup.
    QString Damage;

    bool IsSound() const { return Damage.isEmpty(); }
};

// Reads every page of the file (PRAGMA integrity_check) and counts its books;
// never throws, a file that cannot be read being a damaged backup.
BackupContent CheckBackup(const QString& path);
