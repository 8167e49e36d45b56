/*
 * Presses the commands of a window over a temporary library of sample books and checks what
 * follows in the form, the list, the command buttons and the stored rows. The tests start with
 * book 1 shown, move between the states that CurrentState derives from the connection, and read
 * the database through Library, on another connection than the window's. The services play the
 * user: an answer has to be given before the press that opens its dialog, and a dialog without one
 * ends as cancelled. Edit and Done are one command, so a second press of Edit saves.
 */
#include "bindkit/TableConnection.h"
#include "platform/db/SQLDateText.h"
#include "support/KitTestWindow.h"
#include "support/RecordingServices.h"
#include "support/TempLibrary.h"

#include <QDate>
#include <gtest/gtest.h>

using namespace BindKit;

namespace {

// The editing lifecycle through the editing button, on the sample books:
// book 1 "Pride and Prejudice" (Jane Austen) is shown first.
class EditingTest : public ::testing::Test
{
protected:
    void SetUp() override { Window.Open(); }

    bool Enabled(const char* command) const { return Window.Command(QString::fromLatin1(command))->Enabled(); }
    // The command keeps the name "Edit" in both roles, so the caption is what tells whether the
    // next press starts an edit or ends it.
    QString EditCaption() const { return Window.Command(QStringLiteral("Edit"))->Caption(); }
    // The column name goes into the SQL text because a column cannot be a bound parameter; the key
    // is bound. The tests take an invalid result to mean a NULL column or, when asking for BookID,
    // a book that is gone.
    QVariant Stored(const char* column, qint64 bookID) const
    {
        return Library.QueryValue(
            QStringLiteral("SELECT %1 FROM Books WHERE BookID = ?").arg(QString::fromLatin1(column)), {bookID});
    }
    // Finds the row by the book's key, since saving or deleting may move rows. Column 0 holds the
    // title and column 1 the author.
    QString ListCell(qint64 bookID, int column) const
    {
        return Window.List->CellTextAt(Window.ListRowOf(bookID), column);
    }
    enum class State { NoRow, ShowingRow, EditingRow, EnteringRow };
    // Derives one state from three answers of the connection: whether a new row is being entered,
    // whether a row is being edited and whether there is a current row. Combinations that do not
    // belong together give State(-1), which equals no enumerator, so a comparison with an expected
    // state fails.
    State CurrentState() const
    {
        const TableConnection& c = *Window.Connection;
        // Between the user's actions no transaction is ever open, editing
        // included.
        if (c.TransactionActive())
            return State(-1);
        // A new row has no stored counterpart, so entering one must report editing and no current
        // row. Editing with a current row still present would give State(-1) here.
        if (c.NewRowProperty())
            return c.EditingRow() && !c.CurrentRow() ? State::EnteringRow : State(-1);
        // Without a current row and without a new one there is nothing to edit, so editing here is
        // a contradiction too.
        if (!c.CurrentRow())
            return c.EditingRow() ? State(-1) : State::NoRow;
        return c.EditingRow() ? State::EditingRow : State::ShowingRow;
    }

    // The members are built in this order and destroyed in reverse: the window goes first, while
    // the library and the services it was opened with still exist.
    RecordingServices Services;
    ScopedServices Scope{Services};
    TempLibrary Library;
    KitTestWindow Window{Library.Path()};
};

} // namespace

