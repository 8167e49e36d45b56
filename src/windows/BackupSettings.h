#pragma once

#include <QString>

// What the user chose for the automatic backups, and what Tomekeep remembers
// of them between starts: they are made unless turned off
// ("Backups/Automatic"), into "Backups" beside the library unless another
// folder is set ("Backups/Folder"), which then holds a folder for each
// library; a failure told to the user is remembered for its library and
// day, so that it is told once.
namespace BackupSettings {

bool AutomaticBackupsOn();
// The folder of backups of the library file.
QString FolderFor(const QString& library);

// True when today's failed backup of the library was told already.
bool FailureToldToday(const QString& library);
void RememberFailureToldToday(const QString& library);

} // namespace BackupSettings
