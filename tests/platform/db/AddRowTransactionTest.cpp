/*
 * Exercises adding rows, transactions and error reporting on a library that starts with twelve
 * books. Changes go through Database, the connection under test, while Library mostly does the
 * checking through its own view of the file, so it sees only what has been committed. Failures are
 * expected as DatabaseException carrying SQLite's message and its result code. Row sets are
 * stepped as they are read, so an error can come from SelectSQL as well as from a later
 * MoveToNextRow.
 */
#include "platform/db/DatabaseException.h"
#include "support/LibraryTest.h"

#include <QImage>
#include <gtest/gtest.h>
#include <sqlite3.h>

namespace {
// The three fixtures add nothing to LibraryTest; their names only group the tests into suites.
class AddRow : public LibraryTest
{
};
class Transactions : public LibraryTest
{
};
class Errors : public LibraryTest
{
};
} // namespace

TEST_F(AddRow, InsertsTheRowAndLastRowIDGivesItsKey)
{
    DatabaseRow row;
    row.Column(QStringLiteral("BookName")).SetValue(QStringLiteral("Dracula"));
    row.Column(QStringLiteral("author")).SetValue(QStringLiteral("Bram Stoker"));
    row.Column(QStringLiteral("SeriesNumber")).SetValue(7);
    row.Column(QStringLiteral("BorrowDate")).SetValue(QDate(2026, 1, 2));
    // A column set to null still counts as a column of the row and is stored as NULL, which reads
    // back as an invalid QVariant below.
    row.Column(QStringLiteral("Review")).SetValue(QVariant());
    EXPECT_EQ(row.ColumnCount(), 5);
    // Equal addresses show that both spellings reach one column, the one added as "author". A
    // lookup that minded case would put the same column into the INSERT twice.
    EXPECT_EQ(&row.Column(QStringLiteral("AUTHOR")), &row.Column(QStringLiteral("Author")));
    Database->AddRow(QStringLiteral("Books"), row);
    // SQLite keeps the last row ID per connection and the next insert overwrites it, so it is read
    // right after AddRow. With keys 1 to 12 taken, the new one is 13.
    const qint64 key = Database->LastRowID();
    EXPECT_EQ(key, 13);
    EXPECT_EQ(Library.QueryValue(QStringLiteral("SELECT Author FROM Books WHERE BookID = ?"), {key}).toString(),
              QStringLiteral("Bram Stoker"));
    EXPECT_EQ(Library.QueryValue(QStringLiteral("SELECT SeriesNumber FROM Books WHERE BookID = ?"), {key}).toLongLong(),
              7);
    // The QDate was stored as ISO text, the form in which dates sort and compare correctly in SQL.
    EXPECT_EQ(Library.QueryValue(QStringLiteral("SELECT BorrowDate FROM Books WHERE BookID = ?"), {key}).toString(),
              QStringLiteral("2026-01-02"));
    EXPECT_FALSE(Library.QueryValue(QStringLiteral("SELECT Review FROM Books WHERE BookID = ?"), {key}).isValid());

    // The key selects the row again, as the table connection does after a new row.
    RowSetPtr again = Database->SelectSQL(QStringLiteral("SELECT * FROM Books WHERE BookID = %1").arg(key));
    EXPECT_EQ(again->Column(QStringLiteral("BookName")).StringValue(), QStringLiteral("Dracula"));
}

TEST_F(AddRow, EmptyRowTakesTheDefaults)
{
    // SQLite accepts no INSERT with an empty column list, so a row without columns is a case of
    // its own.
    Database->AddRow(QStringLiteral("Books"), DatabaseRow());
    EXPECT_EQ(Library.QueryValue(QStringLiteral("SELECT BookName FROM Books WHERE BookID = ?"), {Database->LastRowID()})
                  .toString(),
              QString());
    EXPECT_EQ(Library.BookCount(), 13);
}

