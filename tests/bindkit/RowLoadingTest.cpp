/*
 * Drives a bound book form through the list beside it and checks what the form shows, what its
 * commands allow and what reaches the database. Selecting a row loads it read-only, Edit opens it
 * for changes, and leaving it again either discards the edit or is called off by the answer to a
 * dialog. The fixtures join recorded services, a temporary library and a window on that library,
 * so dialogs, beeps and messages can be read back afterwards. Change detection is tested per kind
 * of control: text, number, date, percentage and picture. The last tests call the picture helpers
 * directly, without a window.
 */
#include "bindkit/ImageViewer.h"
#include "bindkit/NumberField.h"
#include "bindkit/TableConnection.h"
#include "platform/db/SQLDateText.h"
#include "support/KitTestWindow.h"
#include "support/RecordingServices.h"
#include "support/TempLibrary.h"

#include <QItemSelectionModel>
#include <gtest/gtest.h>
#include <memory>

using namespace BindKit;

namespace {

// Book 1 is "Pride and Prejudice" by Jane Austen (no series, never lent),
// book 2 "Emma" (lent on 2026-10-02), book 4 "A Study in Scarlet", number 1
// of its series.
class RowLoadingTest : public ::testing::Test
{
protected:
    // Opening leaves book 1 selected, and the tests that press Edit without choosing a book first
    // depend on that.
    void SetUp() override { Window.Open(); }

    bool UndoEnabled() const { return Window.Command(QStringLiteral("Undo"))->Enabled(); }
    // Asks the library and not the form, so it tells what is stored even while the form shows an
    // unsaved text.
    QString StoredAuthor(int bookID) const
    {
        return Library.QueryValue(QStringLiteral("SELECT Author FROM Books WHERE BookID = ?"), {bookID}).toString();
    }

    // The order of these members matters: the scope needs the recorder and the window needs the
    // library's path. Destruction runs backwards, so the window goes while its services and file
    // still exist.
    RecordingServices Services;
    ScopedServices Scope{Services};
    TempLibrary Library;
    KitTestWindow Window{Library.Path()};
};

} // namespace

TEST_F(RowLoadingTest, SelectingABookFillsTheFormReadOnly)
{
    Window.SelectBook(4);
    EXPECT_EQ(Window.txtBookName->text(), QStringLiteral("A Study in Scarlet"));
    EXPECT_EQ(Window.txtAuthor->text(), QStringLiteral("Arthur Conan Doyle"));
    EXPECT_EQ(Window.numSeriesNumber->text(), QStringLiteral("1"));
    EXPECT_EQ(Window.cmbLanguage->currentText(), QStringLiteral("English"));
    EXPECT_EQ(Window.txaReview->toPlainText(), QString());
    EXPECT_EQ(Window.Connection->PrimaryKeyValue.toLongLong(), 4);

    // Two ways of blocking input are in use: text controls become read-only but stay enabled,
    // while the combo box and the date field are disabled outright.
    EXPECT_TRUE(Window.txtBookName->isReadOnly());
    EXPECT_TRUE(Window.txtBookName->isEnabled());
    EXPECT_TRUE(Window.txaReview->isReadOnly());
    EXPECT_FALSE(Window.cmbLanguage->isEnabled());
    EXPECT_FALSE(Window.dtpBorrowDate->isEnabled());
    EXPECT_TRUE(Window.Command(QStringLiteral("Edit"))->Enabled());
    EXPECT_TRUE(Window.Command(QStringLiteral("Delete"))->Enabled());
    EXPECT_FALSE(UndoEnabled());

    // Book 4 has no loan date to check, so the date field is tested with the book that was lent.
    // Comparing as SQL date text leaves the time of day out.
    Window.SelectBook(2);
    EXPECT_EQ(SQLDate(Window.dtpBorrowDate->SelectedDate()), QStringLiteral("2026-10-02"));
}

TEST_F(RowLoadingTest, TwoSelectedRowsEmptyAndDisableTheForm)
{
    Window.List->setSelectionMode(QAbstractItemView::MultiSelection);
    // One row is already selected from opening the window. The Select flag adds to that selection
    // instead of replacing it, which gives the two rows asserted next.
    Window.List->selectionModel()->select(Window.List->model()->index(1, 0),
                                          QItemSelectionModel::Select | QItemSelectionModel::Rows);
    ASSERT_EQ(Window.List->SelectedRowCount(), 2);
    EXPECT_EQ(Window.txtBookName->text(), QString());
    EXPECT_EQ(Window.numSeriesNumber->text(), QString());
    EXPECT_FALSE(Window.txtBookName->isEnabled());
    EXPECT_FALSE(Window.txaReview->isEnabled());
    // With several rows selected there is no current row, so code that calls CurrentRow must be
    // ready for null.
    EXPECT_EQ(Window.Connection->CurrentRow(), nullptr);
    for (const char* command : {"Edit", "Undo", "Delete"})
        EXPECT_FALSE(Window.Command(QString::fromLatin1(command))->Enabled()) << command;
    EXPECT_TRUE(Window.Command(QStringLiteral("New"))->Enabled());
}

