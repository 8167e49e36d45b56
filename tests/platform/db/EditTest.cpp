/*
 * Checks editing through a row set: EditRow opens the edit, SetValue on a column assigns a value
 * and SaveRow writes it, after which most tests read the table back through the Library helper
 * instead of trusting the row set. The order of calls matters: a value assigned before EditRow is
 * not written, and moving to another row ends the edit. Edit holds the tests run through
 * INSTANTIATE_CONTRACT_TESTS, with OnPostgreSQL to skip a check one database cannot answer, while
 * EditOnSQLite holds those that need rowid or WITHOUT ROWID. Refusals count as much as saves: each
 * must surface as a DatabaseException.
 */
#include "platform/db/DatabaseException.h"
#include "support/ContractTest.h"
#include "support/LibraryTest.h"

#include <gtest/gtest.h>

namespace {

class Edit : public ContractTest
{
protected:
    // Reads one value straight from Books, so a value that only the row set holds cannot pass for
    // a saved one. The column goes into the SQL as text because a placeholder cannot stand for a
    // column name; this also lets a caller pass an expression such as typeof(SeriesNumber). The
    // key is bound. The result is an invalid QVariant both for NULL and for a key with no row.
    QVariant Stored(const QString& column, qint64 key)
    {
        return Library->QueryValue(QStringLiteral("SELECT %1 FROM Books WHERE BookID = ?").arg(column), {key});
    }
};

// Row identifiers and tables without them are SQLite's.
class EditOnSQLite : public LibraryTest
{
};

} // namespace

INSTANTIATE_CONTRACT_TESTS(Edit);

TEST_P(Edit, SaveRowWritesTheAssignedValuesByTheRowsKey)
{
    RowSetPtr row = Database->SelectSQL(QStringLiteral("SELECT * FROM Books WHERE BookID = 3"));
    row->EditRow();
    row->Column(QStringLiteral("Author")).SetValue(QStringLiteral("A. C. Doyle"));
    row->Column(QStringLiteral("seriesnumber")).SetValue(QStringLiteral("4")); // text into an INTEGER column
    // An invalid QVariant stands for NULL here, as the check on Review below shows.
    row->Column(QStringLiteral("Review")).SetValue(QVariant());
    row->SaveRow();

    EXPECT_EQ(Stored(QStringLiteral("Author"), 3).toString(), QStringLiteral("A. C. Doyle"));
    // typeof() is an SQLite function, so the storage class is checked only there; the number
    // itself is checked on either database.
    if (!OnPostgreSQL()) {
        EXPECT_EQ(Stored(QStringLiteral("typeof(SeriesNumber)"), 3).toString(), QStringLiteral("integer"));
    }
    EXPECT_EQ(Stored(QStringLiteral("SeriesNumber"), 3).toLongLong(), 4);
    EXPECT_FALSE(Stored(QStringLiteral("Review"), 3).isValid());
    // Other columns and other rows are untouched.
    EXPECT_EQ(Stored(QStringLiteral("BookName"), 3).toString(), QStringLiteral("The Adventures of Sherlock Holmes"));
    EXPECT_EQ(Stored(QStringLiteral("Author"), 4).toString(), QStringLiteral("Arthur Conan Doyle"));

    // The row set shows the values as stored.
    EXPECT_EQ(row->Column(QStringLiteral("Author")).StringValue(), QStringLiteral("A. C. Doyle"));
    // The row set must show the number as the table holds it, not the text "4" that was assigned.
    EXPECT_EQ(row->Column(QStringLiteral("SeriesNumber")).Value().typeId(), QMetaType::LongLong);
    EXPECT_FALSE(row->Column(QStringLiteral("Author")).Changed());
}

TEST_P(Edit, OnlyValuesAssignedSinceEditRowAreWritten)
{
    RowSetPtr row = Database->SelectSQL(QStringLiteral("SELECT * FROM Books WHERE BookID = 1"));
    // Assigned before EditRow, so it must not count as a change; if it did, the last check would
    // find 'Before edit' instead of 'Elsewhere'.
    row->Column(QStringLiteral("Room")).SetValue(QStringLiteral("Before edit"));
    row->EditRow();
    // Meanwhile someone else changes Room; our save must not overwrite it.
    Library->Execute(QStringLiteral("UPDATE Books SET Room = 'Elsewhere' WHERE BookID = 1"));
    row->Column(QStringLiteral("Genre")).SetValue(QStringLiteral("Comedy"));
    // An UPDATE that set every column would put the old Room back; only Genre may be named in it.
    row->SaveRow();
    EXPECT_EQ(Stored(QStringLiteral("Genre"), 1).toString(), QStringLiteral("Comedy"));
    EXPECT_EQ(Stored(QStringLiteral("Room"), 1).toString(), QStringLiteral("Elsewhere"));
}

