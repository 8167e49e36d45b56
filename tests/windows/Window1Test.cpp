/*
 * Tests the main window as a whole over a temporary library: its controls and design, screen
 * reader names, keyboard order, the edit cycle, sorting, deleting, refreshing, refusals, resizing
 * and closing. Where the books matter, a test first replaces those in the library. Open then
 * creates the window, shows it and runs the deferred step that fills the list, while Create alone
 * gives the window before any book is loaded. Results are read from the widgets, from the database
 * through the BookID each row carries as its tag, and from the calls the recording services keep.
 */
#include "windows/Window1.h"

#include "bindkit/ComboBox.h"
#include "bindkit/DateTimePicker.h"
#include "bindkit/EditingButton.h"
#include "bindkit/NumberField.h"
#include "bindkit/QueryRowsListBox.h"
#include "bindkit/SearchField.h"
#include "bindkit/TableConnection.h"
#include "bindkit/TextArea.h"
#include "bindkit/TextField.h"
#include "library/LibraryLocation.h"
#include "library/Today.h"
#include "platform/ui/Segment.h"
#include "support/MainWindowTesting.h"
#include "support/RecordingServices.h"
#include "support/TempLibrary.h"
#include "windows/winAbout.h"
#include "windows/winRestoreInstructions.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QAccessible>
#include <QApplication>
#include <QHeaderView>
#include <QLabel>
#include <QMenuBar>
#include <QPainter>
#include <QPointer>
#include <QPushButton>
#include <QScopeGuard>
#include <QStyleOptionHeader>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <algorithm>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

using testing::HasSubstr;

namespace {

// The colours are compared with single pixels of grabbed images, so the window has to paint
// exactly these values.
const QColor StripeColor(0xDB, 0xFF, 0xFF);
const QColor HeaderColor(0xD2, 0xD2, 0xD2);

// One line per entry, for failure messages that read as text.
std::string Lines(const QStringList& texts)
{
    return texts.join('\n').toStdString();
}

// Objects without a name are left out, so unnamed helper children do not have to appear in the
// expected list.
QStringList Names(const QList<QObject*>& objects)
{
    QStringList names;
    for (const QObject* object : objects)
        if (!object->objectName().isEmpty())
            names.append(object->objectName());
    return names;
}

class Window1Test : public testing::Test
{
protected:
    // Opens the window on the test's library and runs the connection's
    // deferred opening step, which fills the list.
    void Open()
    {
        Create();
        window->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
        services.RunDeferredCalls();
    }

    // Enough for tests of the design and the labels: no deferred call has run yet, so the controls
    // still hold their initial contents.
    void Create() { window = std::make_unique<Window1>(library.Address()); }

    // Open, and active so that focus moves as it does for the user.
    void OpenActive()
    {
        Open();
        window->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    }

    // Segments count from the left: 0 is Delete, 1 is New, 2 is Undo and 3 is Edit, which turns
    // into Done during an edit.
    void PressEditingSegment(int index) { window->EditingButton1->SegmentAt(index)->click(); }
    void PressEditOrDone() { PressEditingSegment(3); }

    QList<QWidget*> EntryControls() const { return EntryControlsOf(*window); }

    // Gives names rather than a number, so when the form should be locked a failure says which
    // control was left enabled.
    QStringList EnabledEntryControls() const
    {
        QStringList names;
        for (const QWidget* control : EntryControls())
            if (control->isEnabled())
                names.append(control->objectName());
        return names;
    }

    // Goes by the row's tag to the database instead of reading the cell, so it shows whether a row
    // still belongs to the book whose text it displays.
    QString BookNameOfRow(int row) const
    {
        return library.QueryValue("SELECT BookName FROM Books WHERE BookID = ?", {window->SearchResults->RowTagAt(row)})
            .toString();
    }

    QStringList Column(int column) const
    {
        QStringList texts;
        for (int row = 0; row < window->SearchResults->RowCount(); ++row)
            texts.append(window->SearchResults->CellTextAt(row, column));
        return texts;
    }

    // The window's control that holds the keyboard focus (a combo box rather
    // than its inner line edit).
    QString FocusedControl() const
    {
        // Climbs from the focused widget to the direct child of the window. Without a focused
        // widget, or with the focus in another window, the climb ends at null and the result is an
        // empty name.
        QWidget* widget = QApplication::focusWidget();
        while (widget && widget->parentWidget() != window.get())
            widget = widget->parentWidget();
        return widget ? widget->objectName() : QString();
    }