TEST_F(EditingTest, EditThenDoneUpdatesTheRowAndItsListRow)
{
    // The first press starts the edit and unlocks the fields; the press after the change to the
    // author is Done.
    Window.Press(QStringLiteral("Edit"));
    EXPECT_EQ(CurrentState(), State::EditingRow);
    EXPECT_EQ(EditCaption(), QStringLiteral("Done"));
    EXPECT_FALSE(Window.txtAuthor->isReadOnly());
    EXPECT_TRUE(Window.cmbLanguage->isEnabled());

    Window.txtAuthor->setText(QStringLiteral("J. Austen"));
    EXPECT_TRUE(Enabled("Undo"));
    Window.Press(QStringLiteral("Edit"));

    EXPECT_EQ(CurrentState(), State::ShowingRow);
    EXPECT_EQ(Stored("Author", 1), QStringLiteral("J. Austen"));
    EXPECT_EQ(ListCell(1, 1), QStringLiteral("J. Austen"));
    // Saving must leave the selection on the edited book, wherever its list row is afterwards.
    EXPECT_EQ(Window.List->SelectedRowIndex(), Window.ListRowOf(1));
    EXPECT_EQ(EditCaption(), QStringLiteral("Edit"));
    EXPECT_FALSE(Enabled("Undo"));
    EXPECT_TRUE(Enabled("New"));
    EXPECT_TRUE(Window.txtAuthor->isReadOnly());
    EXPECT_FALSE(Window.cmbLanguage->isEnabled());
    // Columns without a change keep their values; a NULL series number was
    // written back as the field's 0.
    EXPECT_EQ(Stored("Publisher", 1), QStringLiteral("Penguin Classics"));
    EXPECT_EQ(Stored("SeriesNumber", 1).toInt(), 0);
    // Only the edited book is written.
    EXPECT_EQ(Stored("Author", 2), QStringLiteral("Jane Austen"));
    // Counts over the whole table, so an update that reached a book other than 1 and 2 would show
    // as well.
    EXPECT_EQ(Library.QueryValue(QStringLiteral("SELECT COUNT(*) FROM Books WHERE Author = 'J. Austen'")).toInt(), 1);
}

TEST_F(EditingTest, EditThenUndoShowsTheStoredRowAndWritesNothing)
{
    Window.Press(QStringLiteral("Edit"));
    Window.txtAuthor->setText(QStringLiteral("J. Austen"));
    // Undo ends the edit without asking, although the author was changed. The form goes back to
    // the stored author and the button to its Edit caption.
    Window.Press(QStringLiteral("Undo"));
    EXPECT_EQ(CurrentState(), State::ShowingRow);
    EXPECT_EQ(Window.txtAuthor->text(), QStringLiteral("Jane Austen"));
    EXPECT_EQ(Stored("Author", 1), QStringLiteral("Jane Austen"));
    EXPECT_EQ(EditCaption(), QStringLiteral("Edit"));
    EXPECT_FALSE(Enabled("Undo"));
}

TEST_F(EditingTest, NewThenUndoEmptiesTheFormAndClearsTheSelection)
{
    Window.Press(QStringLiteral("New"));
    EXPECT_EQ(CurrentState(), State::EnteringRow);
    EXPECT_EQ(Window.txtBookName->text(), QString());
    // The number field is compared as text: a new book starts with it empty, not with 0. That is
    // what lets an untouched number be stored as NULL.
    EXPECT_EQ(Window.numSeriesNumber->text(), QString());
    EXPECT_TRUE(Window.dtpBorrowDate->IsEmpty());
    EXPECT_EQ(EditCaption(), QStringLiteral("Done"));
    EXPECT_FALSE(Enabled("New"));
    EXPECT_FALSE(Enabled("Delete"));
    EXPECT_TRUE(Enabled("Undo"));
    // The list still marks row 0, the book shown before New, while the form is already empty.
    EXPECT_EQ(Window.List->SelectedRowIndex(), 0);

    // Undo of a new book does not return to the book shown before. It ends with no row, so the
    // selection is cleared to -1 and the title field is disabled.
    Window.Press(QStringLiteral("Undo"));
    EXPECT_EQ(CurrentState(), State::NoRow);
    EXPECT_EQ(Window.List->SelectedRowIndex(), -1);
    EXPECT_FALSE(Window.txtBookName->isEnabled());
    EXPECT_TRUE(Enabled("New"));
    EXPECT_EQ(EditCaption(), QStringLiteral("Edit"));
    // The sample library holds 12 books, and the abandoned entry must not have added a thirteenth.
    EXPECT_EQ(Library.BookCount(), 12);
}

