/*
 * Tests the row editor on its own, against a real database: which state it is in, when it holds a
 * transaction, and what a save or delete does if the row was changed or removed elsewhere. A save
 * runs in two steps, BeginSave comparing the stored row with the loaded one and UpdateStoredRow
 * writing and committing. Library makes the changes from elsewhere and reads the results.
 */
#include "bindkit/RowEditor.h"
#include "platform/db/DatabaseException.h"
#include "support/ContractTest.h"

#include <QImage>
#include <gtest/gtest.h>

using BindKit::RowEditor;
using State = RowEditor::State;
using StoredRow = RowEditor::StoredRow;

namespace {

// The editing lifecycle without a window, over the sample books of a real
// library: book 1 "Pride and Prejudice" (Jane Austen, Living Room).
class RowEditorTest : public ContractTest
{
protected:
    void SetUp() override
    {
        ContractTest::SetUp();
        // A skip in the base class ends just its own SetUp, so this one has to stop by itself
        // before it uses the database.
        if (IsSkipped())
            return;
        // The editor gets the key column's name through a function instead of as a fixed text.
        Editor.emplace(Database, Table, [] { return QStringLiteral("BookID"); });
    }

    // Gives text, so a NULL column and a missing book both come back as an empty string.
    QString Stored(const char* column, qint64 book) const
    {
        return Library
            ->QueryValue(QStringLiteral("SELECT %1 FROM Books WHERE BookID = ?").arg(QString::fromLatin1(column)),
                         {book})
            .toString();
    }
    // Shows the book as a form would: loaded, and the form's values as shown.
    void ShowBook(qint64 book)
    {
        // The row must be shown first, since the values to remember are read from CurrentRow. The
        // names are given in lower case, and ShownValueChanged is asked with the same spelling.
        Editor->ShowStoredRow(Editor->SelectRowWithKey(book));
        Editor->RememberLoadedRow({{QStringLiteral("author"), Editor->CurrentRow()->Column("Author").Value()}});
    }
    // Builds a row with a single column, so an update with it writes that column and leaves the
    // others as stored.
    static DatabaseRow Values(const char* column, const QVariant& value)
    {
        DatabaseRow row;
        row.Column(QString::fromLatin1(column)).SetValue(value);
        return row;
    }

    // Declared before Editor and therefore destroyed after it.
    QString Table = QStringLiteral("Books");
    std::optional<RowEditor> Editor;
};

} // namespace

INSTANTIATE_CONTRACT_TESTS(RowEditorTest);

TEST_P(RowEditorTest, EditingAStoredRowHoldsNoTransactionUntilDoneSavesIt)
{
    EXPECT_EQ(Editor->CurrentState(), State::NoRow);
    ShowBook(1);
    EXPECT_EQ(Editor->CurrentState(), State::ShowingRow);
    Editor->StartEditingStoredRow();
    EXPECT_EQ(Editor->CurrentState(), State::EditingStoredRow);
    EXPECT_TRUE(Editor->EditingRow());
    // The user types: nothing of the database is held meanwhile.
    EXPECT_FALSE(Editor->TransactionActive());
    // Compares with the remembered value, not with the previous one typed: going back to "Jane
    // Austen" counts as unchanged.
    EXPECT_TRUE(Editor->ShownValueChanged(QStringLiteral("author"), QStringLiteral("J. Austen")));
    EXPECT_FALSE(Editor->ShownValueChanged(QStringLiteral("author"), QStringLiteral("Jane Austen")));

    std::optional<DatabaseRow> storedNow;
    // When the row is as loaded, the transaction stays open, so nothing can come between the
    // comparison and the write. UpdateStoredRow then commits it.
    EXPECT_EQ(Editor->BeginSave(1, storedNow), StoredRow::AsLoaded);
    EXPECT_TRUE(Editor->TransactionActive());
    Editor->UpdateStoredRow(1, Values("Author", QStringLiteral("J. Austen")));
    EXPECT_FALSE(Editor->TransactionActive());
    EXPECT_EQ(Stored("Author", 1), QStringLiteral("J. Austen"));
    EXPECT_EQ(Stored("Author", 2), QStringLiteral("Jane Austen"));
}

