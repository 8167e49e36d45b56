/*
 * Checks what a form does when the book it shows is changed or deleted through a second connection
 * to the same SQLite file. The fixture opens the window on Persuasion; a test then alters the row
 * with plain SQL, often during an edit, and presses a button, giving the answer to an expected
 * question beforehand. The two Expect helpers describe the end states: the values stored again as
 * a row, or kept in the form as a new, unsaved book. The Persuasion member holds the key for the
 * SQL and the selection, so a test that goes on after the row was stored anew must refresh it.
 */
#include "bindkit/TableConnection.h"
#include "support/KitTestWindow.h"
#include "support/RecordingServices.h"
#include "support/TempLibrary.h"

#include <gtest/gtest.h>

using namespace BindKit;

namespace {

// At 69 characters this is longer than the dialog quotes, so the first test sees it cut to 39
// characters and an ellipsis.
const QString LongReview = "Anne Elliot and Captain Wentworth, eight years after she refused him.";

// The kit's window on the sample books and Persuasion, while another connection to
// the same library file (the TempLibrary's own) changes or deletes Persuasion.
class ElsewhereTest : public ::testing::Test
{
protected:
    ElsewhereTest()
    {
        // Author and SeriesNumber stay NULL.
        Persuasion = Library.AddBook({{"BookName", "Persuasion"},
                                      {"PersonalRating", 4},
                                      {"Language", "French"},
                                      {"BorrowDate", "2024-05-01"},
                                      {"Review", "Fine."}});
        Window.Open();
        Window.SelectBook(Persuasion);
    }

    // Begins an edit and leaves it unsaved. The same command reads Done while editing, so the next
    // Press("Edit") in a test ends the edit and tries to save.
    void EditAuthor()
    {
        Window.Press("Edit");
        Window.txtAuthor->setText("Jane Austen");
    }
    void DeleteElsewhere() const { Library.Execute("DELETE FROM Books WHERE BookID = " + QString::number(Persuasion)); }

    // Every bound column of a book as SQL literals, as another connection
    // reads them: NULL, '' and 0 stay apart.
    QString StoredBook(const QString& where) const
    {
        // quote() turns NULL into the text NULL; without it one empty column would make the whole
        // result NULL, since || gives NULL for a NULL operand.
        return Library
            .QueryValue("SELECT quote(BookName) || ' ' || quote(Author) || ' ' || quote(SeriesNumber) || ' ' "
                        "|| quote(PersonalRating) || ' ' || quote(Language) || ' ' || quote(BorrowDate) || ' ' "
                        "|| quote(Review) FROM Books WHERE "
                        + where)
            .toString();
    }
    // Takes the author as an SQL literal: 'Jane Austen' with its single quotes, or a bare NULL.
    // The other columns are those the constructor stored, in the order StoredBook reads them.
    static QString StoredAs(const QString& author)
    {
        return "'Persuasion' " + author + " NULL 4 'French' '2024-05-01' 'Fine.'";
    }

    // Persuasion is stored once more, under a key of its own, and shown selected.
    void ExpectStoredAsNewBook(const QString& author)
    {
        // A failed ASSERT leaves only this helper, not the calling test. The row is found by name
        // because its key need no longer be the one in Persuasion.
        ASSERT_EQ(Library.QueryValue("SELECT count(*) FROM Books WHERE BookName = 'Persuasion'").toInt(), 1);
        EXPECT_EQ(StoredBook("BookName = 'Persuasion'"), StoredAs(author));
        const qint64 stored = Library.QueryValue("SELECT BookID FROM Books WHERE BookName = 'Persuasion'").toLongLong();
        EXPECT_FALSE(Window.Connection->EditingRow());
        ASSERT_NE(Window.Connection->CurrentRow(), nullptr);
        EXPECT_EQ(Window.Connection->PrimaryKeyValue.toLongLong(), stored);
        EXPECT_EQ(Window.List->SelectedRowIndex(), Window.ListRowOf(stored));
        EXPECT_EQ(Window.List->RowCount(), 13);
        EXPECT_EQ(Window.List->CellTextAt(Window.ListRowOf(stored), 0), "Persuasion");
        // A message left from an earlier step would fail here, so a test that expects one has to
        // clear Services first.
        EXPECT_TRUE(Services.Messages().isEmpty()) << Services.Messages().join('\n').toStdString();
    }

