#pragma once

#include <QString>
#include <QStringList>
#include <QUrl>

struct CommandOutcome
{
    // -1 when the program did not end normally.
    int ExitCode = -1;
    QString Out;
    QString Err;
};

// Tomekeep run as a script would, without a display, its look-ups pointed
// at the test's own server, which answers while the test waits in the event
// loop. A configuration folder, when given, holds the user's settings.
CommandOutcome RunLookupCommand(const QStringList& arguments, const QUrl& providers, const QString& configFolder = {});