    TempLibrary library;
    RecordingServices services;
    ScopedServices scope{services};
    // Destroyed before the members above it, so the library and the services are still there while
    // the window is taken apart.
    std::unique_ptr<Window1> window;
};

TEST_F(Window1Test, CreatesItsControlsInOrderAndTheyRegisterInThatOrder)
{
    Open();

    // Qt keeps children in the order they were added, so this list fixes the order of creation as
    // well as the names. A new control has to be entered here at the place where it is created.
    EXPECT_EQ(Lines(Names(window->children())), Lines({"SearchResults",
                                                       "EditingButton1",
                                                       "SearchBooks",
                                                       "BooksConnection",
                                                       "lblBookName",
                                                       "txtBookName",
                                                       "lblAuthor",
                                                       "txtAuthor",
                                                       "lblSeries",
                                                       "txtSeries",
                                                       "numSeriesNumber",
                                                       "lblISBN",
                                                       "numISBN",
                                                       "lblPublisher",
                                                       "txtPublisher",
                                                       "lblLanguage",
                                                       "cmbLanguage",
                                                       "lblFictionNonfiction",
                                                       "cmbFictionNonfiction",
                                                       "lblFormat",
                                                       "cmbFormat",
                                                       "lblSeriesNumber",
                                                       "lblPagesHours",
                                                       "numPagesHours",
                                                       "lblGenre",
                                                       "lblSubgenre",
                                                       "txtSubgenre",
                                                       "lblCondition",
                                                       "cmbCondition",
                                                       "lblBorrowerName",
                                                       "txtBorrowerName",
                                                       "Separator1",
                                                       "lblBorrowDate",
                                                       "dtpBorrowDate",
                                                       "lblReturnDate",
                                                       "dtpReturnDate",
                                                       "Separator2",
                                                       "lblOnlineLocation",
                                                       "cmbOnlineLocation",
                                                       "lblRoom",
                                                       "txtRoom",
                                                       "lblShelfLocation",
                                                       "txtShelfLocation",
                                                       "Separator3",
                                                       "lblPersonalRating",
                                                       "numPersonalRating",
                                                       "lblReview",
                                                       "txaReview",
                                                       "cmbGenre",
                                                       "btnAbout",
                                                       "btnSortByAuthor",
                                                       "btnBackupData",
                                                       "btnRestoreDataInstructions",
                                                       "btnPrintAllBooks",
                                                       "btnExportAllBooksToPDF",
                                                       "btnExportAllBooksToExcel",
                                                       "btnRefreshList",
                                                       "BookCover",
                                                       "BookCovers",
                                                       "MenuBar",
                                                       "SampleBooksBar",
                                                       "OverdueBar",
                                                       "BackupBar"}));

    QStringList registered;
    // All 21 columns follow the order of their controls. The genre is last although its label
    // stands before the subgenre's, because cmbGenre is created after the review.
    for (const BindKit::BoundControl& bound : window->BooksConnection->BoundControls)
        registered.append(bound.Column);
    EXPECT_EQ(Lines(registered), Lines({"bookname",     "author",        "series",         "seriesnumber",
                                        "isbn",         "publisher",     "language",       "fictionnonfiction",
                                        "format",       "pageshours",    "subgenre",       "condition",
                                        "borrowername", "borrowdate",    "returndate",     "onlinelocation",
                                        "room",         "shelflocation", "personalrating", "review",
                                        "genre"}));
}

TEST_F(Window1Test, DesignSettings)
{
    Create();

    EXPECT_EQ(window->windowTitle(), "Tomekeep.sqlite — Tomekeep");
    // The menu bar sits above the content, which keeps its design size.
    const int menuHeight = window->MenuBar->height();
    // The menu bar's height depends on the style, so it is measured and added to the design sizes.
    // A bar of 22 pixels, for instance, gives a window height of 622 and puts the search field at
    // 42.
    EXPECT_GT(menuHeight, 0);
    EXPECT_EQ(window->MenuBar->geometry(), QRect(0, 0, 972, menuHeight));
    EXPECT_EQ(window->size(), QSize(972, 600 + menuHeight));
    EXPECT_EQ(window->SearchBooks->geometry().topLeft(), QPoint(20, menuHeight + 20));
    EXPECT_EQ(window->minimumSize(), QSize(64, 64));
    EXPECT_EQ(window->maximumSize(), QSize(32000, 32000));
    EXPECT_EQ(window->palette().color(QPalette::Window), QColor(0xC0, 0xC0, 0xC0));

    QStringList segments;
    for (int index = 0; index < window->EditingButton1->SegmentCount(); ++index) {
        const Segment* segment = window->EditingButton1->SegmentAt(index);
        segments.append(segment->Caption());
        EXPECT_EQ(segment->Width(), 83);
    }
    EXPECT_EQ(Lines(segments), Lines({"Delete", "New", "Undo", "Edit"}));

    // Before any book is loaded the combo boxes show their design-time choice.
    EXPECT_EQ(window->cmbLanguage->count(), 39);
    EXPECT_EQ(window->cmbLanguage->currentText(), "English");
    EXPECT_EQ(window->cmbGenre->count(), 25);
    EXPECT_EQ(window->cmbGenre->currentText(), "Adventure");
    EXPECT_EQ(window->cmbOnlineLocation->count(), 14);
    EXPECT_EQ(window->cmbOnlineLocation->currentText(), "Apple Books (iBooks)");
    EXPECT_EQ(window->cmbCondition->currentText(), "New");
    EXPECT_EQ(window->numPersonalRating->text(), "1");
    EXPECT_EQ(window->numPersonalRating->maxLength(), 1);

    for (int column = 0; column < 4; ++column)
        EXPECT_EQ(window->SearchResults->HeaderAt(column),
                  QStringList({"Book Name", "Author", "Series", "Series Num"})[column]);
}

TEST_F(Window1Test, LabelsNameTheirFieldsToScreenReaders)
{
    Create();

    // Labels inside other child widgets are left out, which keeps the count to the labels placed
    // directly in the window.
    const QList<QLabel*> labels = window->findChildren<QLabel*>(QString(), Qt::FindDirectChildrenOnly);
    ASSERT_EQ(labels.size(), 21);
    for (const QLabel* label : labels) {
        ASSERT_NE(label->buddy(), nullptr) << label->objectName().toStdString();
        // Dropping the three-letter prefix leaves the shared part: lblBookName and txtBookName
        // both give "BookName". A label for a new field has to follow this naming.
        EXPECT_EQ(label->objectName().mid(3), label->buddy()->objectName().mid(3));
    }
    QAccessibleInterface* field = QAccessible::queryAccessibleInterface(window->txtBookName);
    ASSERT_NE(field, nullptr);
    // The name comes from the label's text "&Book Name:" without its underline mark and colon.
    EXPECT_EQ(field->text(QAccessible::Name), "Book Name");
}

// A choice list is announced by its field's name, its choice being its
// value: "Format", "paperback"; not "paperback" alone.
TEST_F(Window1Test, ChoiceListsAreNamedByTheirLabels)
{
    Open();
    const std::pair<BindKit::ComboBox*, const char*> choices[]{
        {window->cmbLanguage, "Language"},   {window->cmbFictionNonfiction, "Fiction/Nonfiction"},
        {window->cmbFormat, "Format"},       {window->cmbGenre, "Genre"},
        {window->cmbCondition, "Condition"}, {window->cmbOnlineLocation, "Online Location"},
    };
    for (const auto& [choice, name] : choices) {
        // Every list gets the same text, whether or not it is one of its choices, so a name can't
        // be mistaken for a value.
        choice->setCurrentText("paperback");
        QAccessibleInterface* field = QAccessible::queryAccessibleInterface(choice);
        ASSERT_NE(field, nullptr) << name;
        EXPECT_EQ(field->role(), QAccessible::ComboBox) << name;
        EXPECT_EQ(field->text(QAccessible::Name), name);
        EXPECT_EQ(field->text(QAccessible::Value), "paperback") << name;
        // Lets a screen reader open the list of choices, which a plain text field would not offer.
        EXPECT_TRUE(field->actionInterface()->actionNames().contains(QAccessibleActionInterface::showMenuAction()))
            << name;
    }
}

// Alt and a label's underlined letter move the focus to its field; a letter
// two labels share moves on to the second when pressed again.
TEST_F(Window1Test, MnemonicsMoveTheFocusToTheirFields)
{
    OpenActive();
    // A disabled field can't take the focus, so the form is unlocked first.
    PressEditOrDone();

    // Returns the control that has the focus after the key, so each expectation below continues
    // from where the one before it ended.
    const auto press = [&](Qt::Key key) {
        QTest::keyClick(window.get(), key, Qt::AltModifier);
        return FocusedControl();
    };
    EXPECT_EQ(press(Qt::Key_B), "txtBookName");
    EXPECT_EQ(press(Qt::Key_Z), "numPagesHours");
    EXPECT_EQ(press(Qt::Key_L), "cmbLanguage");
    EXPECT_EQ(press(Qt::Key_L), "txtShelfLocation");
    EXPECT_EQ(window->lblBookName->text(), "&Book Name:");
}

TEST_F(Window1Test, OpensWithEveryBookListedTheFirstShownAndTheFormDisabled)
{
    Open();

    EXPECT_EQ(window->SearchResults->RowCount(), library.BookCount());
    ASSERT_EQ(window->SearchResults->SelectedRowIndex(), 0);
    // The form is compared with the database record of the first row, so list, selection and form
    // have to agree on one book.
    EXPECT_EQ(window->txtBookName->text(), BookNameOfRow(0));
    EXPECT_EQ(Lines(EnabledEntryControls()), "");
}

TEST_F(Window1Test, EditUnlocksTheFormAndDoneSavesAndLocksItAgain)
{
    OpenActive();
    // The key is taken before the edit, so the saved record is found by its identity and not by
    // its place in the list.
    const QVariant bookID = window->SearchResults->RowTagAt(0);

    PressEditOrDone();

    // All 21 bound controls are unlocked together, one for each column of the book.
    EXPECT_EQ(EnabledEntryControls().size(), 21);
    EXPECT_FALSE(window->txtBookName->isReadOnly());
    EXPECT_FALSE(window->txaReview->isReadOnly());
    EXPECT_EQ(QApplication::focusWidget(), window->txtBookName);
    EXPECT_EQ(window->EditingButton1->SegmentAt(3)->Caption(), "Done");

    window->txtAuthor->setText("Mary Wollstonecraft Shelley");
    PressEditOrDone();

    EXPECT_EQ(library.QueryValue("SELECT Author FROM Books WHERE BookID = ?", {bookID}).toString(),
              "Mary Wollstonecraft Shelley");
    // The list shows the saved author in the same row without being refreshed by the test.
    EXPECT_EQ(window->SearchResults->CellTextAt(0, 1), "Mary Wollstonecraft Shelley");
    EXPECT_EQ(Lines(EnabledEntryControls()), "");
    EXPECT_EQ(window->EditingButton1->SegmentAt(3)->Caption(), "Edit");
}

TEST_F(Window1Test, RatingOutOfRangeNamesTheFieldAndItsLimit)
{
    OpenActive();
    PressEditOrDone();

    // The range is checked as the field loses the focus: it gets the focus first, then the text,
    // and then the focus moves on to the review.
    window->numPersonalRating->setFocus();
    window->numPersonalRating->setText("7");
    window->txaReview->setFocus();

    // Exactly one message, which calls the field "Rating" rather than by its control's name.
    EXPECT_EQ(Lines(services.Messages()), "The value of Rating cannot be greater than 5.");
}

// The sample books lend Emma, due on 2026-11-15: the overdue notice, which
// the keyboard reaches too, is shown after the cover.
TEST_F(Window1Test, TabVisitsTheFormRowByRowThenTheGenreThenTheButtons)
{
    // The fixed day lies after the due date, so the notice is shown whenever the test is run. It
    // is set before the window opens, since the notice depends on it.
    SetTodayClock([] { return QDate(2027, 1, 4); });
    // The clock serves the whole program, so it is put back even if the test ends early.
    const auto clockRestored = qScopeGuard([] { SetTodayClock({}); });
    OpenActive();
    PressEditOrDone();
    window->SearchResults->setFocus();

    // A date picker takes a Tab per date section before letting go, so each
    // control is counted once however many presses it holds the focus.
    QStringList visited{FocusedControl()};
    // The round ends on coming back to the list. The test for a size of 1 lets the loop begin, as
    // the list is also the first entry; 60 presses bound it should the focus never return.
    for (int step = 0; step < 60 && (visited.size() == 1 || visited.last() != "SearchResults"); ++step) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        if (FocusedControl() != visited.last())
            visited.append(FocusedControl());
    }