TEST_P(RowEditorTest, DoneFindsAChangeMadeElsewhereAndAsksWithoutATransaction)
{
    ShowBook(1);
    Editor->StartEditingStoredRow();
    // Changes a column that the user does not touch, behind the editor's back.
    Library->Execute(QStringLiteral("UPDATE Books SET Room = 'Attic' WHERE BookID = 1"));

    std::optional<DatabaseRow> storedNow;
    EXPECT_EQ(Editor->BeginSave(1, storedNow), StoredRow::ChangedElsewhere);
    // The user is asked next: the save's transaction is over.
    EXPECT_FALSE(Editor->TransactionActive());
    ASSERT_TRUE(storedNow.has_value());
    // The server names its columns in lower case.
    const QStringList changed = Editor->ColumnsChangedElsewhere(*storedNow);
    // Asserted, as front() needs an entry.
    ASSERT_EQ(changed.size(), 1);
    EXPECT_EQ(changed.front().toLower(), QStringLiteral("room"));
    EXPECT_EQ(storedNow->FindColumn(QStringLiteral("Room"))->Value().toString(), QStringLiteral("Attic"));

    // The user keeps theirs: only the column they changed is written, the
    // other's change stays.
    Editor->BeginWriting();
    // Works although the row still differs from the loaded one: BeginWriting opens a new
    // transaction without repeating the comparison.
    Editor->UpdateStoredRow(1, Values("Author", QStringLiteral("J. Austen")));
    EXPECT_EQ(Stored("Author", 1), QStringLiteral("J. Austen"));
    EXPECT_EQ(Stored("Room", 1), QStringLiteral("Attic"));
}

TEST_P(RowEditorTest, DoneFindsARowDeletedElsewhereAndItsValuesMayStartANewRow)
{
    ShowBook(2);
    Editor->StartEditingStoredRow();
    Library->Execute(QStringLiteral("DELETE FROM Books WHERE BookID = 2"));

    std::optional<DatabaseRow> storedNow;
    // With the row gone there is nothing to hand back, so storedNow stays empty and the
    // transaction is ended.
    EXPECT_EQ(Editor->BeginSave(2, storedNow), StoredRow::DeletedElsewhere);
    EXPECT_FALSE(storedNow.has_value());
    EXPECT_FALSE(Editor->TransactionActive());

    // The bound columns of the row as loaded, its key left out.
    const DatabaseRow start = Editor->NewRowStart({QStringLiteral("bookid"), QStringLiteral("bookname")});
    // Of the two columns asked for, bookid is dropped as the key and bookname remains. Carrying
    // the old key over would stop the insert from getting one of its own.
    EXPECT_EQ(start.ColumnCount(), 1);
    ASSERT_NE(start.FindColumn(QStringLiteral("BookName")), nullptr);
    EXPECT_EQ(start.FindColumn(QStringLiteral("BookName"))->Value().toString(), QStringLiteral("Emma"));

    // Entering has to start before NewRowValues is filled, as the values belong to the new row.
    Editor->StartEnteringNewRow();
    Editor->NewRowValues() = start;
    const QVariant key = Editor->InsertNewRow();
    EXPECT_EQ(Editor->CurrentState(), State::NoRow); // stored: no longer being entered
    EXPECT_EQ(Stored("BookName", key.toLongLong()), QStringLiteral("Emma"));
}

TEST_P(RowEditorTest, EnteringANewRowAndItsStates)
{
    ShowBook(1);
    Editor->StartEnteringNewRow();
    EXPECT_EQ(Editor->CurrentState(), State::EnteringNewRow);
    // A new row and a current row exclude each other: book 1 is let go as soon as entering starts.
    EXPECT_EQ(Editor->CurrentRow(), nullptr);
    ASSERT_NE(Editor->NewRow(), nullptr);
    EXPECT_EQ(Editor->NewRow()->ColumnCount(), 0);
    Editor->NewRowValues().Column(QStringLiteral("BookName")).SetValue(QStringLiteral("Persuasion"));
    const QVariant key = Editor->InsertNewRow();
    // The sample books use the keys 1 to 12, so the next is 13.
    EXPECT_EQ(key.toLongLong(), 13);
    EXPECT_EQ(Editor->NewRow(), nullptr);
    EXPECT_EQ(Stored("BookName", 13), QStringLiteral("Persuasion"));

    // After the insert the editor holds no row. Showing the new book takes a fresh load by the
    // returned key.
    Editor->ShowStoredRow(Editor->SelectRowWithKey(key));
    EXPECT_EQ(Editor->CurrentState(), State::ShowingRow);
    EXPECT_FALSE(Editor->EditingRow());
    Editor->ShowNoRow();
    EXPECT_EQ(Editor->CurrentState(), State::NoRow);
    EXPECT_EQ(Editor->CurrentRow(), nullptr);
}

TEST_P(RowEditorTest, AFailedWriteEndsItsTransactionAndTheEditGoesOn)
{
    ShowBook(1);
    Editor->StartEditingStoredRow();
    std::optional<DatabaseRow> storedNow;
    Editor->BeginSave(1, storedNow);
    // A title is required, so writing NULL makes the database refuse the update inside the open
    // transaction.
    EXPECT_THROW(Editor->UpdateStoredRow(1, Values("BookName", QVariant())), DatabaseException); // NOT NULL
    // The caller ends the failed save. The state stays EditingStoredRow, which is what allows
    // another BeginSave.
    Editor->RollBackSave();
    EXPECT_FALSE(Editor->TransactionActive());
    EXPECT_EQ(Editor->CurrentState(), State::EditingStoredRow);
    // Another Done saves at once.
    EXPECT_EQ(Editor->BeginSave(1, storedNow), StoredRow::AsLoaded);
    Editor->UpdateStoredRow(1, Values("BookName", QStringLiteral("Pride & Prejudice")));
    EXPECT_EQ(Stored("BookName", 1), QStringLiteral("Pride & Prejudice"));
}

