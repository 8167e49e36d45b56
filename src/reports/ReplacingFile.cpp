#include "reports/ReplacingFile.h"

#include "reports/OutputError.h"

#include <QDir>
#include <QFileInfo>
#include <filesystem>
#include <system_error>

namespace
{
QString TemporaryTemplate(const QString& target)
{
    const QFileInfo info(target);
    return info.absoluteDir().filePath(QStringLiteral(".%1.XXXXXX").arg(info.fileName()));
}

// What a newly created file would get: the temporary file is private to its
// owner, the target should not be.
QFileDevice::Permissions TargetPermissions(const QString& target)
{
    if (QFileInfo::exists(target))
        return QFile::permissions(target);
    return QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup | QFileDevice::ReadOther;
}
}

ReplacingFile::ReplacingFile(const QString& target)
    : target_(target), temporary_(TemporaryTemplate(target))
{
    if (!temporary_.open())
        throw OutputError(QStringLiteral("Cannot write to the folder of %1: %2")
                              .arg(QFileInfo(target).absoluteFilePath(), temporary_.errorString()));
    // The writers open the file by its name themselves.
    temporary_.close();
}

void ReplacingFile::Commit()
{
    temporary_.setPermissions(TargetPermissions(target_));
    std::error_code error;
    // Unlike QFile::rename, this replaces an existing target in one step.
    std::filesystem::rename(std::filesystem::path(TemporaryPath().toStdU16String()),
                            std::filesystem::path(target_.toStdU16String()), error);
    if (error)
        throw OutputError(QStringLiteral("Cannot replace %1: %2")
                              .arg(target_, QString::fromLocal8Bit(error.message())));
    temporary_.setAutoRemove(false);
}
