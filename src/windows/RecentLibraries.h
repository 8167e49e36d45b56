#pragma once

#include "library/LibraryAddress.h"

#include <QList>

// The libraries the window opened lately, kept in the program's settings.
// The first is the one the next start opens; the user's own library opens
// until the window has opened any.
namespace RecentLibraries {

// How many the list keeps.
constexpr int MaximumCount = 8;

// Most recent first: library files and servers' databases.
QList<LibraryAddress> List();
// Puts the library first, once, dropping the oldest beyond MaximumCount.
void Remember(const LibraryAddress& library);
// The library the next start opens: the last one opened, while it is a
// server or a file that is still there; otherwise `fallback`. A library
// file gone since is never made again in its place.
LibraryAddress LastOpened(const LibraryAddress& fallback);

} // namespace RecentLibraries
