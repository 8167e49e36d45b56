#pragma once

#include <QSettings>
#include <QString>

// What the program remembers between runs for the user: where its windows
// were, which folders its dialogs last saved to and which libraries the
// window opened lately (the next start opens the last of them). Nothing kept
// here changes what the program does within a library. The file is
// tomekeep/tomekeep.conf in the user's configuration folder
// ($XDG_CONFIG_HOME, ~/.config).
class ProgramSettings : public QSettings
{
public:
    ProgramSettings();

    // Keeps the settings in tomekeep.conf in this folder instead (tests,
    // benchmarks); an empty path restores the user's own.
    static void SetFolder(const QString& folder);
};