TEST_P(RowEditorTest, ADeleteTellsWhetherTheRowWasStillThere)
{
    ShowBook(3);
    EXPECT_TRUE(Editor->DeleteStoredRow(3));
    // A row that is already gone gives false, not an exception.
    EXPECT_FALSE(Editor->DeleteStoredRow(3));
    EXPECT_EQ(Library->BookCount(), 11);
}

// What is kept beside a row is written in the delete's own transaction:
// kept and deleted together, and a failure to keep it leaves the row; a
// row gone already keeps nothing.
TEST_P(RowEditorTest, WhatADeleteKeepsBesideTheRowGoesWithItOrNotAtAll)
{
    Library->Execute(QStringLiteral("CREATE TABLE Kept (BookID bigint)"));
    bool keepingFails = false;
    // A separate editor, because the function that keeps something beside the row is passed on
    // construction.
    RowEditor editor(
        Database, Table, [] { return QStringLiteral("BookID"); }, {},
        [&](const QVariant& key) {
            // Selects from Books instead of inserting the key directly, so a row that is gone adds
            // nothing. It runs on the editor's own database connection and so belongs to the
            // delete's transaction.
            Database->ExecuteSQL(QStringLiteral("INSERT INTO Kept (BookID) SELECT BookID FROM Books WHERE BookID = ?"),
                                 {key});
            // Thrown after the insert on purpose: the count of 0 below then shows that the insert
            // was rolled back too.
            if (keepingFails)
                throw DatabaseException(QStringLiteral("no room to keep it"));
        });
    const auto kept = [this] { return Library->QueryValue(QStringLiteral("SELECT COUNT(*) FROM Kept")).toInt(); };

    keepingFails = true;
    EXPECT_THROW(editor.DeleteStoredRow(3), DatabaseException);
    EXPECT_EQ(Library->BookCount(), 12);
    EXPECT_EQ(kept(), 0);

    keepingFails = false;
    EXPECT_TRUE(editor.DeleteStoredRow(3));
    EXPECT_EQ(Library->BookCount(), 11);
    EXPECT_EQ(Library->QueryValue(QStringLiteral("SELECT BookID FROM Kept")).toInt(), 3);

    EXPECT_FALSE(editor.DeleteStoredRow(3));
    // Still the one entry from the successful delete.
    EXPECT_EQ(kept(), 1);
}

TEST_P(RowEditorTest, WithoutADatabaseNothingStartsEditing)
{
    // An empty pointer is accepted on construction; the error comes when the database is needed,
    // and the state stays NoRow.
    const DatabasePtr none;
    RowEditor editor(none, Table, [] { return QStringLiteral("BookID"); });
    EXPECT_THROW(editor.StartEditingStoredRow(), DatabaseException);
    EXPECT_EQ(editor.CurrentState(), State::NoRow);
    EXPECT_THROW(editor.SelectRowWithKey(1), DatabaseException);
}

// What the form showed is compared by value: numbers of either kind alike,
// text with its letter case, pictures within the tolerance of lossy storage.
TEST_P(RowEditorTest, ShownValuesCompareByValue)
{
    // The two variants differ from the picture in the red of one pixel. From 100 to 150 is a
    // difference of 50 and counts as the same, while 151 makes it 51 and counts as changed.
    QImage picture(2, 2, QImage::Format_ARGB32);
    picture.fill(QColor(100, 100, 100));
    QImage near = picture;
    near.setPixelColor(1, 1, QColor(150, 100, 100));
    QImage far = picture;
    far.setPixelColor(1, 1, QColor(151, 100, 100));
    Editor->RememberLoadedRow(
        {{QStringLiteral("n"), qlonglong(5)}, {QStringLiteral("t"), QStringLiteral("Tolkien")}, {"p", picture}});
    struct Case
    {
        const char* column;
        QVariant value;
        bool changed;
    };
    // 5.0 equals the remembered integer 5. The name "unshown" was not remembered, so there is
    // nothing to compare with and it counts as unchanged.
    const Case cases[] = {
        {"n", 5.0, false},
        {"n", 7, true},
        {"t", QStringLiteral("Tolkien"), false},
        {"t", QStringLiteral("tolkien"), true},
        {"p", near, false},
        {"p", far, true},
        {"unshown", QStringLiteral("x"), false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Editor->ShownValueChanged(QString::fromLatin1(c.column), c.value), c.changed)
            << c.column << " " << c.value.toString().toStdString();
}