TEST_P(Edit, SavesTheCurrentRowOfAMultiRowSelect)
{
    // BookID is selected so that the row can be found again when it is saved.
    RowSetPtr rows = Database->SelectSQL(QStringLiteral("SELECT BookID, BookName FROM Books ORDER BY BookID"));
    rows->MoveToNextRow();
    rows->MoveToNextRow();
    // Two moves from the first row lead to BookID 3, so that is the row the edit belongs to.
    rows->EditRow();
    rows->Column(QStringLiteral("BookName")).SetValue(QStringLiteral("Third"));
    rows->SaveRow();
    EXPECT_EQ(Stored(QStringLiteral("BookName"), 3).toString(), QStringLiteral("Third"));
    // Saving must not disturb the walk: the next row is still 4, and going back shows the new
    // name.
    rows->MoveToNextRow();
    EXPECT_EQ(rows->Column(QStringLiteral("BookID")).IntegerValue(), 4);
    rows->MoveToPreviousRow();
    EXPECT_EQ(rows->Column(QStringLiteral("BookName")).StringValue(), QStringLiteral("Third"));
}

TEST_P(Edit, SavesInTheCacheAfterRowCount)
{
    RowSetPtr rows = Database->SelectSQL(QStringLiteral("SELECT BookID, BookName FROM Books ORDER BY BookID"));
    // Counting first makes the row set fetch all its rows, so the edit below works on rows it
    // already holds. The assertion also secures that the last row is BookID 12, which the final
    // check reads.
    ASSERT_EQ(rows->RowCount(), 12);
    rows->MoveToLastRow();
    rows->EditRow();
    rows->ColumnAt(1).SetValue(QStringLiteral("Last"));
    rows->SaveRow();
    // Leaving the row and coming back shows whether the save also reached the rows held, not just
    // the current one.
    rows->MoveToFirstRow();
    rows->MoveToLastRow();
    EXPECT_EQ(rows->ColumnAt(1).StringValue(), QStringLiteral("Last"));
    EXPECT_EQ(Stored(QStringLiteral("BookName"), 12).toString(), QStringLiteral("Last"));
}

TEST_P(Edit, TheKeyFoundIsTheRowidAliasEvenWhenRenamedOrEdited)
{
    RowSetPtr row = Database->SelectSQL(QStringLiteral("SELECT BookID AS Id, BookName FROM Books WHERE BookID = 2"));
    row->EditRow();
    // The key itself changes, so the save has to look for the row by the old value 2 while it
    // writes the new value 200. Searching by 200 would match nothing.
    row->Column(QStringLiteral("Id")).SetValue(200);
    row->Column(QStringLiteral("BookName")).SetValue(QStringLiteral("Emma, renumbered"));
    row->SaveRow();
    // No row has key 2 any more: the row was renumbered, not copied.
    EXPECT_FALSE(Stored(QStringLiteral("BookName"), 2).isValid());
    EXPECT_EQ(Stored(QStringLiteral("BookName"), 200).toString(), QStringLiteral("Emma, renumbered"));
    EXPECT_EQ(row->Column(QStringLiteral("Id")).IntegerValue(), 200);
}

TEST_F(EditOnSQLite, SelectingTheRowidItselfWorks)
{
    // Notes declares no primary key, so only SQLite's own rowid can tell its rows apart.
    Database->ExecuteSQL(QStringLiteral("CREATE TABLE Notes (Body TEXT)"));
    Database->ExecuteSQL(QStringLiteral("INSERT INTO Notes VALUES ('one'), ('two')"));
    RowSetPtr row = Database->SelectSQL(QStringLiteral("SELECT rowid, Body FROM Notes WHERE Body = 'two'"));
    row->EditRow();
    row->Column(QStringLiteral("Body")).SetValue(QStringLiteral("zwei"));
    row->SaveRow();
    // group_concat joins the bodies with commas, so one string shows both that 'two' became 'zwei'
    // and that 'one' was left alone.
    EXPECT_EQ(Library.QueryValue(QStringLiteral("SELECT group_concat(Body) FROM Notes")).toString(),
              QStringLiteral("one,zwei"));
}

