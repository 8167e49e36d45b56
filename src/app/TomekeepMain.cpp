#include "app/TomekeepMain.h"

#include "app/App.h"
#include "app/CommandLine.h"
#include "app/DisplaySupport.h"
#include "library/LibraryLocation.h"
#include "windows/ProgramInfo.h"
#include "windows/RecentLibraries.h"
#include "windows/Window1.h"

#include <QGuiApplication>
#include <csignal>
#include <cstdio>
#include <cstdlib>

namespace {

const QString OpensOwnLibraryInstead = QStringLiteral("Tomekeep opens the library in your Documents folder instead.");

QStringList Arguments(int argc, char** argv)
{
    QStringList arguments;
    for (int index = 0; index < argc; ++index)
        arguments << QString::fromLocal8Bit(argv[index]);
    return arguments;
}

// A script reads a command's stderr as one line of reason on failure; the
// toolkit's own notes (a runtime folder not set under cron) would break it.
void KeepOnlyCriticalToolkitMessages(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    if (type == QtCriticalMsg || type == QtFatalMsg)
        std::fputs(qFormatLogMessage(type, context, message).append(u'\n').toLocal8Bit().constData(), stderr);
}

// A command runs without a window and without a display: no QApplication,
// and the fonts the PDF report needs come from the display-less platform.
int RunWithoutWindow(int argc, char** argv)
{
    qInstallMessageHandler(KeepOnlyCriticalToolkitMessages);
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication application(argc, argv);
    QCoreApplication::setApplicationName(ProgramInfo::ProductName);
    QCoreApplication::setApplicationVersion(ProgramInfo::VersionText());
    return RunCommandLine(QCoreApplication::arguments());
}

int RunWindow(int argc, char** argv, const QString& library)
{
    DeclareDisplaySupport();
    App app(argc, argv);
    const LibraryAddress ownLibrary = LibraryAddress::OfFile(DataFile()).Absolute();
    LibraryAddress opened =
        (library.isEmpty() ? RecentLibraries::LastOpened(ownLibrary) : LibraryAddress::Parse(library)).Absolute();
    // A library remembered from last time (a server that is down today) never
    // keeps the program from starting: the user's own library opens instead.
    const bool remembered = library.isEmpty() && opened != ownLibrary;
    if (!app.Opening(opened, remembered ? OpensOwnLibraryInstead : ClosesWithoutLibrary)) {
        if (!remembered || !app.Opening(ownLibrary))
            return EXIT_FAILURE;
        opened = ownLibrary;
    }
    // Opening another library puts a new window in this one's place, and
    // each is deleted once it is left or closed.
    auto* window = new Window1(opened);
    window->setAttribute(Qt::WA_DeleteOnClose);
    window->show();
    // Only once the window shows: the backup never keeps it waiting.
    window->StartAutomaticBackup();
    const int exitCode = app.exec();
    // The last window was closed from the event loop, which ended before it
    // could delete it.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    return exitCode;
}

} // namespace

int TomekeepMain(int argc, char** argv)
{
    // Under a file-size limit (ulimit -f) the kernel would kill the program
    // mid-write with no word; ignored, the write fails with EFBIG and is
    // reported like a full disk, naming the file.
    std::signal(SIGXFSZ, SIG_IGN);
    QString library;
    if (!WantsWindow(Arguments(argc, argv), library))
        return RunWithoutWindow(argc, argv);
    return RunWindow(argc, argv, library);
}
