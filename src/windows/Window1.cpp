#include "windows/Window1.h"

#include "bindkit/ComboBox.h"
#include "bindkit/EditingButton.h"
#include "bindkit/NumberField.h"
#include "bindkit/QueryRowsListBox.h"
#include "bindkit/SearchField.h"
#include "bindkit/TableConnection.h"
#include "bindkit/TextArea.h"
#include "bindkit/TextField.h"
#include "library/LibraryConnection.h"
#include "library/LibraryLocation.h"
#include "library/OpenLibrary.h"
#include "library/SearchIndexUpkeep.h"
#include "library/SideTables.h"
#include "platform/db/DatabaseException.h"
#include "platform/ui/Segment.h"
#include "platform/ui/Services.h"
#include "reports/ExportAllBooksToCSV.h"
#include "reports/ExportAllBooksToExcel.h"
#include "reports/ExportAllBooksToPDF.h"
#include "reports/PrintAllBooks.h"
#include "reports/ReportMessages.h"
#include "windows/AddByIsbnAction.h"
#include "windows/BackupAction.h"
#include "windows/BookSort.h"
#include "windows/CoverPane.h"
#include "windows/CoversView.h"
#include "windows/ImportAction.h"
#include "windows/RecentLibraries.h"
#include "windows/SampleBooksNotice.h"
#include "windows/ThumbnailCache.h"
#include "windows/WindowPlacement.h"
#include "windows/winAbout.h"
#include "windows/winRestoreInstructions.h"
#include "windows/window_PDFView.h"

#include <QApplication>
#include <QCloseEvent>
#include <QItemSelectionModel>
#include <QPainter>
#include <QPushButton>
#include <QSessionManager>

namespace {

const QColor BackgroundColor(192, 192, 192);
const QColor RowStripeColor(219, 255, 255);
const QColor HeaderColor(210, 210, 210);
// The stripes and the header keep their light colours under any desktop
// palette, whose own text colour a dark theme makes light.
const QColor TextOnOwnColors(Qt::black);

} // namespace

Window1::Window1(QWidget* parent) : Window1(LibraryAddress::OfFile(DataFile()), parent) {}

Window1::Window1(const LibraryAddress& library, QWidget* parent)
    : QWidget(parent), library_(library), anchoring_(DesignSize)
{
    setObjectName(QStringLiteral("Window1"));
    setWindowTitle(TitleFor(library));
    setMinimumSize(64, 64);
    setMaximumSize(32000, 32000);
    QPalette background = palette();
    background.setColor(QPalette::Window, BackgroundColor);
    setPalette(background);
    setAutoFillBackground(true);

    CreateControls();
    CreateSampleBooksNotice();
    CreateOverdueNotice();
    CreateBackupNotice();
    PlaceControls();
    ApplyRememberedCoverChoices();
    if (!RestorePlacement(*this))
        PlaceOnMainScreen(*this);
    ConnectHandlers();
    Opening();
    ShowSampleBooksNoticeWhileTrue();
    TellOfOverdueLoans();
}

// The controls outlive this part of the window: QWidget's destructor, which
// runs next, lets the editing button abandon an edit in progress before it
// deletes them, and the connection then reports its new state. The window
// has stopped being a Window1 by then, so nothing may reach it.
Window1::~Window1()
{
    BooksConnection->ControlsStateChanged = nullptr;
    BooksConnection->ChangedBesideColumns = nullptr;
    BooksConnection->SavingBesideColumns = nullptr;
    SearchResults->PaintCellBackground = nullptr;
    SearchResults->PaintHeaderContent = nullptr;
}

bool Window1::IsEditing() const
{
    return cmbLanguage->isEnabled();
}

void Window1::ConnectHandlers()
{
    BooksConnection->ControlsStateChanged = [this](bool) {
        BooksConnection_ControlsStateChanged();
        ShowCoverOfShownBook();
        ShowLoanOfShownBook();
        if (SampleBooksBar->isVisible())
            ShowSampleBooksNoticeWhileTrue();
    };
    SearchResults->PaintCellBackground = [this](QPainter& g, int row, int, const QRect& rect) {
        return SearchResults_PaintCellBackground(g, row, rect);
    };
    SearchResults->PaintHeaderContent = [this](QPainter& g, int, const QRect& rect) {
        return SearchResults_PaintHeaderContent(g, rect);
    };
    const std::pair<QPushButton*, void (Window1::*)()> handlers[]{
        {btnAbout, &Window1::btnAbout_Pressed},
        {btnSortByAuthor, &Window1::btnSortByAuthor_Pressed},
        {btnBackupData, &Window1::btnBackupData_Pressed},
        {btnRestoreDataInstructions, &Window1::btnRestoreDataInstructions_Pressed},
        {btnPrintAllBooks, &Window1::btnPrintAllBooks_Pressed},
        {btnExportAllBooksToPDF, &Window1::btnExportAllBooksToPDF_Pressed},
        {btnExportAllBooksToExcel, &Window1::btnExportAllBooksToExcel_Pressed},
        {btnRefreshList, &Window1::btnRefreshList_Pressed},
    };
    for (const auto& [button, handler] : handlers)
        connect(button, &QPushButton::clicked, this, handler);
    connect(qApp, &QGuiApplication::commitDataRequest, this, &Window1::SessionEnding);
    ConnectCoverHandlers();
    // What is kept beside the book's columns is stored in the save's
    // transaction, with them or not at all.
    BooksConnection->SavingBesideColumns = [this](const QVariant& book) {
        SaveChangedCover(book);
        RecordEndedLoan(book);
    };
    ConnectTrash();
}