    // The values are in the form, entered as a new book; the deleted book is
    // neither stored nor listed.
    void ExpectEnteredAsNewBook(const QString& author)
    {
        EXPECT_TRUE(Window.Connection->EditingRow());
        EXPECT_NE(Window.Connection->NewRowProperty(), nullptr);
        EXPECT_FALSE(Window.Connection->TransactionActive());
        EXPECT_EQ(Window.txtBookName->text(), "Persuasion");
        // The author as the form shows it: a NULL author is an empty string here, where StoredAs
        // wants NULL.
        EXPECT_EQ(Window.txtAuthor->text(), author);
        EXPECT_EQ(Window.numPersonalRating->text(), "4");
        EXPECT_EQ(Window.txaReview->toPlainText(), "Fine.");
        EXPECT_FALSE(Window.txtAuthor->isReadOnly());
        EXPECT_TRUE(Window.cmbLanguage->isEnabled());
        EXPECT_EQ(Window.Command("Edit")->Caption(), "Done");
        EXPECT_TRUE(Window.Command("Undo")->Enabled());
        EXPECT_FALSE(Window.Command("Delete")->Enabled());
        EXPECT_EQ(Window.ListRowOf(Persuasion), -1);
        EXPECT_EQ(Library.BookCount(), 12);
    }

    // The order matters: Scope needs Services, and Window needs the library's path. Destruction
    // runs the other way, so the window goes before the file and the services.
    RecordingServices Services;
    ScopedServices Scope{Services};
    TempLibrary Library;
    KitTestWindow Window{Library.Path()};
    qint64 Persuasion = 0;
};

} // namespace

TEST_F(ElsewhereTest, ChangedElsewhereShowsTheirValueAndYoursForEachChangedColumn)
{
    EditAuthor();
    Library.Execute("UPDATE Books SET Author = 'J. Austen', Review = '" + LongReview
                    + "' WHERE BookID = " + QString::number(Persuasion));
    Services.AnswerDialogWith("Keep Mine");
    Window.Press("Edit");

    ASSERT_EQ(Services.DialogRequests().size(), 1u);
    const MessageDialogRequest& dialog = Services.DialogRequests().front();
    EXPECT_EQ(dialog.Title, "Record Changed Elsewhere");
    EXPECT_EQ(dialog.ActionCaption, "Keep Mine");
    EXPECT_EQ(dialog.CancelCaption, "Reload");
    // Enter reloads: a save made elsewhere is overwritten only by a deliberate Keep Mine.
    EXPECT_TRUE(dialog.CancelIsDefault);
    EXPECT_EQ(dialog.IconKind, MessageDialogRequest::Caution);
    const QStringList lines = dialog.Explanation.split('\n');
    // A heading, one line for each of the two changed columns, and the closing hint. Rating,
    // language and date are the same on both sides and get no line.
    ASSERT_EQ(lines.size(), 4) << dialog.Explanation.toStdString();
    EXPECT_EQ(lines[0], "Changed meanwhile:");
    EXPECT_EQ(lines[1], "Author: theirs \"J. Austen\", yours \"Jane Austen\"");
    EXPECT_EQ(lines[2], "Review: theirs \"" + LongReview.left(39) + QChar(0x2026) + "\", yours \"Fine.\"");
    EXPECT_TRUE(lines[3].startsWith("Keep Mine saves the fields you changed")) << lines[3].toStdString();

    // Keep Mine writes the author only: the review stays theirs.
    EXPECT_EQ(Library.QueryValue("SELECT Author FROM Books WHERE BookID = ?", {Persuasion}), "Jane Austen");
    EXPECT_EQ(Library.QueryValue("SELECT Review FROM Books WHERE BookID = ?", {Persuasion}), LongReview);
}

TEST_F(ElsewhereTest, DoneOnABookDeletedElsewhereOffersToSaveItAsNew)
{
    EditAuthor();
    DeleteElsewhere();
    Services.AnswerDialogWith("Save As New");
    Window.Press("Edit");

    ASSERT_EQ(Services.DialogRequests().size(), 1u);
    const MessageDialogRequest& dialog = Services.DialogRequests().front();
    EXPECT_EQ(dialog.Title, "Record Deleted Elsewhere");
    EXPECT_EQ(dialog.Message, "This record was deleted by someone else since you began editing it.");
    EXPECT_EQ(dialog.ActionCaption, "Save As New");
    EXPECT_EQ(dialog.CancelCaption, "Cancel");
    EXPECT_FALSE(dialog.CancelIsDefault);
    // Every value on show is stored, the ones the user left untouched as
    // they were (NULL stays NULL), not only the changed author.
    ExpectStoredAsNewBook("'Jane Austen'");
}

TEST_F(ElsewhereTest, CancelKeepsTheValuesOfABookDeletedElsewhereForALaterDone)
{
    EditAuthor();
    DeleteElsewhere();
    Services.AnswerDialogWith("Cancel");
    Window.Press("Edit");
    ASSERT_EQ(Services.DialogRequests().size(), 1u);
    ExpectEnteredAsNewBook("Jane Austen");

    // The form now holds a new book, so this Done inserts it without asking again: the count of
    // dialogs stays at 1.
    Window.Press("Edit");
    EXPECT_EQ(Services.DialogRequests().size(), 1u);
    ExpectStoredAsNewBook("'Jane Austen'");
}

