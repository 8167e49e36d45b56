#pragma once

#include <QString>

// Copies a SQLite database file with SQLite's online backup API, from a
// read-only connection of its own, so the copy holds every committed change
// and no uncommitted one whatever other connections are doing. The copy
// reaches the target through a ReplacingFile, for the owner alone: a failure
// leaves an existing target untouched and no temporary file behind. Throws
// DatabaseException saying what failed and where.
void BackupDatabaseFile(const QString& sourceFile, const QString& targetFile);

// Puts a copy of the backup file in targetFile's place the same way: written
// beside it and renamed over it, so a failure leaves the target as it was;
// the target keeps its permissions. Refused while a connection has the
// target open (FilesInUse). Throws DatabaseException saying what failed and
// where.
void RestoreDatabaseFile(const QString& backupFile, const QString& targetFile);
