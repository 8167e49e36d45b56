/*
 * Points the settings at one static folder, reused by repeated calls, and has a clear written out
 * at once by sync.
 */
#include "support/TemporarySettings.h"

#include "platform/ui/ProgramSettings.h"

#include <QTemporaryDir>
#include <QtGlobal>

void UseTemporarySettings()
{
    static const QTemporaryDir folder;
    ProgramSettings::SetFolder(folder.path());
    qputenv("XDG_CONFIG_HOME", folder.path().toLocal8Bit());
}

void ForgetProgramSettings()
{
    ProgramSettings settings;
    settings.clear();
    settings.sync();
}