TEST_F(EditingTest, NewWithoutItsMandatoryTitleIsNotSaved)
{
    Window.Press(QStringLiteral("New"));
    // Done with an empty title: the save is refused with a beep and a message, and the entry stays
    // open so that the user can fill in the title.
    Window.Press(QStringLiteral("Edit"));
    EXPECT_EQ(Services.BeepCount(), 1);
    // The message names the field by its object name, as no display name has been set yet.
    EXPECT_EQ(Services.Messages(), QStringList{QStringLiteral("To continue txtBookName must have a value.")});
    EXPECT_EQ(CurrentState(), State::EnteringRow);
    EXPECT_FALSE(Window.txtAuthor->isReadOnly());
    EXPECT_EQ(Library.BookCount(), 12);

    // Clears the recorded beep and message, so that the counts below belong to the second attempt
    // alone.
    Services.Clear();
    Window.txtBookName->DisplayName = QStringLiteral("Title");
    // The handler's answer replaces the message. An empty text for a missing mandatory value means
    // that no message is shown, while the beep still sounds; another kind of error would show "?"
    // and fail the check for no messages.
    Window.Connection->Error = [](int kind) {
        return kind == TableConnection::MandatoryValueMissing ? QString() : QStringLiteral("?");
    };
    Window.Press(QStringLiteral("Edit"));
    EXPECT_EQ(Services.BeepCount(), 1);
    EXPECT_TRUE(Services.Messages().isEmpty());
}

TEST_F(EditingTest, NewThenDoneWritesTheFilledColumnsAndShowsTheNewBookSelected)
{
    Window.Press(QStringLiteral("New"));
    Window.txtBookName->setText(QStringLiteral("The Hobbit"));
    Window.Press(QStringLiteral("Edit"));

    ASSERT_EQ(Library.BookCount(), 13);
    // The new book has the highest key, so MAX(BookID) finds it without asking the window, whose
    // own idea of the key is checked against it further down.
    const qint64 id = Library.QueryValue(QStringLiteral("SELECT MAX(BookID) FROM Books")).toLongLong();
    EXPECT_EQ(Stored("BookName", id), QStringLiteral("The Hobbit"));
    // Fields left empty stay NULL, whatever their kind.
    for (const char* column :
         {"Author", "SeriesNumber", "PersonalRating", "Language", "BorrowDate", "Review", "Publisher"})
        EXPECT_FALSE(Stored(column, id).isValid()) << column;

    EXPECT_EQ(CurrentState(), State::ShowingRow);
    // The connection must have taken over the key the insert produced; the edit that follows
    // relies on it to reach the right row.
    EXPECT_EQ(Window.Connection->PrimaryKeyValue.toLongLong(), id);
    EXPECT_EQ(Window.List->SelectedRowIndex(), Window.ListRowOf(id));
    EXPECT_EQ(ListCell(id, 0), QStringLiteral("The Hobbit"));
    EXPECT_EQ(Window.txtBookName->text(), QStringLiteral("The Hobbit"));
    EXPECT_EQ(EditCaption(), QStringLiteral("Edit"));
    EXPECT_TRUE(Enabled("New"));
    EXPECT_TRUE(Enabled("Delete"));

    // Edit and Done act on the new book, not on the one shown before.
    Window.Press(QStringLiteral("Edit"));
    // Had the connection kept the earlier key, this author would land on book 1, which the check
    // of its author would reveal.
    Window.txtAuthor->setText(QStringLiteral("J. R. R. Tolkien"));
    Window.Press(QStringLiteral("Edit"));
    EXPECT_EQ(Stored("Author", id), QStringLiteral("J. R. R. Tolkien"));
    EXPECT_EQ(Stored("Author", 1), QStringLiteral("Jane Austen"));
    EXPECT_EQ(ListCell(id, 1), QStringLiteral("J. R. R. Tolkien"));
}

