#include "app/App.h"

#include "app/OpeningStep.h"
#include "app/UnhandledError.h"
#include "library/LibraryConnection.h"
#include "platform/ui/PasswordDialog.h"
#include "platform/ui/ReadableColors.h"
#include "platform/ui/Services.h"
#include "windows/ProgramInfo.h"

App::App(int& argc, char** argv) : QApplication(argc, argv)
{
    setApplicationName(ProgramInfo::ProductName);
    setApplicationVersion(ProgramInfo::VersionText());
    setOrganizationName(ProgramInfo::MakerName);
    // The installed menu entry's name: the desktop shows its icon and name
    // for the program's windows.
    setDesktopFileName(QStringLiteral("org.example.Tomekeep"));
    // Selected text must read on the desktop's selection colour, which some
    // (Fusion's own blue among them) make too light for white text.
    setPalette(WithReadableSelection(palette()));
    // The window's user is there to type a server's password; a command's
    // is not, and is never asked.
    SetPasswordPrompt(AskForPassword);
}

bool App::Opening(const LibraryAddress& library, const QString& consequence)
{
    return RunOpeningStep(library, consequence);
}

bool App::notify(QObject* receiver, QEvent* event)
{
    try {
        return QApplication::notify(receiver, event);
    } catch (...) {
        // Telling the user may fail too (out of memory again); the next
        // event must still come.
        try {
            CurrentServices().MessageBox(UnhandledErrorMessage(std::current_exception()));
        } catch (...) {
        }
    }
    return false;
}
