/*
 * Picks the VFS name for a database path and, at the first path through a descriptor, registers a
 * copy of SQLite's default VFS whose full-path step returns the path unchanged.
 */
#include "platform/db/sqlite/SQLiteHeldPaths.h"

#include "platform/files/OutputTemporaries.h"

#include <cstring>
#include <sqlite3.h>

namespace {
constexpr const char* HeldPathsVfs = "tomekeep-held-paths";

int KeepPathAsItStands(sqlite3_vfs*, const char* path, int size, char* fullPath)
{
    const std::size_t length = std::strlen(path);
    // An equal length is refused too, as the terminator needs a byte: a size of 10 takes at most 9
    // bytes of path.
    if (length >= std::size_t(size))
        return SQLITE_CANTOPEN;
    std::memcpy(fullPath, path, length + 1);
    return SQLITE_OK;
}

// Registered once; should that fail, SQLite refuses to open the path with an
// unknown VFS rather than resolving it.
void Register()
{
    // Static, since SQLite keeps a pointer to it after registration.
    static sqlite3_vfs vfs;
    static const bool registered = [] {
        const sqlite3_vfs* standard = sqlite3_vfs_find(nullptr);
        if (!standard)
            return false;
        vfs = *standard;
        vfs.pNext = nullptr;
        vfs.zName = HeldPathsVfs;
        vfs.xFullPathname = KeepPathAsItStands;
        return sqlite3_vfs_register(&vfs, 0) == SQLITE_OK;
    }();
    (void)registered;
}
} // namespace

const char* SQLiteHeldPaths::VfsFor(const QString& file)
{
    if (!OutputTemporaries::IsPathThroughDescriptor(file))
        return nullptr;
    Register();
    return HeldPathsVfs;
}