    // The genre comes after the review and not beside its label. The editing buttons are no stop
    // on the round, and neither are the two bars that are not listed here.
    EXPECT_EQ(visited.join(' ').toStdString(),
              "SearchResults SearchBooks txtBookName txtAuthor txtSeries numSeriesNumber numISBN txtPublisher "
              "cmbLanguage cmbFictionNonfiction cmbFormat numPagesHours txtSubgenre cmbCondition txtBorrowerName "
              "dtpBorrowDate dtpReturnDate cmbOnlineLocation txtRoom txtShelfLocation numPersonalRating txaReview "
              "cmbGenre btnSortByAuthor btnBackupData btnRestoreDataInstructions btnPrintAllBooks "
              "btnExportAllBooksToPDF btnExportAllBooksToExcel btnRefreshList BookCover OverdueBar SearchResults");
}

TEST_F(Window1Test, EvenRowsAreStripedInEveryColumnAndTheHeaderIsGrey)
{
    Open();
    BindKit::QueryRowsListBox& list = *window->SearchResults;
    ASSERT_GE(list.RowCount(), 5);
    // The list takes back the cover's room, for empty rows below the books.
    window->findChild<QAction*>(QStringLiteral("ViewCoverPane"))->trigger();
    // One picture, taken after the cover has gone, serves the rows and the empty space below them,
    // so the positions and the pixels belong to the same layout.
    const QImage cells = list.viewport()->grab().toImage();
    const QColor listBackground = list.viewport()->palette().color(QPalette::Base);
    const auto pixel = [&](int row, int column) {
        // Two pixels in from the cell's corner, to stay off its edge.
        const QRect cell = list.visualRect(list.model()->index(row, column));
        return cells.pixelColor(cell.topLeft() + QPoint(2, 2));
    };

    // Row 0 is selected and shows the selection instead.
    for (int row = 1; row < 5; ++row)
        for (int column = 0; column < list.ColumnCount(); ++column)
            EXPECT_EQ(pixel(row, column), row % 2 == 0 ? StripeColor : listBackground)
                << "row " << row << ", column " << column;

    // The empty space below the books goes on with the stripes.
    const int lastRow = list.RowCount() - 1;
    // The height at which the last book's row ends and the empty space begins.
    const int belowRows = list.rowViewportPosition(lastRow) + list.rowHeight(lastRow);
    // Two more rows have to fit into the picture, or the pixels read next would lie outside it.
    ASSERT_LT(belowRows + 2 * list.rowHeight(lastRow), cells.height());
    // The stripes go on counting as if books followed: with 8 books the last row is 7, so the
    // first empty row stands for row 8 and is striped, and the next one is plain.
    for (const int extra : {0, 1})
        EXPECT_EQ(cells.pixelColor(4, belowRows + extra * list.rowHeight(lastRow) + 2),
                  (list.RowCount() + extra) % 2 == 0 ? StripeColor : listBackground);

    QHeaderView& header = *list.horizontalHeader();
    const QImage heading = header.grab().toImage();
    for (int column = 0; column < list.ColumnCount(); ++column)
        EXPECT_EQ(heading.pixelColor(header.sectionViewportPosition(column) + 2, 2), HeaderColor) << column;

    // A canvas of its own shows what the call does by itself: it fills the rectangle to its last
    // pixel at (39, 19) and leaves the painter's font bold, although it returns false.
    QImage canvas(40, 20, QImage::Format_RGB32);
    QPainter painter(&canvas);
    EXPECT_FALSE(list.PaintHeaderContent(painter, 0, canvas.rect()));
    EXPECT_TRUE(painter.font().bold());
    EXPECT_EQ(canvas.pixelColor(39, 19), HeaderColor);
}

