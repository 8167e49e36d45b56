#pragma once

#include "library/LibraryAddress.h"

#include <QStringList>

// `add-isbn ISBN... [--dry-run]`: looks each ISBN up as Add By ISBN does and
// adds the books found, with their covers, in one transaction (none on a
// dry run); prints one line per ISBN: added (or would be added), already in
// the library, not found, not a valid ISBN, or why it could not be looked
// up. Answers true when every ISBN was added or was there already. Throws
// as the other commands do.
bool AddIsbns(const LibraryAddress& library, const QStringList& typed, bool dryRun);

// Throws LibraryCommands::CommandFailed, telling where to turn them on,
// while the user has turned look-ups off.
void RefuseWhileLookupsTurnedOff();
