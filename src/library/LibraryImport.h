#pragma once

#include "exchange/BookImport.h"

// Adds the books as ImportBooks does; the books of a Tomekeep library file
// (a backup, another household's catalogue) bring their covers along, in
// the same transaction. Throws as ImportBooks does.
ImportSummary ImportIntoLibrary(Database& library, BookSource& books, ImportOptions options);
