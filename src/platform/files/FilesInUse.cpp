#include "platform/files/FilesInUse.h"

#include <algorithm>
#include <mutex>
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
} // namespace

FileInUse::FileInUse(const QString& path) : identity_(FileIdentity::Of(path))
{
    if (!identity_)
        return;
    Registry& registry = FilesInUse();
    const std::lock_guard lock(registry.Mutex);
    registry.Files.push_back(*identity_);
}

FileInUse::~FileInUse()
{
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
    Registry& registry = FilesInUse();
    const std::lock_guard lock(registry.Mutex);
    return std::find(registry.Files.begin(), registry.Files.end(), *identity) != registry.Files.end();
}
