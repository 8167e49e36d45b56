#pragma once

#include "library/LibraryAddress.h"

// `fill-in [--covers-only] [--dry-run]`: does for the whole library what
// Fill In From ISBN does in the window (only what is empty is filled, each
// book in a transaction of its own; nothing on a dry run) and prints one
// line per book looked up. Answers true when no book failed and every one
// was found. Throws as the other commands do.
bool FillInLibrary(const LibraryAddress& library, bool coversOnly, bool dryRun);