TEST_F(AddRow, SchemaQualifiedTableAndPictures)
{
    Database->ExecuteSQL(QStringLiteral("CREATE TABLE Covers (CoverID INTEGER PRIMARY KEY, Picture BLOB)"));
    // Width and height differ so that swapping them would show.
    QImage picture(4, 3, QImage::Format_ARGB32);
    picture.fill(Qt::red);
    DatabaseRow row;
    row.Column(QStringLiteral("Picture")).SetPictureValue(picture);
    // The name has to reach SQLite as schema and table; quoted as one identifier, "main.Covers"
    // would name a table that does not exist.
    Database->AddRow(QStringLiteral("main.Covers"), row);
    RowSetPtr stored =
        Database->SelectSQL(QStringLiteral("SELECT Picture FROM Covers WHERE CoverID = ?"), {Database->LastRowID()});
    const QImage back = stored->ColumnAt(0).PictureValue();
    ASSERT_FALSE(back.isNull());
    EXPECT_EQ(back.size(), QSize(4, 3));
    // PNG is lossless, so the colour can be compared exactly.
    EXPECT_EQ(back.pixelColor(1, 1), QColor(Qt::red));
    // Shows that PNG is the format when none is given. The hex escape ends before the P, which is
    // no hex digit.
    EXPECT_TRUE(stored->ColumnAt(0).Value().toByteArray().startsWith("\x89PNG"));
}

TEST_F(AddRow, FailuresThrow)
{
    DatabaseRow row;
    row.Column(QStringLiteral("NoSuchColumn")).SetValue(1);
    try {
        Database->AddRow(QStringLiteral("Books"), row);
        // FAIL records the failure and returns from the test, so it is reached only when nothing
        // was thrown.
        FAIL();
    } catch (const DatabaseException& error) {
        EXPECT_EQ(error.ErrorNumber(), SQLITE_ERROR);
        EXPECT_TRUE(error.Message().contains(QStringLiteral("NoSuchColumn"))) << error.what();
    }
    DatabaseRow duplicate;
    // Key 1 is taken. The expected number is the primary result code 19, not the extended one for
    // a primary key, 1555 (19 + 6 * 256).
    duplicate.Column(QStringLiteral("BookID")).SetValue(1);
    try {
        Database->AddRow(QStringLiteral("Books"), duplicate);
        FAIL();
    } catch (const DatabaseException& error) {
        EXPECT_EQ(error.ErrorNumber(), SQLITE_CONSTRAINT);
    }
    EXPECT_THROW(Database->AddRow(QStringLiteral("Nope"), row), DatabaseException);
}

TEST_F(Transactions, CommitKeepsAndRollbackUndoes)
{
    Database->BeginTransaction();
    Database->ExecuteSQL(QStringLiteral("DELETE FROM Books WHERE BookID = 1"));
    EXPECT_EQ(Library.BookCount(), 12); // others do not see it yet
    Database->CommitTransaction();
    EXPECT_EQ(Library.BookCount(), 11);

    Database->BeginTransaction();
    Database->ExecuteSQL(QStringLiteral("DELETE FROM Books"));
    // The connection sees its own uncommitted delete, and a row set without rows starts out after
    // the last row.
    EXPECT_TRUE(Database->SelectSQL(QStringLiteral("SELECT * FROM Books"))->AfterLastRow());
    Database->RollbackTransaction();
    // Eleven on both connections: the rollback undoes the second delete but not the first, which
    // was committed.
    EXPECT_EQ(Library.BookCount(), 11);
    EXPECT_EQ(Database->SelectSQL(QStringLiteral("SELECT COUNT(*) FROM Books"))->ColumnAt(0).IntegerValue(), 11);
}

TEST_F(Transactions, MisuseThrows)
{
    EXPECT_THROW(Database->CommitTransaction(), DatabaseException);
    EXPECT_THROW(Database->RollbackTransaction(), DatabaseException);
    Database->BeginTransaction();
    // The refused second begin leaves the first transaction open, so the rollback after it
    // succeeds.
    EXPECT_THROW(Database->BeginTransaction(), DatabaseException);
    Database->RollbackTransaction();
}

