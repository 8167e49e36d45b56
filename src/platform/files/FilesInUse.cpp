#include "platform/files/FilesInUse.h"

#include <QFile>
#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <mutex>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {
// One entry for each holder: a file used by several connections stays in
// use until the last one ends.
struct Registry
{
    std::mutex Mutex;
    std::vector<FileIdentity> Files;
};

Registry& FilesInUse()
{
    static Registry registry;
    return registry;
}

// A descriptor of the regular file the path reaches; -1 for anything else.
// Opening never waits, even on a pipe.
int OpenRegularFile(const QString& path)
{
    const int descriptor = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    struct stat status
    {
    };
    if (descriptor >= 0 && (::fstat(descriptor, &status) != 0 || !S_ISREG(status.st_mode))) {
        ::close(descriptor);
        return -1;
    }
    return descriptor;
}

// Another process's shared lock keeps an exclusive one from being taken.
bool HeldByAnotherHolder(const QString& path)
{
    const int descriptor = OpenRegularFile(path);
    if (descriptor < 0)
        return false;
    const bool held = ::flock(descriptor, LOCK_EX | LOCK_NB) != 0 && errno == EWOULDBLOCK;
    ::close(descriptor);
    return held;
}
} // namespace

FileInUse::FileInUse(const QString& path) : identity_(FileIdentity::Of(path)), lockDescriptor_(OpenRegularFile(path))
{
    // Only a check holds the lock exclusively, and for an instant.
    if (lockDescriptor_ >= 0)
        ::flock(lockDescriptor_, LOCK_SH);
    if (!identity_)
        return;
    Registry& registry = FilesInUse();
    const std::lock_guard lock(registry.Mutex);
    registry.Files.push_back(*identity_);
}

FileInUse::~FileInUse()
{
    if (lockDescriptor_ >= 0)
        ::close(lockDescriptor_);
    if (!identity_)
        return;
    Registry& registry = FilesInUse();
    const std::lock_guard lock(registry.Mutex);
    registry.Files.erase(std::find(registry.Files.begin(), registry.Files.end(), *identity_));
}

bool IsFileInUse(const QString& path)
{
    const std::optional<FileIdentity> identity = FileIdentity::Of(path);
    if (!identity)
        return false;
    {
        Registry& registry = FilesInUse();
        const std::lock_guard lock(registry.Mutex);
        if (std::find(registry.Files.begin(), registry.Files.end(), *identity) != registry.Files.end())
            return true;
    }
    return HeldByAnotherHolder(path);
}