TEST_F(EditOnSQLite, AWithoutRowidTableIsKeyedByItsPrimaryKey)
{
    // Both rows below have 'x' in A, so only A and B together name one row. A save keyed by A
    // alone would change both labels and give "deux,deux".
    Database->ExecuteSQL(QStringLiteral("CREATE TABLE Codes (A TEXT, B INTEGER, Label TEXT, "
                                        "PRIMARY KEY (A, B)) WITHOUT ROWID"));
    Database->ExecuteSQL(QStringLiteral("INSERT INTO Codes VALUES ('x', 1, 'one'), ('x', 2, 'two')"));
    RowSetPtr row = Database->SelectSQL(QStringLiteral("SELECT * FROM Codes WHERE B = 2"));
    row->EditRow();
    row->Column(QStringLiteral("Label")).SetValue(QStringLiteral("deux"));
    row->SaveRow();
    EXPECT_EQ(Library.QueryValue(QStringLiteral("SELECT group_concat(Label) FROM Codes")).toString(),
              QStringLiteral("one,deux"));

    // B is left out of this select, and half a key cannot tell the two rows apart, so the edit is
    // refused at once and not only at the save.
    RowSetPtr partial = Database->SelectSQL(QStringLiteral("SELECT A, Label FROM Codes"));
    EXPECT_THROW(partial->EditRow(), DatabaseException);
}

TEST_P(Edit, IdentifiersAreQuoted)
{
    // The name holds a space and a double quote, which is doubled inside a quoted identifier. A
    // save that put the bare names into its UPDATE would fail to parse.
    Database->ExecuteSQL(QStringLiteral("CREATE TABLE \"Odd \"\"Table\" (\"Key\" INTEGER PRIMARY "
                                        "KEY, \"Some Value\" TEXT)"));
    Database->ExecuteSQL(QStringLiteral("INSERT INTO \"Odd \"\"Table\" VALUES (1, 'a')"));
    RowSetPtr row = Database->SelectSQL(QStringLiteral("SELECT * FROM \"Odd \"\"Table\""));
    row->EditRow();
    // Pasted into the statement, this value would close its string and start a second statement;
    // bound as a value, it is stored letter by letter.
    row->Column(QStringLiteral("Some Value")).SetValue(QStringLiteral("'; DROP TABLE Books; --"));
    row->SaveRow();
    EXPECT_EQ(Library->QueryValue(QStringLiteral("SELECT \"Some Value\" FROM \"Odd \"\"Table\"")).toString(),
              QStringLiteral("'; DROP TABLE Books; --"));
    EXPECT_EQ(Library->BookCount(), 12);
}

TEST_P(Edit, WhatCannotBeSavedThrows)
{
    // Without BookID among the columns nothing tells which row to update.
    RowSetPtr noKey = Database->SelectSQL(QStringLiteral("SELECT BookName FROM Books WHERE BookID = 1"));
    EXPECT_THROW(noKey->EditRow(), DatabaseException);

    // The value comes from no table, so there is nothing to write to.
    RowSetPtr noTable = Database->SelectSQL(QStringLiteral("SELECT 1 AS One"));
    EXPECT_THROW(noTable->EditRow(), DatabaseException);

    Database->ExecuteSQL(QStringLiteral("CREATE TABLE Loans (LoanID INTEGER PRIMARY KEY, BookID INTEGER)"));
    Database->ExecuteSQL(QStringLiteral("INSERT INTO Loans VALUES (1, 1)"));
    // The keys of both tables are selected here, so the refusal comes from the row being drawn
    // from two tables, not from a missing key.
    RowSetPtr join = Database->SelectSQL(QStringLiteral("SELECT Books.BookID, BookName, LoanID FROM Books JOIN "
                                                        "Loans ON Loans.BookID = Books.BookID"));
    EXPECT_THROW(join->EditRow(), DatabaseException);

    RowSetPtr expression = Database->SelectSQL(QStringLiteral("SELECT BookID, upper(BookName) AS Loud FROM Books"));
    // The key is present, so editing may begin. The failure comes only at the save, because Loud
    // is computed and no column of Books can take its value.
    expression->EditRow();
    expression->Column(QStringLiteral("Loud")).SetValue(QStringLiteral("X"));
    EXPECT_THROW(expression->SaveRow(), DatabaseException);

    RowSetPtr notEditing = Database->SelectSQL(QStringLiteral("SELECT * FROM Books WHERE BookID = 1"));
    // Assigning without EditRow is accepted; it is SaveRow that insists on an edit in progress.
    notEditing->Column(QStringLiteral("Room")).SetValue(QStringLiteral("x"));
    EXPECT_THROW(notEditing->SaveRow(), DatabaseException);

    RowSetPtr empty = Database->SelectSQL(QStringLiteral("SELECT * FROM Books WHERE BookID = -1"));
    EXPECT_THROW(empty->EditRow(), DatabaseException);
}