TEST_F(Transactions, RollbackLeavesAnOpenRowSetReadable)
{
    RowSetPtr rows = Database->SelectSQL(QStringLiteral("SELECT BookID FROM Books ORDER BY BookID"));
    Database->BeginTransaction();
    Database->ExecuteSQL(QStringLiteral("UPDATE Books SET Room = 'x'"));
    Database->RollbackTransaction();
    // The row set has stood on book 1 since SelectSQL. SQLite lets a pending read go on after a
    // rollback that changed no schema, so the next step reaches book 2.
    rows->MoveToNextRow();
    EXPECT_EQ(rows->ColumnAt(0).IntegerValue(), 2);
}

TEST_F(Errors, CarryTheMessageAndTheResultCode)
{
    try {
        Database->SelectSQL(QStringLiteral("SELECT * FROM NoSuchTable"));
        FAIL();
    } catch (const DatabaseException& error) {
        EXPECT_EQ(error.Message(), QStringLiteral("no such table: NoSuchTable"));
        EXPECT_EQ(error.ErrorNumber(), SQLITE_ERROR);
        EXPECT_STREQ(error.what(), "no such table: NoSuchTable");
    }
    try {
        Database->ExecuteSQL(QStringLiteral("SELEC 1"));
        FAIL();
    } catch (const DatabaseException& error) {
        EXPECT_TRUE(error.Message().contains(QStringLiteral("syntax error"))) << error.what();
        EXPECT_EQ(error.ErrorNumber(), SQLITE_ERROR);
    }
    try {
        Database->ExecuteSQL(QStringLiteral("INSERT INTO Books (BookID, BookName) VALUES (1, 'x')"));
        FAIL();
    } catch (const DatabaseException& error) {
        EXPECT_TRUE(error.Message().contains(QStringLiteral("UNIQUE"))) << error.what();
        EXPECT_EQ(error.ErrorNumber(), SQLITE_CONSTRAINT);
    }
    try {
        // Preparing is enough to find the missing column; the statement is never run.
        Database->Prepare(QStringLiteral("SELECT missingcolumn FROM Books"));
        FAIL();
    } catch (const DatabaseException& error) {
        EXPECT_EQ(error.Message(), QStringLiteral("no such column: missingcolumn"));
    }
}

TEST_F(Errors, AFailureWhileSteppingThrows)
{
    // abs() of the smallest integer overflows only when the row is reached.
    RowSetPtr rows = Database->SelectSQL(QStringLiteral(
        "SELECT CASE WHEN BookID < 3 THEN 0 ELSE abs(-9223372036854775807 - 1) END FROM Books ORDER BY BookID"));
    // Books 1 and 2 give 0, so SelectSQL succeeds and the third row throws. The smallest 64-bit
    // integer has no positive counterpart, hence the overflow in abs().
    EXPECT_THROW(
        {
            while (!rows->AfterLastRow())
                rows->MoveToNextRow();
        },
        DatabaseException);
    // With a single row the same overflow comes out of SelectSQL itself, because it already steps
    // to the first row.
    EXPECT_THROW(Database->SelectSQL(QStringLiteral("SELECT abs(-9223372036854775807 - 1)")), DatabaseException);
}

TEST_F(Errors, ABusyLibraryThrowsBusyAfterTheTimeout)
{
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open_v2(Library.Path().toUtf8().constData(), &other, SQLITE_OPEN_READWRITE, nullptr), SQLITE_OK);
    // The exclusive lock keeps readers out only with a rollback journal; in WAL mode the select
    // below would get through.
    ASSERT_EQ(sqlite3_exec(other, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_busy_timeout(Database->Handle(), 100); // keep the test short
    try {
        Database->SelectSQL(QStringLiteral("SELECT * FROM Books"));
        FAIL();
    } catch (const DatabaseException& error) {
        EXPECT_EQ(error.ErrorNumber(), SQLITE_BUSY);
        EXPECT_EQ(error.Message(), QStringLiteral("database is locked"));
    }
    // Gives up the lock and the handle before the fixture is torn down.
    sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(other);
}
