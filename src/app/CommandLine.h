#pragma once

#include <QString>
#include <QStringList>

// The program's arguments (the program's own path first). Without any, or
// with only --library PATH, they ask for the window; `library` is then the
// library to open, empty for the user's own.
bool WantsWindow(const QStringList& arguments, QString& library);

// Runs what the arguments ask for without a window or a display: a command
// (import, export, backup, list, check), --help or --version. Needs a
// QGuiApplication, as the PDF report lays its text out in fonts. Answers the
// exit code: 0 done, 1 failed with a one-line reason on stderr, 2 wrong usage.
int RunCommandLine(const QStringList& arguments);
