#include "app/App.h"
#include "app/CommandLine.h"
#include "app/DisplaySupport.h"
#include "platform/ui/LibraryLocation.h"
#include "windows/ProgramInfo.h"
#include "windows/Window1.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <cstdlib>

namespace {

QStringList Arguments(int argc, char** argv)
{
    QStringList arguments;
    for (int index = 0; index < argc; ++index)
        arguments << QString::fromLocal8Bit(argv[index]);
    return arguments;
}

// A command runs without a window and without a display: no QApplication.
int RunWithoutWindow(int argc, char** argv)
{
    QCoreApplication application(argc, argv);
    QCoreApplication::setApplicationName(ProgramInfo::ProductName);
    QCoreApplication::setApplicationVersion(ProgramInfo::VersionText());
    return RunCommandLine(QCoreApplication::arguments());
}

int RunWindow(int argc, char** argv, const QString& library)
{
    DeclareDisplaySupport();
    App app(argc, argv);
    const QString file = library.isEmpty() ? DataFile() : QFileInfo(library).absoluteFilePath();
    if (!app.Opening(file))
        return EXIT_FAILURE;
    Window1 window(file);
    window.show();
    return app.exec();
}

} // namespace

int main(int argc, char** argv)
{
    QString library;
    if (!WantsWindow(Arguments(argc, argv), library))
        return RunWithoutWindow(argc, argv);
    return RunWindow(argc, argv, library);
}