// The headings are drawn bold in the room the style leaves a section's label
// (beside the sort indicator, when it shows); a heading wider than that is
// cut short.
TEST_F(Window1Test, ListHeadingsReadInFullAtTheDesignSizeSortedOrNot)
{
    library.AddGeneratedBooks(60); // enough for a scroll bar to take its share
    Open();
    // The widths mean something at the design size alone, so a window that opened at another size
    // stops the test.
    ASSERT_EQ(window->size(), QSize(972, 600 + window->MenuBar->height()));
    const QHeaderView& header = *window->SearchResults->horizontalHeader();
    // Measured in bold, because a bold text is usually wider than the header's own font would
    // suggest.
    QFont bold = header.font();
    bold.setBold(true);
    const QFontMetrics metrics(bold);

    for (const auto indicator : {QStyleOptionHeader::None, QStyleOptionHeader::SortDown})
        for (int column = 0; column < 4; ++column) {
            // Describes a section to the style as a header does, with its orientation, rectangle
            // and sort indicator, so that the style itself says how much room is left for the
            // label.
            QStyleOptionHeader section;
            section.initFrom(&header);
            section.state |= QStyle::State_Horizontal;
            section.orientation = Qt::Horizontal;
            section.rect =
                QRect(header.sectionViewportPosition(column), 0, header.sectionSize(column), header.height());
            section.sortIndicator = indicator;
            const QRect label = header.style()->subElementRect(QStyle::SE_HeaderLabel, &section, &header);
            const QString heading = window->SearchResults->HeaderAt(column);
            EXPECT_LE(metrics.horizontalAdvance(heading), label.width()) << heading.toStdString() << " " << indicator;
        }
}

