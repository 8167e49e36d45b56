// The File menu's library commands: a new, empty library, another library
// file or a server's, and the ones opened lately. Each shows its library in
// a new main window that takes this one's place, as a start would show it,
// so nothing of the library left behind stays in the kit's caches.

#include "windows/Window1.h"

#include "platform/db/DatabaseException.h"
#include "platform/db/open/LibraryFile.h"
#include "platform/db/open/OpenLibraryDatabase.h"
#include "platform/files/FileIdentity.h"
#include "platform/ui/FileTypes.h"
#include "platform/ui/LibraryLocation.h"
#include "platform/ui/SaveFileDialog.h"
#include "platform/ui/Services.h"
#include "reports/LibraryConnection.h"
#include "windows/RecentLibraries.h"
#include "windows/ServerAddressDialog.h"
#include "windows/WindowPlacement.h"

#include <QDir>
#include <QFileInfo>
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

QString Shown(const QString& library)
{
    return IsServerLibrary(library) ? library : QDir::toNativeSeparators(library);
}

// SQLite tells of a missing table, or of a file that is no database at all,
// by an error; a server of a missing table by no columns.
bool HasBooks(Database& database)
{
    try {
        return !database.TableColumns(QStringLiteral("Books"))->AfterLastRow();
    } catch (const DatabaseException&) {
        return false;
    }
}

// Empty when the library can be shown; otherwise why not. A server that
// wants a password asks for it here, before the window is left.
QString WhyNotShown(const QString& library)
{
    try {
        const DatabasePtr database = ConnectToExistingLibrary(library);
        if (!database)
            return QStringLiteral("There is no library at %1.").arg(Shown(library));
        if (!HasBooks(*database))
            return QStringLiteral("%1 is not a Tomekeep library: it has no table Books.").arg(Shown(library));
    } catch (const DatabaseException& error) {
        return QStringLiteral("The library %1 could not be opened: %2").arg(Shown(library), error.Message());
    }
    return {};
}

} // namespace

QString Window1::TitleFor(const QString& library)
{
    const QString name = IsServerLibrary(library) ? library : QFileInfo(library).fileName();
    return name + QStringLiteral(" — Tomekeep");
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
    for (const QString& library : RecentLibraries::List()) {
        QAction* item = menu.addAction(Shown(library), this, [this, library] { ShowLibrary(library); });
        item->setEnabled(library != dataFile_);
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
    const QString library = AskForSaveFile(NewLibraryDialog());
    if (library.isEmpty())
        return;
    try {
        if (!MakeEmptyLibraryFile(library)) {
            CurrentServices().MessageBox(QStringLiteral("There is a file at %1 already: a new library is never "
                                                        "made over it. Please choose another file name.")
                                             .arg(Shown(library)));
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
    const QString library = CurrentServices().ShowOpenFileDialog(OpenLibraryDialog());
    if (!library.isEmpty())
        ShowLibrary(QFileInfo(library).absoluteFilePath());
}

void Window1::OpenServerLibrary_Chosen()
{
    if (RefuseLibraryChangeWhileEditing())
        return;
    const QString address = AskForServerAddress();
    if (!address.isEmpty())
        ShowLibrary(address);
}

void Window1::ShowLibrary(const QString& library)
{
    if (RefuseLibraryChangeWhileEditing())
        return;
    if (!IsServerLibrary(library) && !IsServerLibrary(dataFile_) && IsSameFile(library, dataFile_))
        return;
    const QString refusal = WhyNotShown(library);
    if (!refusal.isEmpty()) {
        CurrentServices().MessageBox(refusal);
        return;
    }
    auto* successor = new Window1(library);
    successor->setAttribute(Qt::WA_DeleteOnClose);
    successor->restoreGeometry(saveGeometry());
    ShowInFront(*successor);
    // Hidden rather than closed: closing the main window ends the program.
    hide();
    if (testAttribute(Qt::WA_DeleteOnClose))
        deleteLater();
}
