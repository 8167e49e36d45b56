#pragma once

#include <QString>

// SQLite resolves the symbolic links in a file's path before it opens the
// file, so that every connection to a library finds the same journal. A path
// through a held folder (OutputTemporaries::PathThrough) is such a link, and
// resolving it would reach the folder by its name again, which another user
// may have swapped meanwhile. Such a path is opened through a VFS that is
// the default one in all but that: it keeps the path as it stands.
namespace SQLiteHeldPaths {
// The VFS to open file with: nullptr (SQLite's default) unless the path goes
// through a held folder.
const char* VfsFor(const QString& file);
} // namespace SQLiteHeldPaths