TEST_F(Window1Test, SortOrdersByAuthorSeriesAndNumberAndRowsKeepTheirBooks)
{
    // The sample books are removed, so the rows added below decide the whole order.
    library.RemoveAllBooks();
    const auto add = [&](const char* name, const QVariant& author, const char* series, const QVariant& number) {
        library.AddBook({{"BookName", name}, {"Author", author}, {"Series", series}, {"SeriesNumber", number}});
    };
    add("Around the World", "jules verne", "Voyages", 11);
    add("Twenty Thousand Leagues", "Jules Verne", "Voyages", 6);
    add("The Hound", "Arthur Conan Doyle", "Sherlock Holmes", 10);
    add("A Study", "Arthur Conan Doyle", "Sherlock Holmes", 1);
    add("Emma", "Jane Austen", "", QVariant());
    add("The Sign", "arthur conan doyle", "sherlock holmes", 2);
    add("Persuasion", "JANE AUSTEN", "", QVariant());
    add("Beowulf", QVariant(), "", QVariant());
    Open();

    window->btnSortByAuthor->click();

    // No author comes first. Letter case is ignored, so all of Doyle's books stand together, by
    // number as 1, 2, 10, where text would put 10 before 2. Emma and Persuasion are equal in all
    // three keys and stay as added, and Verne's 6 comes before 11.
    EXPECT_EQ(Lines(Column(0)), Lines({"Beowulf", "A Study", "The Sign", "The Hound", "Emma", "Persuasion",
                                       "Twenty Thousand Leagues", "Around the World"}));
    // The first book added was on show in row 0 before the sort and ends in the last row, so the
    // selection has to follow the book and not the row number.
    EXPECT_EQ(window->SearchResults->SelectedRowIndex(), 7) << "the book on show stays selected";
    EXPECT_EQ(window->txtBookName->text(), "Around the World");
    // Each row's tag must have moved along with its texts, or the form would open and save another
    // book than the one clicked.
    for (int row = 0; row < window->SearchResults->RowCount(); ++row)
        EXPECT_EQ(BookNameOfRow(row), window->SearchResults->CellTextAt(row, 0)) << row;

    // Selecting after the sort shows that the form loads by the moved tags.
    window->SearchResults->SetSelectedRowIndex(3);
    EXPECT_EQ(window->txtBookName->text(), "The Hound");
    EXPECT_EQ(window->numSeriesNumber->text(), "10");
}

// Every row of a long list comes out in order of author (as text: "Author
// 10" before "Author 2") and then number.
TEST_F(Window1Test, SortOrdersALongList)
{
    library.RemoveAllBooks();
    library.AddGeneratedBooks(5000);
    Open();

    window->btnSortByAuthor->click();

    const BindKit::QueryRowsListBox& list = *window->SearchResults;
    ASSERT_EQ(list.RowCount(), 5000);
    EXPECT_EQ(list.CellTextAt(0, 1), "Author 1");
    EXPECT_EQ(list.CellTextAt(0, 3), "1");
    // As text, "Author 9" comes after "Author 89", so a one-digit author ends the list.
    EXPECT_EQ(list.CellTextAt(4999, 1), "Author 9");
    // Comparing each row with the one before proves the whole order: the author never goes down,
    // and under one author the number strictly rises. ASSERT stops at the first wrong pair instead
    // of reporting thousands.
    for (int row = 1; row < list.RowCount(); ++row) {
        const QString author = list.CellTextAt(row, 1), before = list.CellTextAt(row - 1, 1);
        ASSERT_LE(before, author) << row;
        if (author == before) {
            ASSERT_LT(list.CellTextAt(row - 1, 3).toInt(), list.CellTextAt(row, 3).toInt()) << row;
        }
    }
}

// Keys that differ only in letter case are equal: those books stay in the
// order the list had them. Series numbers that are not finite numbers order
// as texts, after every number.
TEST_F(Window1Test, SortKeepsEqualKeysInOrderAndPutsNumbersBeforeOtherTexts)
{
    library.RemoveAllBooks();
    const auto add = [&](const char* name, const char* author, const QVariant& number) {
        library.AddBook({{"BookName", name}, {"Author", author}, {"Series", "Saga"}, {"SeriesNumber", number}});
    };
    add("First Zola", "Zola", QVariant());
    add("Second Zola", "zola", QVariant());
    add("Third Zola", "ZOLA", QVariant());
    add("nan", "Verne", "nan");
    add("ten", "Verne", 10);
    add("inf", "Verne", "inf");
    add("minus two", "Verne", -2);
    add("none", "Verne", QVariant());
    add("minus inf", "Verne", "-inf");
    add("three", "Verne", 3);
    Open();

    window->btnSortByAuthor->click();

    // A missing number comes first, then -2, 3 and 10 by value, then "-inf", "inf" and "nan" by
    // their characters. The three Zolas have equal keys and stay as added.
    EXPECT_EQ(Lines(Column(0)), Lines({"none", "minus two", "three", "ten", "minus inf", "inf", "nan", "First Zola",
                                       "Second Zola", "Third Zola"}));
}

