#pragma once

#include "bindkit/CheckBox.h"
#include "bindkit/ComboBox.h"
#include "bindkit/DateTimePicker.h"
#include "bindkit/EditingButton.h"
#include "bindkit/NumberField.h"
#include "bindkit/QueryRowsListBox.h"
#include "bindkit/TableConnection.h"
#include "bindkit/TextArea.h"
#include "bindkit/TextField.h"
#include "platform/ui/Segment.h"

#include <QString>
#include <QWidget>

// A small window of the main window's kind for kit tests: one connection on
// the table Books of a library, a result list, the editing button with
// all four commands, and one entry control of each kind the program places.
//
// Create it while the test's RecordingServices are installed: the
// connection defers its opening step through the services, and
// RunDeferredCalls() then runs it. Open() instead binds at once and fills
// the list with every book in BookID order, which selects and loads the
// first one.
//
//     RecordingServices services;
//     ScopedServices scope(services);
//     TempLibrary library;
//     KitTestWindow window(library.Path());
//     window.Open();
class KitTestWindow : public QWidget
{
public:
    // library is a file path or a server address, as OpenLibraryDatabase takes.
    explicit KitTestWindow(const QString& library);

    BindKit::TableConnection* Connection;
    BindKit::QueryRowsListBox* List; // BookName, Author, Series, SeriesNumber
    BindKit::EditingButton* Editing; // Delete, New, Undo, Edit
    BindKit::TextField* txtBookName; // mandatory, lowest tab index
    BindKit::TextField* txtAuthor;
    BindKit::NumberField* numSeriesNumber;
    BindKit::NumberField* numPersonalRating;
    BindKit::ComboBox* cmbLanguage;
    BindKit::DateTimePicker* dtpBorrowDate; // date only
    BindKit::TextArea* txaReview;

    // Binds the controls and fills the list with every book.
    void Open();
    // Empties the list and fills it again from the table.
    void FillList();
    // Selects the list row of the book with that key, as a click does.
    void SelectBook(qint64 bookID);
    // The list row of the book with that key, -1 when it is not listed.
    int ListRowOf(qint64 bookID) const;
    // The editing button's segment of a command ("Delete", "New", "Undo", "Edit").
    Segment* Command(const QString& name) const;
    // Presses that segment as the user does.
    void Press(const QString& name);
};
