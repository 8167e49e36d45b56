#pragma once

#include "bindkit/ComboBox.h"
#include "bindkit/DateTimePicker.h"
#include "bindkit/EditingButton.h"
#include "bindkit/NumberField.h"
#include "bindkit/QueryRowsListBox.h"
#include "bindkit/TextArea.h"
#include "bindkit/TextField.h"
#include "platform/ui/Segment.h"
#include "support/RecordingServices.h"
#include "support/SearchWaiting.h"
#include "windows/Window1.h"

#include <QAbstractButton>
#include <QApplication>
#include <QPushButton>
#include <QTest>
#include <QThreadPool>
#include <gtest/gtest.h>
#include <memory>

// The main window on a library, shown and active, so that shortcuts and
// focus work as for the user, with its first search done.
inline void OpenActiveMainWindow(std::unique_ptr<Window1>& window, const QString& library, RecordingServices& services)
{
    window = std::make_unique<Window1>(LibraryAddress::Parse(library));
    window->show();
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    services.RunDeferredCalls();
}

// The main window that took this one's place (File > Open, a restore), now
// the caller's to keep; none when the window stayed. Its library's day's
// backup, started on Qt's pool, is done by then: the test's folders
// outlive it.
inline std::unique_ptr<Window1> SuccessorOf(const Window1& window, RecordingServices& services)
{
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        auto* other = qobject_cast<Window1*>(widget);
        if (other && other != &window && other->isVisible()) {
            other->setAttribute(Qt::WA_DeleteOnClose, false);
            services.RunDeferredCalls();
            QThreadPool::globalInstance()->waitForDone();
            return std::unique_ptr<Window1>(other);
        }
    }
    return nullptr;
}

// The main window's search typed last has listed its books.
inline void WaitForSearch(const Window1& w)
{
    WaitForSearch(*w.SearchBooks, *w.SearchResults);
}

// Clicks the editing button's segment of that caption; Done is the Edit
// segment relabelled, pressed as "Edit".
inline void PressSegment(const Window1& w, const QString& command)
{
    BindKit::EditingButton& button = *w.EditingButton1;
    button.SegmentAt(button.ButtonIndex(command))->click();
}

// Selects the listed book of that title, which the form then shows.
inline void SelectBookNamed(const Window1& w, const QString& name)
{
    BindKit::QueryRowsListBox& list = *w.SearchResults;
    for (int row = 0; row < list.RowCount(); ++row)
        if (list.CellTextAt(row, 0) == name)
            list.SetSelectedRowIndex(row);
    ASSERT_EQ(w.txtBookName->text(), name);
}

// The listed books' titles, sorted.
inline QStringList ListedNamesOf(const Window1& w)
{
    QStringList names;
    for (int row = 0; row < w.SearchResults->RowCount(); ++row)
        names << w.SearchResults->CellTextAt(row, 0);
    names.sort();
    return names;
}

// Every entry control of the form, one per column of Books.
inline QList<QWidget*> EntryControlsOf(const Window1& w)
{
    return {w.txtBookName,     w.txtAuthor,        w.txtSeries,         w.numSeriesNumber,
            w.numISBN,         w.txtPublisher,     w.cmbLanguage,       w.cmbFictionNonfiction,
            w.cmbFormat,       w.numPagesHours,    w.txtSubgenre,       w.cmbCondition,
            w.txtBorrowerName, w.dtpBorrowDate,    w.dtpReturnDate,     w.cmbOnlineLocation,
            w.txtRoom,         w.txtShelfLocation, w.numPersonalRating, w.txaReview,
            w.cmbGenre};
}

// A menu item that stands for a button of the window: the button by its
// name, or by the caption of a segment of the editing button.
struct ButtonItem
{
    const char* Menu;
    const char* Item;
    const char* Button;
};

inline void PrintTo(const ButtonItem& item, std::ostream* out)
{
    *out << item.Item;
}

// Every such item but Undo, which is disabled while nothing is changed.
inline const ButtonItem ButtonItems[]{
    {"FileMenu", "FileExportAllBooksToPDF", "btnExportAllBooksToPDF"},
    {"FileMenu", "FileExportAllBooksToExcel", "btnExportAllBooksToExcel"},
    {"FileMenu", "FilePrintAllBooks", "btnPrintAllBooks"},
    {"FileMenu", "FileBackupData", "btnBackupData"},
    {"EditMenu", "EditNew", "New"},
    {"EditMenu", "EditEdit", "Edit"},
    {"EditMenu", "EditDelete", "Delete"},
    {"ViewMenu", "ViewRefreshList", "btnRefreshList"},
    {"ViewMenu", "ViewSortByAuthor", "btnSortByAuthor"},
    {"HelpMenu", "HelpRestoreDataInstructions", "btnRestoreDataInstructions"},
    {"HelpMenu", "HelpAbout", "btnAbout"},
};

// The segment of the editing button for a command ("Edit"), or else the
// window's button of that name.
inline QAbstractButton* ButtonOf(const Window1& w, const char* name)
{
    const BindKit::EditingButton& editing = *w.EditingButton1;
    const int segment = editing.ButtonIndex(QString::fromLatin1(name));
    if (segment >= 0)
        return editing.SegmentAt(segment);
    return w.findChild<QPushButton*>(QString::fromLatin1(name));
}