// Books with equal keys, negative numbers among them, keep the order they
// had in a long list as in a short one.
TEST_F(Window1Test, SortOfALongListKeepsBooksWithEqualNegativeNumbersInOrder)
{
    library.RemoveAllBooks();
    // The remainder of i * 7 by 5 runs 2, 4, 1, 3, 0 and repeats, so the numbers run -3, -5, -2,
    // -4, -1. Each of the five occurs 1000 times, spread evenly over the list, which gives long
    // runs of equal keys.
    library.Execute("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 5000) "
                    "INSERT INTO Books (BookName, Author, Series, SeriesNumber) "
                    "SELECT 'Book ' || i, 'Same', 'Saga', -((i * 7) % 5) - 1 FROM n");
    Open();

    window->btnSortByAuthor->click();

    const BindKit::QueryRowsListBox& list = *window->SearchResults;
    ASSERT_EQ(list.RowCount(), 5000);
    // Pairs the number shown with the book's key, which rises in the order of adding.
    std::vector<std::pair<int, qlonglong>> shown;
    for (int row = 0; row < list.RowCount(); ++row)
        shown.emplace_back(list.CellTextAt(row, 3).toInt(), list.RowTagAt(row).toLongLong());
    // Sorting by number and then by key gives the one order that a sort keeping equal books in
    // place can produce; no two pairs are equal, so std::sort is enough.
    std::vector<std::pair<int, qlonglong>> expected = shown;
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(shown.front().first, -5);
    EXPECT_EQ(shown.back().first, -1);
    EXPECT_TRUE(shown == expected) << "books of one number are in the order of their keys, as added";
}

// Whichever way the list is sorted, the book on show stays selected and
// scrolled into view, and the form keeps showing it.
TEST_F(Window1Test, SortKeepsTheSelectedBookSelectedAndInView)
{
    library.RemoveAllBooks();
    library.AddGeneratedBooks(3000);
    Open();
    BindKit::QueryRowsListBox& list = *window->SearchResults;
    list.FinishAddingRows();
    // The sorts run one after another on the same list, so each starts from the order the last one
    // left.
    const std::pair<const char*, std::function<void()>> sorts[]{
        {"button", [this] { window->btnSortByAuthor->click(); }},
        {"number heading", [&list] { list.SortByColumn(3, Qt::DescendingOrder); }},
        {"name heading", [&list] { list.SortByColumn(0, Qt::AscendingOrder); }},
    };
    for (const auto& [name, sort] : sorts) {
        // Row 1500 is far from both ends and holds the book that the previous sort put there. Its
        // tag is remembered, because the row number will not be the same afterwards.
        list.SetSelectedRowIndex(1500);
        const QVariant shown = list.RowTagAt(1500);
        const QString title = window->txtBookName->text();
        services.Clear();

        sort();

        ASSERT_GE(list.SelectedRowIndex(), 0) << name;
        EXPECT_EQ(list.RowTagAt(list.SelectedRowIndex()), shown) << name;
        // Some part of the row has to lie inside the visible area; a selection outside it would
        // not be seen.
        EXPECT_TRUE(
            list.viewport()->rect().intersects(list.visualRect(list.model()->index(list.SelectedRowIndex(), 0))))
            << name;
        EXPECT_EQ(window->txtBookName->text(), title) << name;
        // Sorting asks and reports nothing, so any recorded call is a failure.
        EXPECT_EQ(Lines(services.Calls()), "") << name;
    }
}

TEST_F(Window1Test, TheSeriesNumberHeadingSortsByNumberEmptyFirst)
{
    library.RemoveAllBooks();
    // Zero and a missing number are both present, since they must not be taken for each other, and
    // 2 occurs twice.
    for (const QVariant& number : {QVariant(2), QVariant(11), QVariant(), QVariant(1), QVariant(0), QVariant(2)})
        library.AddBook({{"BookName", "Book"}, {"SeriesNumber", number}});
    Open();
    QHeaderView* header = window->SearchResults->horizontalHeader();

    // A real click in the middle of the fourth heading, sent to the header's viewport because that
    // is the widget that receives the mouse.
    QTest::mouseClick(header->viewport(), Qt::LeftButton, {},
                      QPoint(header->sectionViewportPosition(3) + header->sectionSize(3) / 2, header->height() / 2));

    // The missing number comes before 0, and 11 comes last, where text order would put it before
    // 2.
    EXPECT_EQ(Lines(Column(3)), Lines({"", "0", "1", "2", "2", "11"}));
}

