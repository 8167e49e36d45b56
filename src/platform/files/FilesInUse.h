#pragma once

#include "platform/files/FileIdentity.h"

#include <QString>
#include <optional>

// The files this program keeps open for its work, chiefly the libraries its
// database connections use. No output may be saved over one of them: the
// connection would go on in a file that no longer has a name, and every
// change made after would be lost. A file is known by its identity, so a
// path through "..", a symbolic or a hard link finds it as well. Every
// holder also keeps a shared flock(2) on the file, which tells the other
// Tomekeep processes that it is in use; SQLite locks with fcntl(2), which
// flock does not touch.
class FileInUse
{
public:
    // Registers the file for this object's lifetime; a path that reaches no
    // file registers nothing.
    explicit FileInUse(const QString& path);
    ~FileInUse();
    FileInUse(const FileInUse&) = delete;
    FileInUse& operator=(const FileInUse&) = delete;

private:
    std::optional<FileIdentity> identity_;
    int lockDescriptor_ = -1;
};

// True when the path reaches a file that a FileInUse holds, in this process
// or in any other.
bool IsFileInUse(const QString& path);