TEST_F(RowLoadingTest, LeavingAnEditedBookAsksAndCancelKeepsTheEdit)
{
    Window.Press(QStringLiteral("Edit"));
    Window.txtAuthor->setText(QStringLiteral("J. Austen"));
    // The answer has to be prepared before the selection changes, because the dialog is raised and
    // answered inside SelectBook.
    Services.AnswerDialogWith(QStringLiteral("Cancel"));
    Window.SelectBook(4);

    // A fatal assertion, since front() on an empty list would be undefined.
    ASSERT_EQ(Services.DialogRequests().size(), 1u);
    const MessageDialogRequest& dialog = Services.DialogRequests().front();
    EXPECT_EQ(dialog.Title, QStringLiteral("Unsaved Changes"));
    EXPECT_EQ(dialog.Message, QStringLiteral("You have unsaved changes."));
    EXPECT_EQ(dialog.Explanation, QStringLiteral("If you continue, your changes will not be saved."));
    EXPECT_EQ(dialog.ActionCaption, QStringLiteral("Continue"));
    EXPECT_EQ(dialog.CancelCaption, QStringLiteral("Cancel"));
    EXPECT_EQ(dialog.IconKind, MessageDialogRequest::Caution);
    EXPECT_TRUE(dialog.CancelIsDefault);
    EXPECT_EQ(Services.BeepCount(), 1);

    // Cancelling moves the list back to book 1 with the edit still open. The unchanged count of
    // one request shows that moving back does not ask a second time.
    EXPECT_EQ(Window.List->SelectedRowIndex(), Window.ListRowOf(1));
    EXPECT_EQ(Window.txtAuthor->text(), QStringLiteral("J. Austen"));
    EXPECT_TRUE(Window.Connection->EditingRow());
    EXPECT_EQ(Services.DialogRequests().size(), 1u);
}

TEST_F(RowLoadingTest, LeavingAnEditedBookAndContinuingRollsTheEditBack)
{
    Window.Press(QStringLiteral("Edit"));
    Window.txtAuthor->setText(QStringLiteral("J. Austen"));
    Services.AnswerDialogWith(QStringLiteral("Continue"));
    Window.SelectBook(4);

    // Continuing drops the typed author, ends the transaction and loads the newly chosen book. The
    // command's caption is checked because the same button also stores the row during an edit.
    EXPECT_EQ(Window.txtBookName->text(), QStringLiteral("A Study in Scarlet"));
    EXPECT_FALSE(Window.Connection->EditingRow());
    EXPECT_FALSE(Window.Connection->TransactionActive());
    EXPECT_EQ(Window.Command(QStringLiteral("Edit"))->Caption(), QStringLiteral("Edit"));
    EXPECT_EQ(StoredAuthor(1), QStringLiteral("Jane Austen"));
}

TEST_F(RowLoadingTest, LeavingAnEditedBookWithoutChangesAsksNothing)
{
    Window.Press(QStringLiteral("Edit"));
    Window.SelectBook(4);
    // No question is due when nothing differs, but the edit must still be ended: a transaction
    // left open would outlast the row it belonged to.
    EXPECT_TRUE(Services.DialogRequests().empty());
    EXPECT_EQ(Window.txtBookName->text(), QStringLiteral("A Study in Scarlet"));
    EXPECT_FALSE(Window.Connection->TransactionActive());
}

TEST_F(RowLoadingTest, UndoFollowsTheTextCaseSensitively)
{
    Window.Press(QStringLiteral("Edit"));
    EXPECT_FALSE(UndoEnabled());
    // Only the case differs from the loaded name, and that already counts as a change. Typing the
    // loaded name back turns Undo off again, so the state comes from comparing values and not from
    // a mark that the field was touched.
    Window.txtAuthor->setText(QStringLiteral("jane austen"));
    EXPECT_TRUE(UndoEnabled());
    Window.txtAuthor->setText(QStringLiteral("Jane Austen"));
    EXPECT_FALSE(UndoEnabled());
}

