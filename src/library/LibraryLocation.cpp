/*
 * Composes the paths of the live and the starting library around one file name. Nothing is cached,
 * so SetDocumentsFolder affects the next call of DataFolder or DataFile, but not a path already
 * handed out.
 */
#include "library/LibraryLocation.h"

#include "platform/files/ResourcesFolder.h"

#include <QStandardPaths>

namespace {

const QString LibraryFileName = QStringLiteral("Tomekeep.sqlite");

QString& OverriddenDocumentsFolder()
{
    static QString folder;
    return folder;
}

} // namespace

QString DocumentsFolder()
{
    const QString& folder = OverriddenDocumentsFolder();
    return folder.isEmpty() ? QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation) : folder;
}

void SetDocumentsFolder(const QString& folder)
{
    OverriddenDocumentsFolder() = folder;
}

QString DataFolder()
{
    return DocumentsFolder() + QStringLiteral("/Tomekeep");
}

QString DataFile()
{
    return DataFolder() + u'/' + LibraryFileName;
}

QString SeedFile()
{
    return ResourcesFolder() + u'/' + LibraryFileName;
}
