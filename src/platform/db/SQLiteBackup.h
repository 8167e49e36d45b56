#pragma once

#include <QString>

// Copies a SQLite database file with SQLite's online backup API, from a
// read-only connection of its own, so the copy holds every committed change
// and no uncommitted one whatever other connections are doing. The copy is
// written to a temporary file beside the target and renamed over the target
// only when complete: a failure leaves an existing target untouched and no
// temporary file behind. Throws DatabaseException saying what failed and where.
void BackupDatabaseFile(const QString& sourceFile, const QString& targetFile);

// True when both paths reach the same file, through links as well: a backup
// written over the library would destroy the very file it copies.
bool IsSameFile(const QString& first, const QString& second);