// The connection's own opening step, which the event loop runs shortly
// after, finds every control bound and fills the list.
// A library the window may not change (a server's, read only for this
// user) works on without the tables beside Books, and so without covers.
void Window1::AddMissingSideTables()
{
    if (!BooksConnection->Connection)
        return;
    try {
        ::MakeMissingSideTables(*BooksConnection->Connection);
    } catch (const DatabaseException& error) {
        CurrentServices().DebugLog(error.Message());
    }
}

void Window1::Opening()
{
    try {
        BooksConnection->Connection = ConnectToExistingLibrary(library_);
        if (BooksConnection->Connection)
            RecentLibraries::Remember(library_);
    } catch (const DatabaseException& error) {
        // Without a database the connection tells the user as soon as it is
        // asked for rows.
        CurrentServices().DebugLog(error.Message());
    }
    AddMissingSideTables();
    if (BooksConnection->Connection && BooksConnection->Connection->SQLDialect() == Database::Dialect::SQLite)
        searchIndexUpkeep_ =
            std::make_unique<SearchIndexUpkeep>([library = library_] { return OpenLibraryDatabase(library); },
                                                [](const QString& failure) { CurrentServices().DebugLog(failure); });
    EmptyTrashOfOldBooks();
    thumbnails_->SetLibrary(BooksConnection->Connection);
    BooksConnection->BindAllControls(this);
}

void Window1::closeEvent(QCloseEvent* event)
{
    if (!WorkMayEnd() || !EditMayEnd()) {
        event->ignore();
        return;
    }
    QWidget::closeEvent(event);
    if (!event->isAccepted())
        return;
    SavePlacement(*this);
    RememberCoverChoices();
    Closing();
}

// Closing, quitting or the session's end would take an edit with changes
// along: the user saves it, discards it or keeps the window. A save that
// fails keeps both, the failure said.
bool Window1::EditMayEnd()
{
    if (!BooksConnection->EditingRow() || !BooksConnection->CurrentRowChanged())
        return true;
    MessageDialogRequest question;
    question.Title = QStringLiteral("Unsaved Changes");
    question.Message = QStringLiteral("Do you want to save the changes to this book before closing?");
    question.Explanation = QStringLiteral("If you don't save, your changes will be lost.");
    question.IconKind = MessageDialogRequest::Caution;
    question.ActionCaption = QStringLiteral("Save");
    question.AlternateCaption = QStringLiteral("Discard");
    question.CancelIsDefault = true;
    const QString answer = CurrentServices().ShowMessageDialog(question);
    if (answer == question.ActionCaption) {
        EditingButton1->SegmentAt(EditingButton1->ButtonIndex(QStringLiteral("Edit")))->click();
        return !BooksConnection->EditingRow();
    }
    return answer == question.AlternateCaption;
}

// An import or export runs on under the window's own events: the program
// quits once it has finished, if the user so chooses.
bool Window1::WorkMayEnd()
{
    if (runningWork_ == 0)
        return true;
    MessageDialogRequest question;
    question.Title = QStringLiteral("Work In Progress");
    question.Message = QStringLiteral("An import or export is still running.");
    question.Explanation = QStringLiteral("Tomekeep can quit as soon as it has finished.");
    question.IconKind = MessageDialogRequest::Caution;
    question.ActionCaption = QStringLiteral("Quit When Done");
    question.CancelIsDefault = true;
    quitWhenWorkEnds_ = CurrentServices().ShowMessageDialog(question) == question.ActionCaption;
    return false;
}

// Runs one import, export or printout, closing the window afterwards when
// the user asked to quit meanwhile.
void Window1::RunWork(const std::function<void()>& work)
{
    ++runningWork_;
    work();
    --runningWork_;
    if (runningWork_ == 0 && quitWhenWorkEnds_) {
        quitWhenWorkEnds_ = false;
        close();
    }
}

void Window1::SessionEnding(QSessionManager& manager)
{
    if (manager.allowsInteraction()) {
        const bool mayEnd = runningWork_ == 0 && EditMayEnd();
        manager.release();
        if (!mayEnd)
            manager.cancel();
    }
}

// The program ends with its main window, and takes the small windows with it.
void Window1::Closing()
{
    for (QWidget* window : QApplication::topLevelWidgets())
        if (window != this && window->isVisible())
            window->close();
    QCoreApplication::quit();
}

