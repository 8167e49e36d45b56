// The File menu's library commands: a new, empty library, another library
// file or a server's, and the ones opened lately. Each shows its library in
// a new main window that takes this one's place, as a start would show it,
// so nothing of the library left behind stays in the kit's caches.

#include "windows/Window1.h"

#include "library/LibraryConnection.h"
#include "library/LibraryFile.h"
#include "library/LibraryLocation.h"
#include "platform/db/DatabaseException.h"
#include "platform/ui/FileTypes.h"
#include "platform/ui/SaveFileDialog.h"
#include "platform/ui/Services.h"
#include "windows/RecentLibraries.h"
#include "windows/ServerAddressDialog.h"
#include "windows/WindowPlacement.h"

#include <QMenu>

namespace {

SaveFileRequest NewLibraryDialog()
{
    SaveFileRequest request;
    request.Name = QStringLiteral("NewLibrary");
    request.Title = QStringLiteral("New Library");
    request.ActionCaption = QStringLiteral("Create");
    request.InitialFolder = DataFolder();
    request.SuggestedFileName = QStringLiteral("Books.sqlite");
    request.FilterName = FileTypeGroup1::SQLite().Name;
    request.FilterExtension = FileTypeGroup1::SQLite().Extension;
    return request;
}

OpenFileRequest OpenLibraryDialog()
{
    OpenFileRequest request;
    request.Title = QStringLiteral("Open Library");
    request.InitialFolder = DataFolder();
    request.Filter = QStringLiteral("Tomekeep libraries (*.sqlite);;All files (*)");
    return request;
}

// Empty when the library can be shown; otherwise why not. A server that
// wants a password asks for it here, before the window is left.
QString WhyNotShown(const LibraryAddress& library)
{
    try {
        const DatabasePtr database = ConnectToExistingLibrary(library);
        if (!database)
            return QStringLiteral("There is no library at %1.").arg(library.Shown());
        if (!database->HasTable(QStringLiteral("Books")))
            return QStringLiteral("%1 is not a Tomekeep library: it has no table Books.").arg(library.Shown());
    } catch (const DatabaseException& error) {
        return QStringLiteral("The library %1 could not be opened: %2").arg(library.Shown(), error.Message());
    }
    return {};
}

} // namespace

QString Window1::TitleFor(const LibraryAddress& library)
{
    return library.Name() + QStringLiteral(" — Tomekeep");
}

void Window1::CreateLibraryItems(QMenu& menu)
{
    menu.addAction(QStringLiteral("&New Library..."), this, &Window1::NewLibrary_Chosen)
        ->setObjectName(QStringLiteral("FileNewLibrary"));
    menu.addAction(QStringLiteral("&Open Library..."), this, &Window1::OpenLibrary_Chosen)
        ->setObjectName(QStringLiteral("FileOpenLibrary"));
    menu.addAction(QStringLiteral("Open &Server Library..."), this, &Window1::OpenServerLibrary_Chosen)
        ->setObjectName(QStringLiteral("FileOpenServerLibrary"));
    QMenu* recent = menu.addMenu(QStringLiteral("Open &Recent"));
    recent->setObjectName(QStringLiteral("FileOpenRecent"));
    connect(recent, &QMenu::aboutToShow, this, [this, recent] { FillRecentMenu(*recent); });
}

void Window1::FillRecentMenu(QMenu& menu)
{
    menu.clear();
    for (const LibraryAddress& library : RecentLibraries::List()) {
        QAction* item = menu.addAction(library.Shown(), this, [this, library] { ShowLibrary(library); });
        item->setEnabled(library != library_);
    }
    if (menu.isEmpty())
        menu.addAction(QStringLiteral("No library opened yet"))->setEnabled(false);
}

// Leaving the library would take an edit under way with it.
bool Window1::RefuseLibraryChangeWhileEditing()
{
    if (!IsEditing())
        return false;
    CurrentServices().MessageBox(
        QStringLiteral("Another library can not be opened while editing or creating a book. Press Done or "
                       "Undo first."));
    return true;
}

void Window1::NewLibrary_Chosen()
{
    if (RefuseLibraryChangeWhileEditing())
        return;
    const QString path = AskForSaveFile(NewLibraryDialog());
    if (path.isEmpty())
        return;
    const LibraryAddress library = LibraryAddress::OfFile(path);
    try {
        if (!MakeEmptyLibraryFile(path)) {
            CurrentServices().MessageBox(QStringLiteral("There is a file at %1 already: a new library is never "
                                                        "made over it. Please choose another file name.")
                                             .arg(library.Shown()));
            return;
        }
    } catch (const DatabaseException& error) {
        CurrentServices().MessageBox(error.Message());
        return;
    }
    ShowLibrary(library);
}

void Window1::OpenLibrary_Chosen()
{
    if (RefuseLibraryChangeWhileEditing())
        return;
    const QString path = CurrentServices().ShowOpenFileDialog(OpenLibraryDialog());
    if (!path.isEmpty())
        ShowLibrary(LibraryAddress::OfFile(path).Absolute());
}

void Window1::OpenServerLibrary_Chosen()
{
    if (RefuseLibraryChangeWhileEditing())
        return;
    const LibraryAddress address = AskForServerAddress();
    if (!address.IsEmpty())
        ShowLibrary(address);
}

void Window1::ShowLibrary(const LibraryAddress& library)
{
    if (RefuseLibraryChangeWhileEditing())
        return;
    if (library.IsSameFileAs(library_))
        return;
    const QString refusal = WhyNotShown(library);
    if (!refusal.isEmpty()) {
        CurrentServices().MessageBox(refusal);
        return;
    }
    // A library opened is backed up as at a start, or one used only by way
    // of File > Open would have no daily copy.
    ShowInNewWindow(library).StartAutomaticBackup();
}

// The library as a start would show it, in a new window in this one's place.
Window1& Window1::ShowInNewWindow(const LibraryAddress& library)
{
    RememberCoverChoices();
    auto* successor = new Window1(library);
    successor->setAttribute(Qt::WA_DeleteOnClose);
    successor->restoreGeometry(saveGeometry());
    ShowInFront(*successor);
    // Hidden rather than closed: closing the main window ends the program.
    hide();
    if (testAttribute(Qt::WA_DeleteOnClose))
        deleteLater();
    return *successor;
}
