/*
 * Tells files apart by the device and inode numbers that stat reports.
 */
#include "platform/files/FileIdentity.h"

#include <QFile>
#include <sys/stat.h>

std::optional<FileIdentity> FileIdentity::Of(const QString& path)
{
    struct stat status
    {
    };
    if (path.isEmpty() || ::stat(QFile::encodeName(path).constData(), &status) != 0)
        return std::nullopt;
    return FileIdentity{status.st_dev, status.st_ino};
}

bool IsSameFile(const QString& first, const QString& second)
{
    const std::optional<FileIdentity> identity = FileIdentity::Of(first);
    // Without the first test, two paths that reach nothing would compare equal as empty optionals.
    return identity && identity == FileIdentity::Of(second);
}