// After a delete the user goes on from the same place: the next book, or
// the one before at the end of the list; the question names the book.
TEST_F(Window1Test, DeleteNamesTheBookAndShowsTheNextOne)
{
    library.RemoveAllBooks();
    for (const char* title : {"Alpha", "Beta", "Gamma"})
        library.AddBook({{"BookName", title}});
    Open();
    BindKit::QueryRowsListBox& list = *window->SearchResults;
    // The answer is set anew each time, before the press that brings up the question.
    const auto deleteSelected = [this] {
        services.AnswerDialogWith("Delete");
        PressEditingSegment(0);
    };

    list.SetSelectedRowIndex(1);
    services.Clear();
    deleteSelected();

    EXPECT_THAT(Lines(services.Calls()),
                HasSubstr("MessageDialog: Delete Record | Are you sure you want to delete this record, \"Beta\"? | "
                          "The book can be restored from File > Deleted Books. | Delete/Cancel"));
    EXPECT_EQ(Lines(Column(0)), Lines({"Alpha", "Gamma"}));
    // Gamma has moved up into row 1, so the index stays the same while the book changes.
    EXPECT_EQ(list.SelectedRowIndex(), 1);
    EXPECT_EQ(window->txtBookName->text(), "Gamma");
    EXPECT_TRUE(window->EditingButton1->SegmentAt(0)->isEnabled()) << "Delete goes on";

    deleteSelected();
    EXPECT_EQ(list.SelectedRowIndex(), 0) << "at the end, the one before";
    EXPECT_EQ(window->txtBookName->text(), "Alpha");

    deleteSelected();
    // With the last book gone there is no row to go to: the index becomes -1 and the form is
    // emptied rather than left showing the deleted book.
    EXPECT_EQ(list.RowCount(), 0);
    EXPECT_EQ(list.SelectedRowIndex(), -1);
    EXPECT_EQ(window->txtBookName->text(), "");
    EXPECT_EQ(library.BookCount(), 0);
}

TEST_F(Window1Test, SortKeepsASingleBook)
{
    library.RemoveAllBooks();
    // The key is kept to show that the row still stands for this book after a sort that has
    // nothing to compare.
    const qint64 bookID = library.AddBook({{"BookName", "Only"}, {"Author", "One"}});
    Open();

    window->btnSortByAuthor->click();

    ASSERT_EQ(window->SearchResults->RowCount(), 1);
    EXPECT_EQ(window->SearchResults->CellTextAt(0, 0), "Only");
    EXPECT_EQ(window->SearchResults->RowTagAt(0).toLongLong(), bookID);
}

TEST_F(Window1Test, RefreshEmptiesTheSearchAndListsEveryBook)
{
    Open();
    window->SearchBooks->setText("Jane");
    WaitForSearch(*window);
    // The search must really have shortened the list, or the full count after the refresh would
    // prove nothing.
    ASSERT_LT(window->SearchResults->RowCount(), library.BookCount());
    // Leaves row 0, so that the return to the first book can be seen.
    window->SearchResults->SetSelectedRowIndex(1);

    window->btnRefreshList->click();

    EXPECT_EQ(window->SearchBooks->text(), "");
    EXPECT_EQ(window->SearchResults->RowCount(), library.BookCount());
    EXPECT_EQ(window->SearchResults->SelectedRowIndex(), 0);
    EXPECT_EQ(window->txtBookName->text(), BookNameOfRow(0));
    EXPECT_EQ(Lines(services.Messages()), "");
}

TEST_F(Window1Test, RefreshIsRefusedWhileEditing)
{
    Open();
    window->SearchBooks->setText("Jane");
    WaitForSearch(*window);
    // Counted after the search, so the refusal can be shown to leave the shortened list as it is.
    const int listed = window->SearchResults->RowCount();
    PressEditOrDone();

    window->btnRefreshList->click();

    EXPECT_EQ(Lines(services.Messages()), "The list can not be refreshed while editing or creating a reading");
    // The search field is still filled: the refusal comes before anything is emptied, and the edit
    // goes on.
    EXPECT_EQ(window->SearchBooks->text(), "Jane");
    EXPECT_EQ(window->SearchResults->RowCount(), listed);
    EXPECT_TRUE(window->IsEditing());
}

struct RefusedAction
{
    const char* Button;
    const char* Message;
};

// GoogleTest finds this function by the type's namespace and prints the button's name; without it
// a failure would show the struct as raw bytes.
void PrintTo(const RefusedAction& action, std::ostream* out)
{
    *out << action.Button;
}

class Window1RefusalTest : public Window1Test, public testing::WithParamInterface<RefusedAction>
{
};

TEST_P(Window1RefusalTest, ReportsAndExportsAreRefusedWhileEditing)
{
    Open();
    PressEditOrDone();
    services.Clear();

    // Found by its object name, so a button's name in the table has to match the one set in the
    // window.
    window->findChild<QPushButton*>(GetParam().Button)->click();

    // The refusal is the whole record, which also shows that no file dialog was opened before or
    // after it.
    EXPECT_EQ(Lines(services.Calls()), std::string("MessageBox: ") + GetParam().Message);
    EXPECT_TRUE(window->IsEditing());
}

INSTANTIATE_TEST_SUITE_P(
    Buttons, Window1RefusalTest,
    testing::Values(
        RefusedAction{"btnPrintAllBooks", "A report can not be done while editing or creating a reading"},
        RefusedAction{"btnExportAllBooksToPDF", "A report can not be done while editing or creating a reading"},
        RefusedAction{"btnExportAllBooksToExcel", "An export can not be done while editing or creating a reading"}),
    [](const testing::TestParamInfo<RefusedAction>& param) { return std::string(param.param.Button); });

TEST_F(Window1Test, ButtonsReachTheirActions)
{
    Open();
    // Drops what opening the window recorded, so the counts below start from zero.
    services.Clear();

    window->btnBackupData->click();
    window->btnExportAllBooksToPDF->click();
    window->btnExportAllBooksToExcel->click();

    const QStringList calls = services.Calls();
    // One dialog for each of the three buttons, in the order pressed; the texts below are tied to
    // that order.
    ASSERT_EQ(calls.size(), 3);
    EXPECT_THAT(calls[0].toStdString(), HasSubstr("SaveFileDialog: Save Backup Data"));
    EXPECT_THAT(calls[1].toStdString(), HasSubstr(".pdf"));
    EXPECT_THAT(calls[2].toStdString(), HasSubstr(".xlsx"));

    window->btnRestoreDataInstructions->click();
    window->btnAbout->click();
    // These two open windows of the program instead of calling a service, so they are looked for
    // among the top-level widgets by class name.
    const auto visible = [](const char* className) {
        for (const QWidget* widget : QApplication::topLevelWidgets())
            if (widget->inherits(className) && widget->isVisible())
                return true;
        return false;
    };
    EXPECT_TRUE(visible("winRestoreInstructions"));
    EXPECT_TRUE(visible("winAbout"));
}