TEST_F(EditingTest, DeleteAsksAndCancelKeepsTheBook)
{
    // No answer was given beforehand, so the dialog ends as cancelled and the book stays.
    Window.Press(QStringLiteral("Delete"));
    // Asserted rather than expected, because front() on an empty list is undefined.
    ASSERT_EQ(Services.DialogRequests().size(), 1u);
    const MessageDialogRequest& dialog = Services.DialogRequests().front();
    EXPECT_EQ(dialog.Title, QStringLiteral("Delete Record"));
    EXPECT_EQ(dialog.Message, QStringLiteral("Are you sure you want to delete this record?"));
    EXPECT_EQ(dialog.Explanation, QStringLiteral("This action cannot be undone."));
    EXPECT_EQ(dialog.ActionCaption, QStringLiteral("Delete"));
    EXPECT_EQ(dialog.CancelCaption, QStringLiteral("Cancel"));
    // The delete cannot be undone, so the default choice has to be the harmless one.
    EXPECT_TRUE(dialog.CancelIsDefault);
    EXPECT_EQ(Services.BeepCount(), 1);
    EXPECT_EQ(Library.BookCount(), 12);
    EXPECT_EQ(CurrentState(), State::ShowingRow);
}

// The book listed next takes the deleted one's place in the form.
TEST_F(EditingTest, DeleteConfirmedRemovesTheBookAndItsListRowAndShowsTheNext)
{
    Window.SelectBook(4);
    // The row number and the next book's key are read before the delete, because the rows below
    // move up by one. If book 4 stands in row 3, the key from row 4 must afterwards be the one
    // shown, selected in row 3. Book 4 must not be the last in the list for this to work.
    const int listed = Window.ListRowOf(4);
    const QVariant next = Window.List->RowTagAt(listed + 1);
    Services.AnswerDialogWith(QStringLiteral("Delete"));
    Window.Press(QStringLiteral("Delete"));
    EXPECT_FALSE(Stored("BookID", 4).isValid());
    EXPECT_EQ(Library.BookCount(), 11);
    EXPECT_EQ(Window.ListRowOf(4), -1);
    EXPECT_EQ(Window.List->RowCount(), 11);
    EXPECT_EQ(CurrentState(), State::ShowingRow);
    EXPECT_EQ(Window.List->SelectedRowIndex(), listed);
    // The form, the selection and the connection's key must agree on the same book, or the next
    // Edit or Delete would act on another one than the user sees.
    EXPECT_EQ(Window.Connection->PrimaryKeyValue, next);
    EXPECT_EQ(Window.txtBookName->text(), Stored("BookName", next.toLongLong()).toString());
    EXPECT_TRUE(Enabled("Delete"));
}

TEST_F(EditingTest, DeleteWhileEnteringANewBookDropsItOnly)
{
    Window.Press(QStringLiteral("New"));
    Services.AnswerDialogWith(QStringLiteral("Delete"));
    // The Delete command is disabled while a new book is entered, so the method is called
    // directly. Confirming it discards the entry, and the 12 stored books stay.
    Window.Connection->ConfirmDeleteRow(nullptr);
    EXPECT_EQ(CurrentState(), State::NoRow);
    EXPECT_EQ(Library.BookCount(), 12);
    EXPECT_TRUE(Enabled("New"));
}

TEST_F(EditingTest, NewWhileEditingAsksThenEndsTheEditBeforeInserting)
{
    Window.Press(QStringLiteral("Edit"));
    Window.txtAuthor->setText(QStringLiteral("J. Austen"));
    // Starting a new book would lose the changed author, so the user is asked first. Without an
    // answer the dialog is cancelled and the edit goes on with its text.
    Window.Press(QStringLiteral("New"));
    EXPECT_EQ(Services.DialogRequests().size(), 1u);
    EXPECT_EQ(CurrentState(), State::EditingRow); // cancelled
    EXPECT_EQ(Window.txtAuthor->text(), QStringLiteral("J. Austen"));

    // Continuing gives up the changes to book 1 and opens an empty entry.
    Services.AnswerDialogWith(QStringLiteral("Continue"));
    Window.Press(QStringLiteral("New"));
    EXPECT_EQ(CurrentState(), State::EnteringRow);
    EXPECT_FALSE(Window.Connection->TransactionActive());
    // Saving the new book checks that the abandoned edit left nothing behind: 13 books are stored,
    // no message appears and book 1 still has its old author.
    Window.txtBookName->setText(QStringLiteral("Persuasion"));
    Window.Press(QStringLiteral("Edit"));
    EXPECT_TRUE(Services.Messages().isEmpty()) << Services.Messages().join(u'\n').toStdString();
    EXPECT_EQ(Library.BookCount(), 13);
    EXPECT_EQ(Stored("Author", 1), QStringLiteral("Jane Austen"));
}

