#pragma once

#include "library/LibraryAddress.h"

#include <QString>

// Asks the user where to save a backup of the library and writes one there:
// a consistent copy holding every committed change, even while a book is
// being edited; a server library's books become a library file of their own.
// Tells the user how it went; cancelling says nothing.
void BackupData(const LibraryAddress& library);