TEST_F(Window1Test, SaveDialogsOpenInTheDocumentsFolder)
{
    const QTemporaryDir documents;
    // Set before the window opens and in force for the whole program, not just for this window.
    SetDocumentsFolder(documents.path());
    Open();
    services.Clear();

    window->btnBackupData->click();
    window->btnExportAllBooksToPDF->click();
    window->btnExportAllBooksToExcel->click();
    // Comes before the assertion below, which could end the test while the setting still named the
    // temporary folder.
    SetDocumentsFolder(QString());

    ASSERT_EQ(services.SaveFileRequests().size(), 3u);
    for (const SaveFileRequest& request : services.SaveFileRequests())
        EXPECT_EQ(request.InitialFolder.toStdString(), documents.path().toStdString())
            << request.SuggestedFileName.toStdString();
}

TEST_F(Window1Test, ListAndReviewGrowWhileTheFormAndButtonsKeepToTheirEdges)
{
    Open();
    const auto geometry = [&](const QWidget* control) { return control->geometry(); };
    // The order matters: the rectangles taken before and those expected are matched to these
    // controls by index.
    const QList<QWidget*> controls{window->SearchBooks,     window->SearchResults,    window->txtBookName,
                                   window->lblBookName,     window->cmbGenre,         window->txaReview,
                                   window->btnSortByAuthor, window->btnPrintAllBooks, window->EditingButton1,
                                   window->btnRefreshList};
    QList<QRect> before;
    for (const QWidget* control : controls)
        before.append(geometry(control));

    // Different amounts across and down, so a control that follows the wrong edge can't pass by
    // chance.
    window->resize(window->width() + 200, window->height() + 100);

    // The four numbers of adjusted move the left, top, right and bottom edges. The review's (200,
    // 0, 200, 100) therefore shifts it by 200 at the same width and makes it 100 taller.
    const QList<QRect> expected{
        before[0].adjusted(0, 0, 200, 0),   // the search field widens
        before[1].adjusted(0, 0, 200, 100), // the list grows both ways
        before[2].translated(200, 0),       // form controls keep their distance to the right edge
        before[3].translated(200, 0),         before[4].translated(200, 0),
        before[5].adjusted(200, 0, 200, 100), // the review lengthens
        before[6].translated(0, 100),         // the buttons stay at the bottom
        before[7].translated(0, 100),         before[8].translated(200, 100),
        before[9].translated(200, 100),
    };
    for (int index = 0; index < controls.size(); ++index)
        EXPECT_EQ(geometry(controls[index]), expected[index]) << controls[index]->objectName().toStdString();
}

TEST_F(Window1Test, ClosingEndsTheProgramAndClosesTheOtherWindows)
{
    Open();
    // A QPointer becomes null when the window is deleted, so it can be asked both during the
    // shutdown and after it.
    const QPointer<winAbout> about = ShowAboutWindow();
    ASSERT_TRUE(about->isVisible());
    // The About window goes with the program, so it is looked at as the
    // program ends, before it is deleted.
    bool aboutVisibleAtTheEnd = true;
    // Ends the connection when the test returns, so the function holding references to local
    // variables can't be called later. The flag above starts as true and fails the test if the
    // signal never comes.
    const QObject observer;
    QObject::connect(qApp, &QCoreApplication::aboutToQuit, &observer,
                     [&] { aboutVisibleAtTheEnd = about && about->isVisible(); });

    // The close is put off until the event loop runs, because ending the loop is what is being
    // tested.
    QTimer::singleShot(0, window.get(), [this] { window->close(); });
    // Only reached if closing the window failed to end the event loop.
    QTimer::singleShot(5000, qApp, [] { QCoreApplication::exit(1); });

    // Code 0 means that closing the window ended the loop; the fallback timer would give 1.
    EXPECT_EQ(QApplication::exec(), 0);
    EXPECT_FALSE(aboutVisibleAtTheEnd);
    EXPECT_TRUE(about.isNull());
}

// A window destroyed without being closed first (taken along by its owner)
// abandons the edit in progress as a closed one does, while it is being
// taken apart: nothing of the window's own may run then.
TEST_F(Window1Test, DestroyedDuringAnEditAbandonsTheEdit)
{
    Open();
    const QVariant bookID = window->SearchResults->RowTagAt(0);
    // The stored author is read before the edit, as the value that must still be there at the end.
    const QString author = library.QueryValue("SELECT Author FROM Books WHERE BookID = ?", {bookID}).toString();
    PressEditOrDone();
    window->txtAuthor->setText("Never saved");

    // Destroys the window directly, without a close event, while the edit still holds an unsaved
    // change.
    window.reset();

    // Read through the library's own access, since the window and its connection are gone.
    EXPECT_EQ(library.QueryValue("SELECT Author FROM Books WHERE BookID = ?", {bookID}).toString(), author);
    // The edit is dropped in silence: no question about saving and no error from a control already
    // destroyed.
    EXPECT_EQ(Lines(services.Messages()), "");
}

} // namespace