TEST_F(EditingTest, DeleteWhileEditingAsksAboutTheChangesFirst)
{
    Window.Press(QStringLiteral("Edit"));
    Window.txtAuthor->setText(QStringLiteral("J. Austen"));
    // With unsaved changes, Delete leads to two dialogs in turn, the first about the changes and
    // the second about the delete. Here the first is cancelled, so the second does not come up.
    Window.Press(QStringLiteral("Delete"));
    ASSERT_EQ(Services.DialogRequests().size(), 1u);
    EXPECT_EQ(Services.DialogRequests()[0].Title, QStringLiteral("Unsaved Changes"));
    EXPECT_EQ(CurrentState(), State::EditingRow);

    // Only the delete drops the changes: cancelling it keeps the edit.
    Services.AnswerDialogWith(QStringLiteral("Continue"));
    // The one answer is used up by the first dialog, and the second is cancelled for want of
    // another. The requests add up: 1 from the earlier press and 2 from this one make 3, so index
    // 2 is the delete question.
    Window.Press(QStringLiteral("Delete"));
    ASSERT_EQ(Services.DialogRequests().size(), 3u);
    EXPECT_EQ(Services.DialogRequests()[2].Title, QStringLiteral("Delete Record"));
    EXPECT_EQ(CurrentState(), State::EditingRow);
    EXPECT_EQ(Window.txtAuthor->text(), QStringLiteral("J. Austen"));
    EXPECT_EQ(Library.BookCount(), 12);

    // The two answers are given in the order in which the dialogs ask for them. Both dialogs come
    // up again, which makes 5 requests.
    Services.AnswerDialogWith(QStringLiteral("Continue"));
    Services.AnswerDialogWith(QStringLiteral("Delete"));
    Window.Press(QStringLiteral("Delete"));
    EXPECT_EQ(Services.DialogRequests().size(), 5u);
    EXPECT_FALSE(Stored("BookID", 1).isValid());
    EXPECT_EQ(CurrentState(), State::ShowingRow) << "the next book is shown";
    // Nothing waits in a transaction: another connection sees the delete.
    EXPECT_FALSE(Window.Connection->TransactionActive());
    EXPECT_EQ(Library.BookCount(), 11);
}

TEST_F(EditingTest, EditWithNoRowShownDoesNothing)
{
    // Clearing the selection empties the form. The state is asserted, as the rest would prove
    // nothing with a book still shown.
    Window.List->SetSelectedRowIndex(-1);
    ASSERT_EQ(CurrentState(), State::NoRow);
    // Called directly rather than through the button. With no row it must return quietly, without
    // a message and without entering a state that has nothing to edit.
    Window.Connection->EditRow();
    EXPECT_EQ(CurrentState(), State::NoRow);
    EXPECT_TRUE(Services.Messages().isEmpty());
}

TEST_F(EditingTest, CancellingTheDialogKeepsANewBookBeingEntered)
{
    Window.Press(QStringLiteral("New"));
    Window.txtBookName->setText(QStringLiteral("Persuasion"));
    // Selecting another book would lose the entry, so the user is asked. Cancelling has to undo
    // the selection too: it returns to book 1, which was selected when New was pressed.
    Window.SelectBook(4);
    EXPECT_EQ(Services.DialogRequests().size(), 1u);
    EXPECT_EQ(CurrentState(), State::EnteringRow);
    EXPECT_EQ(Window.txtBookName->text(), QStringLiteral("Persuasion"));
    EXPECT_EQ(Window.List->SelectedRowIndex(), Window.ListRowOf(1));

    // The entry is still whole after the cancelled dialog, so Done stores it as the thirteenth
    // book.
    Window.Press(QStringLiteral("Edit"));
    EXPECT_EQ(Library.BookCount(), 13);
}

