#pragma once

#include <QString>

// How the library differs from a backup of it, book by book (by BookID):
// what happened since the backup was made, and what a restore would undo.
struct BackupComparison
{
    // In the library only.
    int Added = 0;
    // In the backup only.
    int Removed = 0;
    // In both, with a column of Books that differs.
    int Changed = 0;
};

// Reads every book of both, each file through a read-only connection of its
// own, so that it may run on any thread. Throws DatabaseException when
// either cannot be read.
BackupComparison CompareWithBackup(const QString& libraryFile, const QString& backup);
