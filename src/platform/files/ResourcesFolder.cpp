/*
 * Answers from an override kept in a function-local static, or else probes the disk afresh on each
 * call.
 */
#include "platform/files/ResourcesFolder.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

namespace {

QString& OverriddenResourcesFolder()
{
    static QString folder;
    return folder;
}

QString DefaultResourcesFolder()
{
    const QString beside = QCoreApplication::applicationDirPath() + QStringLiteral("/Resources");
    if (QFileInfo(beside).isDir())
        return beside;
    // From /usr/bin this gives /usr/share/tomekeep/Resources; cleanPath folds the ".." as text.
    const QString installed =
        QDir::cleanPath(QCoreApplication::applicationDirPath() + QStringLiteral("/../share/tomekeep/Resources"));
    // When neither folder exists, callers still get the path beside the executable.
    return QFileInfo(installed).isDir() ? installed : beside;
}

} // namespace

QString ResourcesFolder()
{
    const QString& folder = OverriddenResourcesFolder();
    return folder.isEmpty() ? DefaultResourcesFolder() : folder;
}

void SetResourcesFolder(const QString& folder)
{
    OverriddenResourcesFolder() = folder;
}