TEST_F(EditingTest, ContinuingAwayFromANewBookShowsTheOtherBook)
{
    Window.Press(QStringLiteral("New"));
    // Given before the selection changes, because the dialog opens during SelectBook. Continuing
    // drops the entry and loads book 4 as an ordinary shown row.
    Services.AnswerDialogWith(QStringLiteral("Continue"));
    Window.SelectBook(4);
    EXPECT_EQ(CurrentState(), State::ShowingRow);
    EXPECT_EQ(Window.txtBookName->text(), QStringLiteral("A Study in Scarlet"));
    EXPECT_TRUE(Enabled("New"));
    EXPECT_EQ(EditCaption(), QStringLiteral("Edit"));
}

TEST_F(EditingTest, SavingRowRefusedRollsTheEditBack)
{
    int asked = 0;
    // A false from SavingRow stops the save. For a stored book the handler gets the row, and the
    // refusal ends the edit: the form shows the stored author again. A new book is treated
    // differently, see SavingRowRefusedKeepsANewBookForCorrection.
    Window.Connection->SavingRow = [&](RowSetPtr row) {
        ++asked;
        EXPECT_NE(row, nullptr);
        return false;
    };
    Window.Press(QStringLiteral("Edit"));
    Window.txtAuthor->setText(QStringLiteral("J. Austen"));
    Window.Press(QStringLiteral("Edit"));
    // One Done must ask once, even though it is refused.
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(CurrentState(), State::ShowingRow);
    EXPECT_EQ(Window.txtAuthor->text(), QStringLiteral("Jane Austen"));
    EXPECT_EQ(Stored("Author", 1), QStringLiteral("Jane Austen"));
    EXPECT_EQ(EditCaption(), QStringLiteral("Edit"));
}

// The window may look at what is about to be saved: the row holds the form's
// values, those the user left alone as stored.
TEST_F(EditingTest, SavingRowSeesTheFormsValuesInTheRow)
{
    QString author;
    QString publisher;
    // The handler runs during the second press of Edit and copies the texts out, so they can be
    // compared after the save is over.
    Window.Connection->SavingRow = [&](RowSetPtr row) {
        author = row->Column(QStringLiteral("Author")).StringValue();
        publisher = row->Column(QStringLiteral("Publisher")).StringValue();
        return true;
    };
    Window.Press(QStringLiteral("Edit"));
    Window.txtAuthor->setText(QStringLiteral("J. Austen"));
    Window.Press(QStringLiteral("Edit"));
    EXPECT_EQ(author, QStringLiteral("J. Austen"));
    EXPECT_EQ(publisher, QStringLiteral("Penguin Classics"));
    EXPECT_EQ(Stored("Author", 1), QStringLiteral("J. Austen"));
}

TEST_F(EditingTest, SavingRowRefusedKeepsANewBookForCorrection)
{
    // Returns false exactly when the row is null, which is how a new book is announced. If a row
    // were passed, the save would go through and the count would be 13 instead of 12.
    Window.Connection->SavingRow = [](RowSetPtr row) { return row != nullptr; };
    Window.Press(QStringLiteral("New"));
    Window.txtBookName->setText(QStringLiteral("Persuasion"));
    Window.Press(QStringLiteral("Edit"));
    // Unlike a refused edit, a refused new book stays open: it is stored nowhere, so dropping it
    // would lose what the user typed.
    EXPECT_EQ(CurrentState(), State::EnteringRow);
    EXPECT_FALSE(Window.txtBookName->isReadOnly());
    EXPECT_EQ(Library.BookCount(), 12);
}