TEST_F(RowLoadingTest, NumbersCompareByValueAndAnEmptyFieldMatchesNull)
{
    struct Case
    {
        int Book;
        const char* Typed;
        bool Changed;
    };
    // Book 4 holds 1: "01" is another text but the same number, so nothing changed, while an empty
    // field means NULL and differs from 1. Over the NULL of book 1, a lone "-" has no digits and
    // counts as empty too.
    const Case cases[] = {
        {4, "1", false},
        {4, "01", false},
        {4, "7", true},
        {4, "", true},
        // Book 1 has no series number: a typed 0 is a value, not the NULL shown.
        {1, "", false},
        {1, "-", false},
        {1, "0", true},
        {1, "3", true},
    };
    for (const Case& c : cases) {
        // Ends the edit of the previous case first. Otherwise selecting the next book with a
        // changed number would raise the unsaved changes dialog.
        Window.Connection->UndoRowChanges();
        Window.SelectBook(c.Book);
        Window.Press(QStringLiteral("Edit"));
        Window.numSeriesNumber->setText(QString::fromLatin1(c.Typed));
        EXPECT_EQ(Window.Connection->CurrentRowChanged(), c.Changed) << c.Book << " " << c.Typed;
        EXPECT_EQ(UndoEnabled(), c.Changed) << c.Book << " " << c.Typed;
    }
}

TEST_F(RowLoadingTest, NullDateJustLoadedIsNoChangeButAChangedDateIs)
{
    Window.Press(QStringLiteral("Edit"));
    // Book 1 was never lent. Whatever the date control holds for NULL must not be taken for a date
    // the user entered.
    EXPECT_FALSE(Window.Connection->CurrentRowChanged());
    Window.dtpBorrowDate->SetSelectedDate(QDateTime(QDate(2026, 1, 5), QTime(0, 0)));
    EXPECT_TRUE(UndoEnabled());

    Window.Connection->UndoRowChanges();
    Window.SelectBook(2);
    Window.Press(QStringLiteral("Edit"));
    EXPECT_FALSE(Window.Connection->CurrentRowChanged());
    // The stored date is 2 October: moving to the 3rd is a change, and going back to the 2nd
    // removes it.
    Window.dtpBorrowDate->SetSelectedDate(QDateTime(QDate(2026, 10, 3), QTime(0, 0)));
    EXPECT_TRUE(UndoEnabled());
    Window.dtpBorrowDate->SetSelectedDate(QDateTime(QDate(2026, 10, 2), QTime(0, 0)));
    EXPECT_FALSE(UndoEnabled());
}

TEST_F(RowLoadingTest, LoadingRowHandlerCanKeepTheRowOutOfTheForm)
{
    // Returning false keeps the row's values out of the controls but does not stop the move. The
    // connection is then on book 4 while the form still shows book 1, so the two can differ while
    // such a handler is set.
    Window.Connection->LoadingRow = [](RowSetPtr row) {
        return row->Column(QStringLiteral("BookID")).IntegerValue() != 4;
    };
    Window.SelectBook(4);
    EXPECT_EQ(Window.txtBookName->text(), QStringLiteral("Pride and Prejudice"));
    EXPECT_EQ(Window.Connection->CurrentRow()->Column(QStringLiteral("BookID")).IntegerValue(), 4);
    Window.SelectBook(2);
    EXPECT_EQ(Window.txtBookName->text(), QStringLiteral("Emma"));
}

TEST_F(RowLoadingTest, ColumnsThatCannotBeReadAreReportedAndTheOthersFilled)
{
    // The window is already open and bound at this point, so the new field takes part only after
    // BindAllControls runs again. Its name must be set as well, since the message quotes it.
    auto* stray = new TextField(&Window);
    stray->setObjectName(QStringLiteral("txtStray"));
    stray->Column = QStringLiteral("NoSuchColumn");
    Window.Connection->BindAllControls(&Window);
    Window.SelectBook(4);
    EXPECT_EQ(Window.txtBookName->text(), QStringLiteral("A Study in Scarlet"));
    ASSERT_EQ(Services.Messages().size(), 1);
    // Only the beginning is compared, because the rest is the text of the underlying error.
    EXPECT_TRUE(Services.Messages().first().startsWith(
        QStringLiteral("Error: The value of the control txtStray could not be set. Message: ")));
}

