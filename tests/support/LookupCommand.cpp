/*
 * Runs the built program as a child process on a changed copy of this process's environment and
 * returns its exit code and output.
 */
#include "support/LookupCommand.h"

#include <QProcess>
#include <QProcessEnvironment>
#include <QTest>
#include <gtest/gtest.h>

CommandOutcome RunLookupCommand(const QStringList& arguments, const QUrl& providers, const QString& configFolder)
{
    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // Without these the child cannot inherit the desktop or Qt platform of whoever runs the tests.
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"})
        environment.remove(QString::fromLatin1(name));
    for (const char* name :
         {"TOMEKEEP_OPENLIBRARY_URL", "TOMEKEEP_OPENLIBRARY_COVERS_URL", "TOMEKEEP_GOOGLE_BOOKS_URL"})
        environment.insert(QString::fromLatin1(name), providers.toString());
    if (!configFolder.isEmpty())
        environment.insert(QStringLiteral("XDG_CONFIG_HOME"), configFolder);
    process.setProcessEnvironment(environment);
    process.start(QStringLiteral(TOMEKEEP_BINARY_DIR "/Tomekeep"), arguments);
    // qWaitFor keeps handling events; a blocking waitForFinished would starve a server living in
    // this thread.
    EXPECT_TRUE(QTest::qWaitFor([&] { return process.state() == QProcess::NotRunning; }, 60'000));
    return {process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1,
            QString::fromUtf8(process.readAllStandardOutput()), QString::fromUtf8(process.readAllStandardError())};
}
