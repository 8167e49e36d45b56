/*
 * Checks that the form shows what the Books table holds and writes back nothing but what the user
 * changed. A test adds rows straight to a temporary library, opens the main window over it, works
 * the fields and segments, and compares StoredRow from before and after, with With naming the
 * columns that may differ. Other tests bring an unsaved edit into trouble: a search, another
 * selection, a refused save or a save made elsewhere. The list is filled when the window opens, so
 * a row added later needs a refresh.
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
#include "platform/db/SQLDateText.h"
#include "platform/ui/Segment.h"
#include "support/MainWindowTesting.h"
#include "support/RecordingServices.h"
#include "support/TempLibrary.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <memory>

namespace {

// These names are put into SQL and also mark the entries of StoredRow, so they have to match the
// table's columns. A column missing here would go unchecked.
const QStringList BookColumns{"BookName",       "Author",       "Series",        "SeriesNumber",
                              "ISBN",           "Publisher",    "Language",      "FictionNonfiction",
                              "Format",         "PagesHours",   "Genre",         "Subgenre",
                              "Condition",      "BorrowerName", "BorrowDate",    "ReturnDate",
                              "OnlineLocation", "Room",         "ShelfLocation", "PersonalRating",
                              "Review"};

// The main window over a library whose books the test writes itself, read
// back from the file: every one of the 21 columns as its storage class and
// SQL literal, so NULL, '' and 0 stay apart.
class FormFidelityTest : public testing::Test
{
protected:
    // Without the sample books a test knows every row, and can count on exact numbers of books.
    FormFidelityTest() { library.RemoveAllBooks(); }

    void Open()
    {
        // Not part of the constructor, because tests first write their rows or change the table
        // that the window is to find.
        window = std::make_unique<Window1>(library.Address());
        window->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
        services.RunDeferredCalls();
    }

    QStringList StoredRow(qint64 bookID) const
    {
        // Gives entries such as Room=text:'Study', Room=text:'' for an empty text, Room=null:NULL
        // and PagesHours=integer:0. They are read from the library and not from the form, so an
        // edit not yet saved does not appear.
        QStringList columns;
        for (const QString& column : BookColumns)
            columns << column + '='
                           + library
                                 .QueryValue(
                                     QString("SELECT typeof(%1) || ':' || quote(%1) FROM Books WHERE BookID = ?")
                                         .arg(column),
                                     {bookID})
                                 .toString();
        return columns;
    }

    static QStringList With(QStringList row, const QString& column, const QString& stored)
    {
        // The row is a copy, so the caller's stays as it was. The equals sign belongs to the
        // comparison: without it Series would match SeriesNumber too.
        for (QString& entry : row)
            if (entry.startsWith(column + '='))
                entry = column + '=' + stored;
        return row;
    }

    void Press(const QString& command)
    {
        // Finds the segment by its command name and not by its label, which changes during an
        // edit.
        BindKit::EditingButton& button = *window->EditingButton1;
        button.SegmentAt(button.ButtonIndex(command))->click();
    }
    // While a book is edited the Edit segment reads "Done".
    void PressDone() { Press("Edit"); }
    bool CommandEnabled(const QString& command) const
    {
        BindKit::EditingButton& button = *window->EditingButton1;
        return button.SegmentAt(button.ButtonIndex(command))->Enabled();
    }
    void SelectBook(qint64 bookID)
    {
        // Goes by the row's tag, which holds the BookID, because titles may repeat. If the book is
        // not listed the selection stays where it was, without an error.
        BindKit::QueryRowsListBox& list = *window->SearchResults;
        for (int row = 0; row < list.RowCount(); ++row)
            if (list.RowTagAt(row).toLongLong() == bookID)
                list.SetSelectedRowIndex(row);
    }
    bool Editing() const { return window->BooksConnection->EditingRow(); }

    // Emma and Persuasion listed, Emma edited with an author typed in.
    qint64 EditEmmaWithANewAuthor()
    {
        const qint64 emma = library.AddBook({{"BookName", "Emma"}});
        // The second book gives the tests a row to move to, away from the edit.
        library.AddBook({{"BookName", "Persuasion"}});
        Open();
        SelectBook(emma);
        Press("Edit");
        window->txtAuthor->setText("Jane Austen");
        return emma;
    }

    // The window is declared last and so destroyed first, before the library it has open and the
    // services it calls.
    RecordingServices services;
    ScopedServices scope{services};
    TempLibrary library;
    std::unique_ptr<Window1> window;
};

// A book as other programs or older versions may have left it: values the
// form cannot show exactly as stored.
QVariantMap OddBook()
{
    // Among these are an empty text where NULL is usual, words in a number column, a fraction of a
    // page, month 13 and a date with a time. The columns left out are NULL.
    return {{"BookName", "Odd"},          {"Author", ""},
            {"SeriesNumber", "three"},    {"ISBN", 0},
            {"Language", "Klingon"},      {"PagesHours", 12.5},
            {"BorrowDate", "2024-13-45"}, {"ReturnDate", "2024-05-01 10:30:00"},
            {"PersonalRating", 0},        {"Review", "fine"}};
}

} // namespace

TEST_F(FormFidelityTest, EditThenDoneWithoutAChangeLeavesEveryStoredValueAsItWas)
{
    const qint64 sparse = library.AddBook({{"BookName", "Sparse"}});
    const qint64 odd = library.AddBook(OddBook());
    Open();
    for (const qint64 book : {sparse, odd}) {
        SCOPED_TRACE(book);
        // Read before the book is selected, so a write caused by merely showing it would be caught
        // as well.
        const QStringList before = StoredRow(book);
        SelectBook(book);
        Press("Edit");
        ASSERT_TRUE(Editing());
        // Undo being off shows that filling the fields did not count as a change, even where a
        // field can not show the stored value.
        EXPECT_FALSE(CommandEnabled("Undo"));
        PressDone();
        EXPECT_FALSE(Editing());
        EXPECT_EQ(StoredRow(book), before);
    }
}

TEST_F(FormFidelityTest, EditingOneFieldWritesExactlyThatColumn)
{
    const qint64 book = library.AddBook({{"BookName", "Sparse"}});
    const qint64 odd = library.AddBook(OddBook());
    Open();

    SelectBook(book);
    const QStringList before = StoredRow(book);
    Press("Edit");
    window->txtRoom->setText("Study");
    PressDone();
    // The whole row is compared, so a second column written along with Room would fail the test.
    EXPECT_EQ(StoredRow(book), With(before, "Room", "text:'Study'"));

    SelectBook(odd);
    const QStringList oddBefore = StoredRow(odd);
    Press("Edit");
    // Typed as text but stored as an integer. The odd values beside it, such as the 12.5 pages and
    // the impossible borrow date, have to survive this save.
    window->numISBN->setText("9780141439518");
    PressDone();
    EXPECT_EQ(StoredRow(odd), With(oddBefore, "ISBN", "integer:9780141439518"));
}

TEST_F(FormFidelityTest, StoredValuesShowAsBeforeAndNullShowsNothing)
{
    const qint64 zeroes = library.AddBook({{"BookName", "Zero"}, {"SeriesNumber", 0}, {"BorrowDate", "2024-05-01"}});
    const qint64 sparse = library.AddBook({{"BookName", "Sparse"}});
    Open();
    SelectBook(zeroes);
    // Zero and NULL have to look different, or the user could not tell a stored 0 from a missing
    // number.
    EXPECT_EQ(window->numSeriesNumber->text(), "0");
    EXPECT_EQ(SQLDate(window->dtpBorrowDate->SelectedDate()), "2024-05-01");
    SelectBook(sparse);
    EXPECT_EQ(window->numSeriesNumber->text(), "");
    EXPECT_TRUE(window->dtpBorrowDate->IsEmpty());
    EXPECT_EQ(window->dtpBorrowDate->text().trimmed(), "");
    EXPECT_EQ(window->cmbLanguage->currentText(), "");
}

// A format stored in another case than the form's choice shows as the
// choice; a value that is no choice shows as stored. Nothing is written for
// it unless the user changes the field.
TEST_F(FormFidelityTest, AFormatDifferingOnlyInCaseShowsAsTheChoice)
{
    // HARDCOVER is to show as hardcover and audio as Audio, the spelling of the choice. Paper Book
    // differs from paperback by more than case, so it shows as it is.
    const struct
    {
        const char* Stored;
        const char* Shown;
    } cases[] = {
        {"Paperback", "paperback"}, {"HARDCOVER", "hardcover"}, {"E-Book", "e-book"},
        {"audio", "Audio"},         {"paperback", "paperback"}, {"Paper Book", "Paper Book"},
    };
    std::vector<qint64> books;
    for (const auto& test : cases)
        books.push_back(library.AddBook({{"BookName", test.Stored}, {"Format", test.Stored}}));
    Open();
    for (std::size_t index = 0; index < books.size(); ++index) {
        SCOPED_TRACE(cases[index].Stored);
        SelectBook(books[index]);
        EXPECT_EQ(window->cmbFormat->currentText(), cases[index].Shown);
        const QStringList before = StoredRow(books[index]);
        Press("Edit");
        // The field may now read paperback over a stored Paperback, and this difference must not
        // pass for a change by the user.
        EXPECT_FALSE(CommandEnabled("Undo"));
        window->txtRoom->setText("Study");
        PressDone();
        // Saving another field leaves the format in its stored spelling: HARDCOVER is still
        // HARDCOVER in the table.
        EXPECT_EQ(StoredRow(books[index]), With(before, "Room", "text:'Study'"));
    }
}

// The starting library speaks the form's language: each sample book's format
// is one of the format field's own choices, exactly.
TEST(SampleBooks, UseTheFormsFormatChoices)
{
    // Does without the fixture, which would remove the very books this test is about. The window
    // need not be shown, as the choices are there once it is built.
    RecordingServices services;
    ScopedServices scope{services};
    TempLibrary library;
    Window1 window(library.Address());
    QStringList choices;
    for (int row = 0; row < window.cmbFormat->count(); ++row)
        choices << window.cmbFormat->itemText(row);
    // All formats come back as one text joined by commas, so a format with a comma in it would be
    // split and fail as no choice.
    const QStringList formats = library
                                    .QueryValue(QStringLiteral("SELECT group_concat(DISTINCT Format) FROM Books "
                                                               "WHERE Format IS NOT NULL"))
                                    .toString()
                                    .split(u',');
    // Splitting an empty text still gives one entry, so at least two are needed to show that
    // formats were found at all.
    ASSERT_GE(formats.size(), 2);
    for (const QString& format : formats)
        EXPECT_TRUE(choices.contains(format)) << format.toStdString();
}

TEST_F(FormFidelityTest, EmptyingANumberOrADateStoresNull)
{
    const qint64 book = library.AddBook({{"BookName", "Dated"}, {"SeriesNumber", 3}, {"BorrowDate", "2024-05-01"}});
    Open();
    SelectBook(book);
    const QStringList before = StoredRow(book);
    Press("Edit");
    window->numSeriesNumber->clear();
    // The date is emptied with the keyboard as a user would do it, which needs the focus and the
    // whole text selected.
    window->dtpBorrowDate->setFocus();
    window->dtpBorrowDate->selectAll();
    QTest::keyClick(window->dtpBorrowDate, Qt::Key_Delete);
    EXPECT_TRUE(window->dtpBorrowDate->IsEmpty());
    PressDone();
    // Both have to become NULL, not 0 or an empty text, and the other columns stay.
    EXPECT_EQ(StoredRow(book), With(With(before, "SeriesNumber", "null:NULL"), "BorrowDate", "null:NULL"));
}

TEST_F(FormFidelityTest, AnEmptyDatePickerTakesADateAndGivesItBack)
{
    const qint64 book = library.AddBook({{"BookName", "Lent"}});
    Open();
    SelectBook(book);
    const QStringList before = StoredRow(book);
    Press("Edit");
    BindKit::DateTimePicker& picker = *window->dtpReturnDate;
    picker.setFocus();
    // From an empty picker the first step up gives today's date.
    QTest::keyClick(&picker, Qt::Key_Up);
    EXPECT_EQ(picker.SelectedDate().date(), QDate::currentDate());
    EXPECT_TRUE(CommandEnabled("Undo"));
    picker.selectAll();
    QTest::keyClick(&picker, Qt::Key_Backspace);
    EXPECT_TRUE(picker.IsEmpty());
    // Empty again means equal to the stored NULL, so there is nothing left to undo.
    EXPECT_FALSE(CommandEnabled("Undo"));

    QTest::keyClick(&picker, Qt::Key_Up);
    PressDone();
    // The start of the day is what SQLDate gets here, so the text expected is that of today's date
    // without an hour chosen by the user.
    EXPECT_EQ(StoredRow(book), With(before, "ReturnDate", "text:'" + SQLDate(QDate::currentDate().startOfDay()) + "'"));
}

TEST_F(FormFidelityTest, ANewBookStoresNullForEveryFieldLeftEmpty)
{
    Open();
    Press("New");
    EXPECT_EQ(window->numSeriesNumber->text(), "");
    EXPECT_TRUE(window->dtpBorrowDate->IsEmpty());
    window->txtBookName->setText("The Hobbit");
    // A typed 0 is a value and has to be stored as one, unlike the fields left empty.
    window->numPagesHours->setText("0");
    PressDone();
    // With exactly one book the query below needs no condition to find its key.
    ASSERT_EQ(library.BookCount(), 1);
    const qint64 book = library.QueryValue("SELECT BookID FROM Books").toLongLong();
    // Starts from a row of nothing but NULL and then puts in the two fields that were filled.
    QStringList expected;
    for (const QString& column : BookColumns)
        expected << column + "=null:NULL";
    expected = With(With(expected, "BookName", "text:'The Hobbit'"), "PagesHours", "integer:0");
    EXPECT_EQ(StoredRow(book), expected);
}

TEST_F(FormFidelityTest, WithNoBookShownNothingCanBeEditedOrDeletedAndNothingShows)
{
    Open(); // an empty catalogue
    const QList<QWidget*> choices{window->cmbLanguage,  window->cmbFictionNonfiction, window->cmbFormat,
                                  window->cmbCondition, window->cmbOnlineLocation,    window->cmbGenre};
    // Run for an empty catalogue and again after a selection is cleared, as both have to leave the
    // form in the same state.
    auto expectNoBook = [&] {
        EXPECT_FALSE(CommandEnabled("Edit"));
        EXPECT_FALSE(CommandEnabled("Delete"));
        EXPECT_FALSE(window->txtBookName->isEnabled());
        for (QWidget* choice : choices) {
            EXPECT_FALSE(choice->isEnabled()) << choice->objectName().toStdString();
            // Being disabled is not enough: a text left from the last book, such as English, would
            // look like the value of a book.
            EXPECT_EQ(static_cast<QComboBox*>(choice)->currentText(), "") << choice->objectName().toStdString();
        }
        EXPECT_TRUE(window->dtpBorrowDate->IsEmpty());
    };
    expectNoBook();

    library.AddBook({{"BookName", "Emma"}, {"Language", "English"}});
    // The book was added behind the window's back, so the list learns of it through the refresh.
    // The book is then shown without being selected here.
    window->btnRefreshList->click();
    EXPECT_EQ(window->cmbLanguage->currentText(), "English");
    window->SearchResults->clearSelection();
    expectNoBook();
}

TEST_F(FormFidelityTest, CancelKeepsAnEditWhoseBookIsNotListed)
{
    const qint64 emma = EditEmmaWithANewAuthor();

    // The search leaves the edited book out of the list: one question only.
    services.AnswerDialogWith("Cancel");
    // Typing P leaves Persuasion listed and drops Emma, the book being edited.
    QTest::keyClicks(window->SearchBooks, "P");
    WaitForSearch(*window);
    // The requests add up over the whole test, so 1 here and 2 further down mean one question for
    // each step.
    EXPECT_EQ(services.DialogRequests().size(), 1u);
    EXPECT_TRUE(Editing());
    EXPECT_EQ(window->txtAuthor->text(), "Jane Austen");
    // Cancel keeps the edit but does not stop the search: the list has already been narrowed.
    EXPECT_EQ(window->SearchResults->RowCount(), 1);

    // Choosing the listed book asks again, once; Cancel still keeps the edit.
    window->SearchResults->SetSelectedRowIndex(0);
    EXPECT_EQ(services.DialogRequests().size(), 2u);
    EXPECT_TRUE(Editing());
    // The save has to reach Emma by her key, although the list shows Persuasion alone.
    PressDone();
    EXPECT_EQ(library.QueryValue("SELECT Author FROM Books WHERE BookID = ?", {emma}), "Jane Austen");
}

TEST_F(FormFidelityTest, ContinueOnASearchKeystrokeAsksOnceAndDropsTheEdit)
{
    const qint64 emma = EditEmmaWithANewAuthor();
    services.AnswerDialogWith("Continue");
    QTest::keyClicks(window->SearchBooks, "P");
    WaitForSearch(*window);
    EXPECT_EQ(services.DialogRequests().size(), 1u);
    EXPECT_FALSE(Editing());
    // With the edit dropped the form moves on to the one book the search still lists.
    EXPECT_EQ(window->txtBookName->text(), "Persuasion");
    // Continue discards the typed author and does not save it, so the column is still NULL.
    EXPECT_FALSE(library.QueryValue("SELECT Author FROM Books WHERE BookID = ?", {emma}).isValid());
}

TEST_F(FormFidelityTest, CancelKeepsANewBookWhenNoBookWasSelected)
{
    library.AddBook({{"BookName", "Emma"}});
    Open();
    // With nothing selected there is no earlier row to return to, so Cancel has to keep the new
    // book without one.
    window->SearchResults->clearSelection();
    Press("New");
    window->txtBookName->setText("Persuasion");
    services.AnswerDialogWith("Cancel");
    window->SearchResults->SetSelectedRowIndex(0);
    EXPECT_EQ(services.DialogRequests().size(), 1u);
    EXPECT_TRUE(Editing());
    EXPECT_EQ(window->txtBookName->text(), "Persuasion");
    // The new book is still complete after the question, and Done adds it beside Emma.
    PressDone();
    EXPECT_EQ(library.BookCount(), 2);
}

TEST_F(FormFidelityTest, AFailedSaveStillCountsAsUnsaved)
{
    const qint64 emma = EditEmmaWithANewAuthor();
    // The trigger aborts any update of a row in Books, which stands for a save that the database
    // refuses.
    library.Execute("CREATE TRIGGER Refuse BEFORE UPDATE ON Books BEGIN SELECT RAISE(ABORT, 'disk full'); END;");
    PressDone();
    // The one message is the refusal; the counts below build on it.
    ASSERT_EQ(services.Messages().size(), 1);

    services.AnswerDialogWith("Cancel");
    window->SearchResults->SetSelectedRowIndex(1);
    // That the question comes at all shows the failed save did not mark the edit as saved.
    EXPECT_EQ(services.DialogRequests().size(), 1u);
    EXPECT_EQ(window->txtAuthor->text(), "Jane Austen");

    // Put back as stored, the form is no change: the next save writes
    // nothing, so the refusing table no longer stands in its way.
    window->txtAuthor->clear();
    PressDone();
    // Still one message: an update sent to the table would have met the trigger and brought a
    // second.
    EXPECT_EQ(services.Messages().size(), 1);
    EXPECT_FALSE(Editing());
    EXPECT_FALSE(library.QueryValue("SELECT Author FROM Books WHERE BookID = ?", {emma}).isValid());
}

TEST_F(FormFidelityTest, ANumberFieldRefusesWhatItCannotHoldWhole)
{
    const qint64 book = library.AddBook({{"BookName", "Emma"}, {"ISBN", 42}});
    Open();
    window->activateWindow();
    // Focus and keyboard input depend on the window being active, so the test stops here if it
    // does not become so.
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    SelectBook(book);
    Press("Edit");
    BindKit::NumberField& isbn = *window->numISBN;
    isbn.setFocus();
    // The first three hold hyphens, an exponent or letters; the last has digits alone but lies
    // beyond 9223372036854775807, the largest 64-bit integer.
    for (const QString pasted : {"978-0-14-143951-8", "1e5", "three", "99999999999999999999"}) {
        SCOPED_TRACE(pasted.toStdString());
        // With everything selected a paste would replace the 42, so finding 42 afterwards means
        // the text was refused whole and not taken in part.
        isbn.selectAll();
        QApplication::clipboard()->setText(pasted);
        isbn.paste();
        EXPECT_EQ(isbn.text(), "42");
        ASSERT_FALSE(services.Messages().isEmpty());
        EXPECT_TRUE(services.Messages().last().startsWith("The value of ISBN "))
            << services.Messages().last().toStdString();
    }
    // Noted so that the next paste, exactly the largest value allowed, can be shown to bring no
    // further message.
    const qsizetype messages = services.Messages().size();
    isbn.selectAll();
    QApplication::clipboard()->setText("9223372036854775807");
    isbn.paste();
    EXPECT_EQ(services.Messages().size(), messages);

    isbn.setText("-5");
    // The front is where a minus may stand, but there is one already, so a second is refused.
    isbn.setCursorPosition(0);
    QTest::keyClick(&isbn, Qt::Key_Minus);
    EXPECT_EQ(isbn.text(), "-5");
    isbn.setText("9223372036854775807");
    PressDone();
    // Read through quote as text, digit by digit: as a floating-point number this value would be
    // rounded up by one.
    EXPECT_EQ(library.QueryValue("SELECT quote(ISBN) FROM Books WHERE BookID = ?", {book}), "9223372036854775807");
}

TEST_F(FormFidelityTest, ASaveMadeElsewhereMeanwhileIsNeverOverwrittenUnasked)
{
    const qint64 emma = library.AddBook({{"BookName", "Emma"}, {"Room", "Hall"}});
    Open();
    // Reload has to come first: it expects the author to be still NULL, and Keep Mine stores one.
    for (const QString answer : {"Reload", "Keep Mine"}) {
        SCOPED_TRACE(answer.toStdString());
        // Requests from the first pass are still counted in the second, so the test compares with
        // this number.
        const std::size_t asked = services.DialogRequests().size();
        SelectBook(emma);
        Press("Edit");
        window->txtAuthor->setText("Jane Austen");
        // Another copy of the program saves the same book meanwhile.
        library.Execute("UPDATE Books SET Room = Room || '+', Review = COALESCE(Review, '') || '+' WHERE BookID = "
                        + QString::number(emma));
        const QString roomElsewhere = library.QueryValue("SELECT Room FROM Books WHERE BookID = ?", {emma}).toString();
        services.AnswerDialogWith(answer);
        PressDone();
        ASSERT_EQ(services.DialogRequests().size(), asked + 1);
        const QString explanation = services.DialogRequests().back().Explanation;
        // Cutting off the last plus sign gives the room the form had loaded: in the first pass
        // theirs is Hall+ and yours is Hall.
        EXPECT_TRUE(explanation.contains(
            QString("Room: theirs \"%1\", yours \"%2\"").arg(roomElsewhere, roomElsewhere.chopped(1))))
            << explanation.toStdString();
        EXPECT_TRUE(explanation.contains("Review: theirs \"")) << explanation.toStdString();
        EXPECT_FALSE(Editing());
        // Holds for both answers. Even Keep Mine writes just the author, the one field changed
        // here, and leaves the room saved elsewhere.
        EXPECT_EQ(library.QueryValue("SELECT Room FROM Books WHERE BookID = ?", {emma}), roomElsewhere);
        if (answer == "Reload") {
            EXPECT_FALSE(library.QueryValue("SELECT Author FROM Books WHERE BookID = ?", {emma}).isValid());
            // After Reload the form has to show the other save, not the values it had before.
            EXPECT_EQ(window->txtRoom->text(), roomElsewhere);
            EXPECT_EQ(window->txtAuthor->text(), "");
        } else {
            EXPECT_EQ(library.QueryValue("SELECT Author FROM Books WHERE BookID = ?", {emma}), "Jane Austen");
        }
    }
    // Without a change elsewhere, Done asks nothing.
    const std::size_t asked = services.DialogRequests().size();
    // The form has to know the row as it now stands; if it still compared with the values from
    // before the conflict, this save would ask again.
    Press("Edit");
    window->txtAuthor->setText("J. Austen");
    PressDone();
    EXPECT_EQ(services.DialogRequests().size(), asked);
    EXPECT_EQ(library.QueryValue("SELECT Author FROM Books WHERE BookID = ?", {emma}), "J. Austen");
}

TEST_F(FormFidelityTest, ATableLackingColumnsIsReportedOnceAndTheRestWorks)
{
    // Has to happen before Open, since the window reports the missing columns when it starts.
    library.Execute("ALTER TABLE Books DROP COLUMN Room; ALTER TABLE Books DROP COLUMN ShelfLocation;");
    const qint64 emma = library.AddBook({{"BookName", "Emma"}});
    Open();
    // Both columns are named in one message, not in one each.
    ASSERT_EQ(services.Messages().size(), 1) << services.Messages().join('\n').toStdString();
    EXPECT_TRUE(services.Messages().first().contains("Room, ShelfLocation"))
        << services.Messages().first().toStdString();

    // No selection is needed, as the only book is already shown.
    Press("Edit");
    // A field without a column could not be saved, so it has to refuse input even during an edit.
    EXPECT_FALSE(window->txtRoom->isEnabled());
    window->txtAuthor->setText("Jane Austen");
    PressDone();
    // Neither the edit nor the save repeats the report, and the save goes through without the two
    // columns.
    EXPECT_EQ(services.Messages().size(), 1) << services.Messages().join('\n').toStdString();
    EXPECT_EQ(library.QueryValue("SELECT Author FROM Books WHERE BookID = ?", {emma}), "Jane Austen");
}