TEST_P(Edit, ARowDeletedMeanwhileCannotBeSaved)
{
    RowSetPtr row = Database->SelectSQL(QStringLiteral("SELECT * FROM Books WHERE BookID = 5"));
    row->EditRow();
    // An UPDATE that matches no row is no error in SQL, so the save has to notice by itself that
    // nothing was changed.
    Library->Execute(QStringLiteral("DELETE FROM Books WHERE BookID = 5"));
    row->Column(QStringLiteral("Room")).SetValue(QStringLiteral("x"));
    EXPECT_THROW(row->SaveRow(), DatabaseException);
}

TEST_P(Edit, AConstraintFailureThrowsWithTheCode)
{
    RowSetPtr row = Database->SelectSQL(QStringLiteral("SELECT * FROM Books WHERE BookID = 1"));
    row->EditRow();
    row->Column(QStringLiteral("BookName")).SetValue(QVariant()); // NOT NULL
    // EXPECT_THROW would only check the type; catching the exception lets the test look at its
    // kind and message. FAIL() covers a save that wrongly succeeds.
    try {
        row->SaveRow();
        FAIL();
    } catch (const DatabaseException& error) {
        EXPECT_EQ(error.Kind(), DatabaseError::Kind::Constraint);
        // SQLite and PostgreSQL word this error differently, so the test looks only for "null", in
        // either case.
        EXPECT_TRUE(error.Message().contains(QStringLiteral("null"), Qt::CaseInsensitive)) << error.what();
    }
    // Still editing: a corrected value saves.
    row->Column(QStringLiteral("BookName")).SetValue(QStringLiteral("Fixed"));
    // No second EditRow is needed: the failed save left the edit open.
    row->SaveRow();
    EXPECT_EQ(Stored(QStringLiteral("BookName"), 1).toString(), QStringLiteral("Fixed"));
}

TEST_P(Edit, SaveWithoutChangesWritesNothing)
{
    RowSetPtr row = Database->SelectSQL(QStringLiteral("SELECT * FROM Books WHERE BookID = 1"));
    row->EditRow();
    // An UPDATE with an empty SET list is not valid SQL, so a save that built one regardless would
    // throw here.
    EXPECT_NO_THROW(row->SaveRow());
}

TEST_P(Edit, MovingAwayEndsTheEdit)
{
    RowSetPtr rows = Database->SelectSQL(QStringLiteral("SELECT * FROM Books ORDER BY BookID"));
    rows->EditRow();
    rows->Column(QStringLiteral("Room")).SetValue(QStringLiteral("Moved"));
    // The move drops the assigned value, so "Moved" can reach neither the row left behind nor the
    // one moved to.
    rows->MoveToNextRow();
    EXPECT_THROW(rows->SaveRow(), DatabaseException);
    EXPECT_EQ(Stored(QStringLiteral("Room"), 1).toString(), QStringLiteral("Living Room"));
}

TEST_P(Edit, EditInsideATransactionThenRollback)
{
    RowSetPtr row = Database->SelectSQL(QStringLiteral("SELECT * FROM Books WHERE BookID = 1"));
    row->EditRow();
    // The transaction starts after EditRow but before the save, and the save must take part in it:
    // had it committed by itself, the rollback could not bring "Jane Austen" back.
    Database->BeginTransaction();
    row->Column(QStringLiteral("Author")).SetValue(QStringLiteral("Someone"));
    row->SaveRow();
    Database->RollbackTransaction();
    EXPECT_EQ(Stored(QStringLiteral("Author"), 1).toString(), QStringLiteral("Jane Austen"));
}

TEST_P(Edit, SavesThroughASchemaQualifiedSelect)
{
    // The table is named with its schema, and the save has to find the same table from that
    // select.
    RowSetPtr row =
        Database->SelectSQL(QStringLiteral("SELECT * FROM %1.Books WHERE BookID = 1").arg(Library->SchemaName()));
    row->EditRow();
    row->Column(QStringLiteral("Room")).SetValue(QStringLiteral("Hall"));
    row->SaveRow();
    EXPECT_EQ(Stored(QStringLiteral("Room"), 1).toString(), QStringLiteral("Hall"));
}
