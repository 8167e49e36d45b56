#pragma once

#include <QString>
#include <optional>
#include <sys/types.h>

// Which file a path reaches, links followed: two paths name the same file
// exactly when their identities are equal, whatever "..", symbolic or hard
// links lie between them.
struct FileIdentity
{
    dev_t Device = 0;
    ino_t Inode = 0;

    bool operator==(const FileIdentity&) const = default;

    // Nothing when the path reaches no file.
    static std::optional<FileIdentity> Of(const QString& path);
};

// True when both paths reach one existing file.
bool IsSameFile(const QString& first, const QString& second);
