#pragma once

#include "library/LibraryAddress.h"

#include <QString>

// Backs the library up into a library file at target, which a failure leaves
// untouched: a library file is copied as it is, a server's books are written
// into a new library file (BackupServerLibrary). Throws DatabaseException
// saying what failed and where.
void BackupLibrary(const LibraryAddress& library, const QString& target);