TEST_F(ElsewhereTest, DeleteOnABookDeletedElsewhereKeepsTheValuesOnShowAsANewBook)
{
    const struct
    {
        bool edited;
        QString author; // as the form shows it, and as stored
        QString storedAuthor;
    } cases[] = {{false, "", "NULL"}, {true, "Jane Austen", "'Jane Austen'"}};
    // The rounds share one window. The first stores Persuasion again with a NULL author, and the
    // second starts from that row.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.edited ? "with unsaved edits" : "without an edit");
        if (c.edited) {
            EditAuthor();
            Services.AnswerDialogWith("Continue"); // the unsaved changes may go
        }
        DeleteElsewhere();
        // With unsaved edits the one press below uses both answers: Continue for the edits, then
        // Delete for the confirmation.
        Services.AnswerDialogWith("Delete");
        Window.Press("Delete");
        ASSERT_EQ(Services.Messages().size(), 1);
        EXPECT_EQ(Services.Messages().front(), Window.Connection->DeletedBeforeDeleteMessage);
        ExpectEnteredAsNewBook(c.author);

        Services.Clear();
        Window.Press("Edit");
        ExpectStoredAsNewBook(c.storedAuthor);
        // The stored row is a new one; the next round's DeleteElsewhere needs its key.
        Persuasion = Window.Connection->PrimaryKeyValue.toLongLong();
    }
}

TEST_F(ElsewhereTest, UndoDropsTheKeptValuesOfABookDeletedElsewhere)
{
    DeleteElsewhere();
    Services.AnswerDialogWith("Delete");
    Window.Press("Delete");
    // The delete left the values in the form as a new book, so Undo has no stored row to go back
    // to and the form ends blank.
    Window.Press("Undo");
    EXPECT_FALSE(Window.Connection->EditingRow());
    EXPECT_EQ(Window.Connection->CurrentRow(), nullptr);
    EXPECT_EQ(Window.txtBookName->text(), "");
    EXPECT_EQ(Library.BookCount(), 12);
}

TEST_F(ElsewhereTest, UndoOfAnEditOfABookDeletedElsewhereShowsNoBook)
{
    EditAuthor();
    DeleteElsewhere();
    Window.Press("Undo");
    EXPECT_TRUE(Services.Messages().isEmpty()) << Services.Messages().join('\n').toStdString();
    EXPECT_FALSE(Window.Connection->EditingRow());
    EXPECT_FALSE(Window.Connection->TransactionActive());
    EXPECT_EQ(Window.Connection->CurrentRow(), nullptr);
    EXPECT_EQ(Window.ListRowOf(Persuasion), -1);
    EXPECT_EQ(Library.BookCount(), 12);
}

// While the user reads either question, the window holds nothing of the
// library: another program saves at once, and the answer still counts.
TEST_F(ElsewhereTest, NoTransactionIsOpenWhileTheUserIsAsked)
{
    const qint64 other = Library.QueryValue("SELECT MIN(BookID) FROM Books").toLongLong();
    struct Case
    {
        const char* Elsewhere;
        const char* Answer;
    };
    for (const Case& c : {Case{"UPDATE Books SET Author = 'J. Austen' WHERE BookName = 'Persuasion'", "Keep Mine"},
                          Case{"DELETE FROM Books WHERE BookName = 'Persuasion'", "Save As New"}}) {
        SCOPED_TRACE(c.Answer);
        EditAuthor();
        Library.Execute(c.Elsewhere);
        bool savedMeanwhile = false;
        // Runs inside the Press below, while the question is up. If the window still held a write
        // transaction, SQLite's lock would keep this second connection from writing.
        Services.WhileNextDialogWaits([&] {
            EXPECT_FALSE(Window.Connection->TransactionActive());
            Library.Execute("UPDATE Books SET Room = 'Attic' WHERE BookID = " + QString::number(other));
            savedMeanwhile = true;
        });
        Services.AnswerDialogWith(c.Answer);
        Window.Press("Edit");

        // Shows that the callback ran in this round; without a dialog its checks would be skipped
        // unnoticed.
        EXPECT_TRUE(savedMeanwhile);
        EXPECT_EQ(Library.QueryValue("SELECT Room FROM Books WHERE BookID = ?", {other}), "Attic");
        EXPECT_EQ(Library.QueryValue("SELECT Author FROM Books WHERE BookName = 'Persuasion'"), "Jane Austen");
        EXPECT_FALSE(Window.Connection->EditingRow());
        // Keep Mine leaves the key as it was, while Save As New stores a row with a key of its
        // own, so the key is read again by name before the next round.
        Persuasion = Library.QueryValue("SELECT BookID FROM Books WHERE BookName = 'Persuasion'").toLongLong();
        Window.SelectBook(Persuasion);
    }
}