void Window1::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    anchoring_.Resize(size());
}

// The kit leaves the text and number controls enabled, though read-only,
// when no book is being edited; the form shows that state by disabling
// every entry control.
void Window1::BooksConnection_ControlsStateChanged()
{
    if (IsEditing())
        return;
    const QList<QWidget*> controls{txtBookName, txtAuthor,         txtBorrowerName, txtPublisher, txtRoom,
                                   txtSeries,   txtShelfLocation,  txtSubgenre,     txaReview,    numPagesHours,
                                   numISBN,     numPersonalRating, numSeriesNumber};
    for (QWidget* control : controls)
        control->setEnabled(false);
}

bool Window1::SearchResults_PaintCellBackground(QPainter& g, int row, const QRect& rect)
{
    if (row % 2 == 0) {
        g.fillRect(rect, RowStripeColor);
        g.setPen(TextOnOwnColors);
    }
    return false;
}

bool Window1::SearchResults_PaintHeaderContent(QPainter& g, const QRect& rect)
{
    QFont font = g.font();
    font.setBold(true);
    g.setFont(font);
    g.fillRect(rect, HeaderColor);
    g.setPen(TextOnOwnColors);
    return false;
}

void Window1::btnSortByAuthor_Pressed()
{
    SortRows(SearchResults, 1, 2, 3);
}

void Window1::SortRows(BindKit::QueryRowsListBox* list, int firstKey, int secondKey, int thirdKey)
{
    list->FinishAddingRows();
    const BookSort::CellReader cellAt = [list](int row, int column) {
        return column >= 0 && column <= list->LastColumnIndex() ? list->CellTextAt(row, column) : QString();
    };
    const std::vector<int> order = BookSort::SortedOrder(list->RowCount(), cellAt, firstKey, secondKey, thirdKey);
    // The book on show stays selected, and in view, in its new place.
    list->ReorderRows(order);
    list->viewport()->update();
}

void Window1::btnRefreshList_Pressed()
{
    if (IsEditing()) {
        CurrentServices().MessageBox(
            QStringLiteral("The list can not be refreshed while editing or creating a reading"));
        return;
    }
    SearchBooks->setText(QString());
    SearchBooks->Search();
    update();
}

void Window1::btnBackupData_Pressed()
{
    BackupData(library_);
}

void Window1::btnRestoreDataInstructions_Pressed()
{
    ShowRestoreInstructions(library_);
}

void Window1::btnAbout_Pressed()
{
    ShowAboutWindow();
}

void Window1::btnPrintAllBooks_Pressed()
{
    if (RefuseReportWhileEditing(IsEditing()))
        return;
    RunWork([this] { PrintAllBooks(library_, this); });
}

void Window1::btnExportAllBooksToPDF_Pressed()
{
    if (RefuseReportWhileEditing(IsEditing()))
        return;
    RunWork([this] {
        const QString file = ExportAllBooksToPDF(library_, this);
        if (!file.isEmpty())
            ShowPDFView(file);
    });
}

void Window1::btnExportAllBooksToExcel_Pressed()
{
    if (RefuseExportWhileEditing(IsEditing()))
        return;
    RunWork([this] { ExportAllBooksToExcel(library_, this); });
}

void Window1::ExportAllBooksToCSV_Chosen()
{
    if (RefuseExportWhileEditing(IsEditing()))
        return;
    RunWork([this] { ExportAllBooksToCSV(library_, this); });
}

void Window1::AddByIsbn_Chosen()
{
    if (IsEditing()) {
        CurrentServices().MessageBox(QStringLiteral("Books can not be added while editing or creating a book"));
        return;
    }
    RunWork([this] {
        const AddedByIsbn added = AddBooksByIsbn(*BooksConnection->Connection, this);
        if (added.Added)
            btnRefreshList_Pressed();
        if (added.ToEdit)
            EnterFoundBook(*added.ToEdit);
    });
}

// Edit First: the found book in the form as a new book not yet stored, its
// cover with it, as if the user had typed it in and given it that cover.
void Window1::EnterFoundBook(const FoundBookStore::BookWithCover& found)
{
    DatabaseRow values;
    const BookValues columns = ValuesOf(found.Book);
    for (int column = 0; column < BookColumns::Count; ++column)
        values.Column(BookColumns::Name(column)).SetValue(columns[column]);
    BooksConnection->NewRowFrom(values);
    if (!BooksConnection->NewRowProperty())
        return;
    if (found.BookCover)
        changedCover_ = found.BookCover;
    ShowCoverOfShownBook();
    BooksConnection->CheckForRowChange();
}

void Window1::ImportBooks_Chosen()
{
    if (IsEditing()) {
        CurrentServices().MessageBox(QStringLiteral("Books can not be imported while editing or creating a reading"));
        return;
    }
    RunWork([this] {
        if (ImportBooksFromFile(library_, this))
            btnRefreshList_Pressed();
    });
}
