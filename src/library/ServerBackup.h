#pragma once

#include <QString>

class Database;

// Writes every book of a server library, each with its key and its cover,
// into a new library file of Tomekeep's own at target, which Tomekeep opens
// and imports from like any other. The books are read in one statement, so
// the copy is one consistent view of them. A failure leaves the target untouched. Throws
// DatabaseException saying what failed and where.
void BackupServerLibrary(Database& library, const QString& target);