TEST_F(EditingTest, BookMissingFromTheListLeavesOtherListRowsAlone)
{
    Window.SelectBook(4);
    const int listRow = Window.ListRowOf(4);
    // Remembered to show that a book not found in the list does not lead to a write into row 0.
    const QString firstRowAuthor = Window.List->CellTextAt(0, 1);
    // The list no longer carries the book's key.
    Window.List->SetRowTagAt(listRow, QVariant(qlonglong(999)));

    Window.Press(QStringLiteral("Edit"));
    Window.txtAuthor->setText(QStringLiteral("A. C. Doyle"));
    Window.Press(QStringLiteral("Edit"));
    // The save goes by the connection's key and not by the list's tag, so it reaches book 4
    // although its list row now carries 999.
    EXPECT_EQ(Stored("Author", 4), QStringLiteral("A. C. Doyle"));
    EXPECT_EQ(Window.List->CellTextAt(0, 1), firstRowAuthor);

    Services.AnswerDialogWith(QStringLiteral("Delete"));
    Window.Press(QStringLiteral("Delete"));
    EXPECT_FALSE(Stored("BookID", 4).isValid());
    // The book is gone from the table, but no list row carries its key, so the list keeps its 12
    // rows. Removing one by position would have taken the wrong book away.
    EXPECT_EQ(Window.List->RowCount(), 12);
    EXPECT_EQ(Window.List->CellTextAt(0, 0), QStringLiteral("Pride and Prejudice"));
}

TEST_F(EditingTest, FailedUpdateKeepsTheEditForAnotherTry)
{
    Window.Press(QStringLiteral("Edit"));
    Window.txtBookName->setText(QStringLiteral("Pride & Prejudice"));
    // The table now refuses every update.
    Library.Execute(
        QStringLiteral("CREATE TRIGGER NoTitles BEFORE UPDATE ON Books BEGIN SELECT RAISE(ABORT, 'refused'); END;"));
    // Done runs into the trigger. The error is shown, and the edit stays open with its fields
    // unlocked.
    Window.Press(QStringLiteral("Edit"));
    ASSERT_EQ(Services.Messages().size(), 1);
    EXPECT_TRUE(Services.Messages().first().startsWith(QStringLiteral("Error: ")));
    EXPECT_EQ(CurrentState(), State::EditingRow);
    EXPECT_FALSE(Window.txtBookName->isReadOnly());

    // Undo still works after a failed save and brings back the stored title.
    Window.Press(QStringLiteral("Undo"));
    EXPECT_EQ(CurrentState(), State::ShowingRow);
    EXPECT_EQ(Window.txtBookName->text(), QStringLiteral("Pride and Prejudice"));
}

TEST_F(EditingTest, FailedInsertEndsItsTransactionAndKeepsTheNewBookForAnotherTry)
{
    Library.Execute(
        QStringLiteral("CREATE TRIGGER NoNewBooks BEFORE INSERT ON Books BEGIN SELECT RAISE(ABORT, 'refused'); END;"));
    Window.Press(QStringLiteral("New"));
    Window.txtBookName->setText(QStringLiteral("Persuasion"));
    Window.Press(QStringLiteral("Edit"));
    ASSERT_EQ(Services.Messages().size(), 1);
    // The text raised by the trigger reaches the user behind the prefix "Error: ".
    EXPECT_EQ(Services.Messages().first(), QStringLiteral("Error: refused"));
    EXPECT_EQ(CurrentState(), State::EnteringRow);
    // A transaction left open by the failed insert would keep the file locked and get in the way
    // of the next attempt.
    EXPECT_FALSE(Window.Connection->TransactionActive());
    EXPECT_TRUE(Window.txtBookName->isEnabled());
    EXPECT_FALSE(Window.txtBookName->isReadOnly());
    EXPECT_EQ(Window.txtBookName->text(), QStringLiteral("Persuasion"));
    EXPECT_EQ(EditCaption(), QStringLiteral("Done"));
    // Nothing of the insert holds the file: another connection can lock it
    // for itself at once.
    EXPECT_NO_THROW(
        Library.Execute(QStringLiteral("PRAGMA busy_timeout = 0; BEGIN EXCLUSIVE; DROP TRIGGER NoNewBooks; COMMIT;")));

    // The trigger was dropped just now, so the same entry is saved without being typed again. The
    // message count stays at 1, the one from the first attempt.
    Window.Press(QStringLiteral("Edit"));
    EXPECT_EQ(Services.Messages().size(), 1);
    EXPECT_EQ(CurrentState(), State::ShowingRow);
    EXPECT_EQ(Library.BookCount(), 13);
}
