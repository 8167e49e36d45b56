/*
 * Builds a window of bound controls over one library and drives it as a user would. The
 * constructor opens the database and gives each entry control its table and column; Open then
 * binds them and fills the list. Selecting and pressing go through the list and the editing
 * button, where books are found by key and commands by caption.
 */
#include "support/KitTestWindow.h"

#include "library/OpenLibrary.h"

#include <memory>

KitTestWindow::KitTestWindow(const QString& library)
{
    setObjectName(QStringLiteral("KitTestWindow"));
    resize(800, 600);

    // The connection and the controls are created with the window as parent, which deletes them
    // with itself; the members are plain pointers without ownership.
    Connection = new BindKit::TableConnection(this);
    Connection->setObjectName(QStringLiteral("BooksConnection"));
    Connection->Table = QStringLiteral("Books");
    Connection->Connection = OpenLibraryDatabase(LibraryAddress::Parse(library));

    List = new BindKit::QueryRowsListBox(this);
    List->setObjectName(QStringLiteral("SearchResults"));
    List->Columns = QStringLiteral("BookName, Author, Series, SeriesNumber");
    List->BindDatabaseColumns(List->Columns.split(u','));

    Editing = new BindKit::EditingButton(this);
    Editing->setObjectName(QStringLiteral("EditingButton1"));
    Editing->DeleteRow = Editing->NewRow = Editing->UndoRowChanges = Editing->EditRow = true;
    for (const char* caption : {"Delete", "New", "Undo", "Edit"})
        Editing->AddSegment(QString::fromLatin1(caption), 83);

    // Generic over the control's type, so that it returns the same pointer type it was given and
    // the result can be assigned straight to its typed member.
    const auto place = [this](auto* control, const char* name, const char* column, int tabIndex) {
        control->setObjectName(QString::fromLatin1(name));
        control->Column = QString::fromLatin1(column);
        control->Table = QStringLiteral("Books");
        control->TabIndex = tabIndex;
        return control;
    };
    txtBookName = place(new BindKit::TextField(this), "txtBookName", "BookName", 3);
    txtBookName->Mandatory = true;
    txtAuthor = place(new BindKit::TextField(this), "txtAuthor", "Author", 4);
    numSeriesNumber = place(new BindKit::NumberField(this), "numSeriesNumber", "SeriesNumber", 5);
    numPersonalRating = place(new BindKit::NumberField(this), "numPersonalRating", "PersonalRating", 6);
    cmbLanguage = place(new BindKit::ComboBox(this), "cmbLanguage", "Language", 7);
    for (const char* language : {"English", "French", "German"})
        cmbLanguage->addItem(QString::fromLatin1(language));
    dtpBorrowDate = place(new BindKit::DateTimePicker(this), "dtpBorrowDate", "BorrowDate", 8);
    dtpBorrowDate->SetDisplayMode(BindKit::DateTimePicker::DateOnly);
    txaReview = place(new BindKit::TextArea(this), "txaReview", "Review", 9);
}

void KitTestWindow::Open()
{
    // Binding comes before filling, because filling selects the first book and the controls must
    // be bound by then to show it.
    Connection->BindAllControls(this);
    FillList();
}

void KitTestWindow::FillList()
{
    List->RemoveAllRows();
    // The rows are read through the same database object that the connection uses for the
    // controls.
    List->QueryRows(Connection->Connection->SelectSQL(QStringLiteral("SELECT * FROM Books ORDER BY BookID")));
}

int KitTestWindow::ListRowOf(qint64 bookID) const
{
    // Compares keys with the rows' tags, not with any shown column, and gives the first match.
    for (int row = 0; row < List->RowCount(); ++row)
        if (List->RowTagAt(row).toLongLong() == bookID)
            return row;
    return -1;
}

void KitTestWindow::SelectBook(qint64 bookID)
{
    // A book that is not listed passes -1 on as the row index.
    List->SetSelectedRowIndex(ListRowOf(bookID));
}

Segment* KitTestWindow::Command(const QString& name) const
{
    return Editing->SegmentAt(Editing->ButtonIndex(name));
}

void KitTestWindow::Press(const QString& name)
{
    // A click, whether or not the window is on screen.
    if (Segment* segment = Command(name))
        segment->click();
}
