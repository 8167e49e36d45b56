#pragma once

#include "library/LibraryAddress.h"
#include "library/LibraryLocation.h"

// Puts the library in place, copying the starting library on first start,
// then opens it once, compacts it when deleted books left a tenth of it or
// more as free pages, and closes it again. Answers false when the
// library could not be put in place; the user has been told why, and the
// program cannot run without it. A library other than the user's own (a
// household may keep several) is put in place the same way. A server
// library is only reached once, asking for its password when it wants one.
// The message of a failure ends with what follows from it.
inline const QString ClosesWithoutLibrary = QStringLiteral("Tomekeep cannot run without its library and will close.");
bool RunOpeningStep(const LibraryAddress& library = LibraryAddress::OfFile(DataFile()),
                    const QString& consequence = ClosesWithoutLibrary);
