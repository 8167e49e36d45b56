/*
 * Opens the program's settings as an INI file, in the user's configuration folder or in one set
 * beforehand.
 */
#include "platform/ui/ProgramSettings.h"

#include <QStandardPaths>

namespace {

QString& OverriddenFolder()
{
    static QString folder;
    return folder;
}

QString SettingsFile()
{
    const QString& folder = OverriddenFolder();
    const QString configuration = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
    return (folder.isEmpty() ? configuration + QStringLiteral("/tomekeep") : folder) + QStringLiteral("/tomekeep.conf");
}

} // namespace

ProgramSettings::ProgramSettings() : QSettings(SettingsFile(), QSettings::IniFormat) {}

void ProgramSettings::SetFolder(const QString& folder)
{
    // The path is read when a ProgramSettings is constructed, so objects that already exist keep
    // their file.
    OverriddenFolder() = folder;
}