// A window opened on the library after a column was added to Books.
class AddedColumnTest : public ::testing::Test
{
protected:
    void Open(const char* columnDefinition, const char* value)
    {
        // The column must exist before the window is created on the file. The UPDATE has no WHERE,
        // so all books get the value: "Share REAL" and "Share = 0.25" give every row a share of
        // 0.25.
        Library.Execute(QStringLiteral("ALTER TABLE Books ADD COLUMN %1; UPDATE Books SET %2;")
                            .arg(QString::fromLatin1(columnDefinition), QString::fromLatin1(value)));
        Window = std::make_unique<KitTestWindow>(Library.Path());
    }
    // Expects a control already created as a child of the window. Name and column are set before
    // Open, which binds the controls, and on return book 4 is being edited.
    void Bind(EntryControl* control, const char* name, const char* column)
    {
        control->ControlWidget()->setObjectName(QString::fromLatin1(name));
        control->Column = QString::fromLatin1(column);
        Window->Open();
        Window->SelectBook(4);
        Window->Press(QStringLiteral("Edit"));
    }

    RecordingServices Services;
    ScopedServices Scope{Services};
    TempLibrary Library;
    // A pointer, because the window can be built only after the test has added its column.
    std::unique_ptr<KitTestWindow> Window;
};

TEST_F(AddedColumnTest, PercentageFieldShowsTheFractionTimesAHundredAndStoresTheFraction)
{
    Open("Share REAL", "Share = 0.25");
    auto* share = new NumberField(Window.get());
    // The type has to be set before Bind loads the row, since it decides how the stored fraction
    // is shown: 0.25 becomes 25.
    share->Type = NumberField::Percent;
    Bind(share, "numShare", "Share");
    EXPECT_EQ(share->text(), QStringLiteral("25"));
    EXPECT_FALSE(Window->Connection->CurrentRowChanged());
    share->setText(QStringLiteral("30"));
    EXPECT_TRUE(Window->Command(QStringLiteral("Undo"))->Enabled());
    // During an edit the same command stores the row, so the typed 30 is written as 0.3.
    Window->Press(QStringLiteral("Edit"));
    EXPECT_DOUBLE_EQ(Library.QueryValue(QStringLiteral("SELECT Share FROM Books WHERE BookID = 4")).toDouble(), 0.3);
}

TEST_F(AddedColumnTest, PictureStoredAndLoadedCountsAsUnchanged)
{
    Open("Cover BLOB", "Cover = NULL");
    auto* cover = new ImageViewer(Window.get());
    // The viewer's size decides the scaled picture checked below: 40 by 20 is enlarged to 90 by
    // 45, which keeps the ratio of 2 to 1.
    cover->resize(100, 100);
    Bind(cover, "imgCover", "Cover");
    EXPECT_FALSE(Window->Connection->CurrentRowChanged()); // no picture over NULL

    QImage picture(40, 20, QImage::Format_ARGB32);
    picture.fill(QColor(10, 120, 200));
    cover->CurrentImage = picture;
    EXPECT_TRUE(Window->Connection->CurrentRowChanged());
    Window->Press(QStringLiteral("Edit"));

    // Going to another book and back forces the picture to be read from the database again.
    Window->SelectBook(1);
    Window->SelectBook(4);
    // CurrentImage keeps the picture at its own size and Image() gives the scaled one. Comparing
    // or storing the scaled one would make an untouched row look changed.
    EXPECT_EQ(cover->CurrentImage.size(), QSize(40, 20));
    EXPECT_EQ(cover->Image().size(), QSize(90, 45));
    Window->Press(QStringLiteral("Edit"));
    EXPECT_FALSE(Window->Connection->CurrentRowChanged());
}

TEST(Pictures, IdenticalWithinFiftyPerChannel)
{
    QImage base(4, 3, QImage::Format_ARGB32);
    base.fill(QColor(100, 100, 100, 200));
    QImage near = base;
    // Red, green and alpha each move by exactly 50, which still passes. In the other picture one
    // green value moves by 51 and fails the whole comparison. That pixel is the last one of the
    // last row, so a loop that stops short would miss it.
    near.setPixelColor(2, 1, QColor(150, 50, 100, 250));
    QImage far = base;
    far.setPixelColor(3, 2, QColor(100, 151, 100, 200));
    EXPECT_TRUE(TableConnection::ArePicturesIdentical(base, near));
    EXPECT_FALSE(TableConnection::ArePicturesIdentical(base, far));
    EXPECT_FALSE(TableConnection::ArePicturesIdentical(base, base.scaled(4, 4)));
    EXPECT_FALSE(TableConnection::ArePicturesIdentical(base, QImage()));
}

TEST(Pictures, ScaledToFitKeepingProportions)
{
    const QImage picture(100, 50, QImage::Format_ARGB32);
    // At a width of 45 the height would be 22.5, and 22 is expected. The second call shows that
    // small pictures are enlarged as well.
    EXPECT_EQ(TableConnection::ScaleImageTo(picture, 45, 45).size(), QSize(45, 22));
    EXPECT_EQ(TableConnection::ScaleImageTo(picture, 400, 400).size(), QSize(400, 200));
}
