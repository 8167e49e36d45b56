/*
 * Follows an SQLite connection from opening to closing, with attention to what an unfinished
 * statement leaves behind. Locks are tested by a second connection to the same file, which either
 * holds one or tries to write. A row set with rows still to read keeps its statement open, so
 * closing the database has to end that statement, and any error this brings up has to reach the
 * caller.
 */
#include "platform/db/DatabaseException.h"
#include "platform/db/sqlite/SQLiteDatabase.h"
#include "support/LibraryTest.h"
#include "support/TempLibrary.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <chrono>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <stdexcept>
#include <thread>

TEST(SQLiteDatabaseConnect, MadeWithAFileIsConnectedAtOnce)
{
    // Declared before the database so that it is destroyed after it, and the file is not removed
    // under an open connection.
    TempLibrary library;
    SQLiteDatabase database(library.Path());
    EXPECT_TRUE(database.IsConnected());
    EXPECT_EQ(database.DatabaseFile(), library.Path());
    EXPECT_NE(database.Handle(), nullptr);
}

TEST(SQLiteDatabaseConnect, EmptyThenDatabaseFileThenConnect)
{
    TempLibrary library;
    SQLiteDatabase database;
    EXPECT_FALSE(database.IsConnected());
    EXPECT_EQ(database.Handle(), nullptr);
    // The file has to be named before Connect, which throws when none is set.
    database.SetDatabaseFile(library.Path());
    database.Connect();
    EXPECT_TRUE(database.IsConnected());
    EXPECT_NO_THROW(database.Connect()); // already connected to that file: nothing changes
    database.Close();
    EXPECT_FALSE(database.IsConnected());
}

TEST(SQLiteDatabaseConnect, AMissingFileIsAnErrorAndIsNotCreated)
{
    QTemporaryDir folder;
    // The folder exists and the file does not, so the missing file is the sole reason to fail.
    const QString missing = QDir(folder.path()).filePath(QStringLiteral("Missing.sqlite"));
    SQLiteDatabase database;
    database.SetDatabaseFile(missing);
    try {
        database.Connect();
        FAIL() << "Connect did not throw";
    } catch (const DatabaseException& error) {
        EXPECT_TRUE(error.NoConnection());
        EXPECT_TRUE(error.Message().contains(QStringLiteral("unable to open database file"))) << error.what();
        EXPECT_TRUE(error.Message().contains(missing)) << error.what();
    }
    EXPECT_FALSE(database.IsConnected());
    // SQLite can create a missing file when it opens one, so the disk is checked after each kind
    // of attempt.
    EXPECT_FALSE(QFile::exists(missing));
    EXPECT_FALSE(database.TryConnect());
    EXPECT_FALSE(QFile::exists(missing));
    // The braces matter: with parentheses around the name, the statement would declare a new
    // variable called missing instead of opening the file.
    EXPECT_THROW(SQLiteDatabase{missing}, DatabaseException);
}

TEST(SQLiteDatabaseConnect, AReadOnlyConnectionReadsButChangesNothing)
{
    TempLibrary library;
    const int books = library.BookCount();
    QFile file(library.Path());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // The whole file is kept as bytes, so that even a change which leaves the book count alone
    // would be noticed.
    const QByteArray before = file.readAll();
    file.close();

    SQLiteDatabase database(library.Path(), SQLiteDatabase::Access::ReadOnly);
    EXPECT_EQ(database.SelectSQL(QStringLiteral("SELECT COUNT(*) FROM Books"))->ColumnAt(0).IntegerValue(), books);
    // One change each to the rows, to the schema and to the file's header, where user_version is
    // stored.
    for (const char* change : {"DELETE FROM Books", "CREATE TABLE Other (x)", "PRAGMA user_version = 7"}) {
        try {
            database.ExecuteSQL(QString::fromLatin1(change));
            ADD_FAILURE() << change << " was not refused";
        } catch (const DatabaseException& error) {
            EXPECT_EQ(error.DatabaseCode(), QString::number(SQLITE_READONLY)) << change;
        }
    }
    database.Close();

    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), before);
    // The database file must be alone in its folder, with no journal left beside it.
    EXPECT_EQ(QDir(library.Folder()).entryList(QDir::Files), QStringList{QStringLiteral("Tomekeep.sqlite")});
}

TEST(SQLiteDatabaseConnect, TryConnectReportsSuccess)
{
    TempLibrary library;
    SQLiteDatabase database;
    database.SetDatabaseFile(library.Path());
    EXPECT_TRUE(database.TryConnect());
    EXPECT_TRUE(database.IsConnected());
}

TEST(SQLiteDatabaseConnect, NoFileSetIsAnError)
{
    SQLiteDatabase database;
    EXPECT_THROW(database.Connect(), DatabaseException);
    EXPECT_FALSE(database.TryConnect());
}

TEST(SQLiteDatabaseConnect, EveryOperationOnAClosedDatabaseThrows)
{
    SQLiteDatabase database;
    // The SQL is valid, so the closed connection is what makes these calls fail.
    EXPECT_THROW(database.ExecuteSQL(QStringLiteral("SELECT 1")), DatabaseException);
    EXPECT_THROW(database.SelectSQL(QStringLiteral("SELECT 1")), DatabaseException);
    EXPECT_THROW(database.Prepare(QStringLiteral("SELECT 1")), DatabaseException);
    EXPECT_THROW(database.TableColumns(QStringLiteral("Books")), DatabaseException);
    EXPECT_THROW(database.AddRow(QStringLiteral("Books"), DatabaseRow()), DatabaseException);
    EXPECT_THROW(database.LastRowID(), DatabaseException);
    EXPECT_THROW(database.BeginTransaction(), DatabaseException);
}

TEST(SQLiteDatabaseConnect, HasABusyTimeoutInsteadOfFailingAtOnce)
{
    TempLibrary library;
    SQLiteDatabase database(library.Path());
    // A short lock held elsewhere is waited for; without a busy timeout SQLite would fail at once.
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open_v2(library.Path().toUtf8().constData(), &other, SQLITE_OPEN_READWRITE, nullptr), SQLITE_OK);
    // Outside WAL mode an exclusive transaction keeps readers out as well, so a plain select is
    // enough to run into it.
    ASSERT_EQ(sqlite3_exec(other, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr), SQLITE_OK);
    // The release needs a thread of its own, because the select below blocks this one while it
    // waits for the 300 milliseconds to pass.
    std::thread releaser([other] {
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        sqlite3_exec(other, "COMMIT", nullptr, nullptr, nullptr);
    });
    EXPECT_NO_THROW(database.SelectSQL(QStringLiteral("SELECT COUNT(*) FROM Books")));
    // The thread uses the other connection, so it must end before that is closed; a std::thread
    // destroyed without a join would also end the program.
    releaser.join();
    sqlite3_close(other);
}

TEST(SQLiteDatabaseConnect, RowSetsOutliveTheirDatabase)
{
    TempLibrary library;
    // Declared outside the block so that the row set lives on when the database is destroyed.
    RowSetPtr rows;
    {
        SQLiteDatabase database(library.Path());
        rows = database.SelectSQL(QStringLiteral("SELECT BookName FROM Books ORDER BY BookID"));
    }
    // The current row was read before the database went; stepping on is refused.
    EXPECT_EQ(rows->Column(QStringLiteral("BookName")).StringValue(), QStringLiteral("Pride and Prejudice"));
    EXPECT_THROW(rows->MoveToNextRow(), DatabaseException);
}

TEST(SQLiteDatabaseConnect, ClosingReleasesTheReadLockOfAnOpenRowSet)
{
    TempLibrary library;
    SQLiteDatabase database(library.Path());
    RowSetPtr rows = database.SelectSQL(QStringLiteral("SELECT * FROM Books"));
    // Confirms that the select stands on a row; with more books to come its statement is
    // unfinished and still holds the lock.
    ASSERT_FALSE(rows->AfterLastRow());
    database.Close();
    // Another connection can write (a read lock left behind would make it fail as busy).
    EXPECT_NO_THROW(library.AddBook({{QStringLiteral("BookName"), QStringLiteral("After close")}}));
}

// A statement's changes are committed only when it ends. Rows added through
// RETURNING and not all read yet end when the library closes, and a commit
// failing there (here a deferred foreign key) must be told, not dropped.
class UnfinishedChange : public LibraryTest
{
protected:
    UnfinishedChange() : LibraryTest(false) {}

    void SetUp() override
    {
        // SQLite leaves foreign keys unchecked unless each connection asks for it. Without this
        // the commit would succeed and the tests would have no failure to see.
        Database->ExecuteSQL(QStringLiteral("PRAGMA foreign_keys = ON"));
        Database->ExecuteSQL(QStringLiteral("CREATE TABLE Shelves (ShelfID INTEGER PRIMARY KEY)"));
        // A deferred key is checked at the commit and not at the insert, so the rows come back
        // first and the error follows when the statement ends.
        Database->ExecuteSQL(QStringLiteral("CREATE TABLE Placed (PlacedID INTEGER PRIMARY KEY, Shelf REFERENCES "
                                            "Shelves DEFERRABLE INITIALLY DEFERRED)"));
    }

    RowSetPtr PlaceOnMissingShelves()
    {
        // Shelves is empty, so each of the four rows breaks the key. Four rows also leave some
        // unread after the first, which keeps the statement open.
        return Database->SelectSQL(
            QStringLiteral("INSERT INTO Placed (Shelf) VALUES (1), (2), (3), (4) RETURNING PlacedID"));
    }
};

TEST_F(UnfinishedChange, ClosingTellsOfACommitThatFailed)
{
    const RowSetPtr placed = PlaceOnMissingShelves();
    ASSERT_FALSE(placed->AfterLastRow());

    EXPECT_THAT([&] { Database->Close(); },
                testing::ThrowsMessage<DatabaseException>(testing::HasSubstr("FOREIGN KEY constraint failed")));
    // Close throws and yet leaves the database closed, so a caller need not close it a second
    // time.
    EXPECT_FALSE(Database->IsConnected());
    // The failed commit was rolled back, so none of the four rows remains.
    EXPECT_EQ(Library.QueryValue(QStringLiteral("SELECT COUNT(*) FROM Placed")).toInt(), 0);
}

// Reading stopped by the reader's own failure reports that failure, not the
// one of the change it left unfinished.
TEST_F(UnfinishedChange, AReaderThatFailsIsTheFailureReported)
{
    const RowSetPtr placed = PlaceOnMissingShelves();

    // The reader throws a type other than DatabaseException, which shows which of the two failures
    // came out.
    EXPECT_THROW(placed->ReadRemainingRows([](const RowValues&) { throw std::runtime_error("the reader failed"); }),
                 std::runtime_error);
    // The row set counts as finished after the failure, so Close below has no open statement left
    // to report on.
    EXPECT_TRUE(placed->AfterLastRow());
    EXPECT_NO_THROW(Database->Close());
}

class SingleRowSelect : public LibraryTest
{
};

TEST_F(SingleRowSelect, ReleasesTheReadLockAtOnce)
{
    // A one-row select has read its end already: a writer elsewhere is not blocked.
    RowSetPtr row = Database->SelectSQL(QStringLiteral("SELECT * FROM Books WHERE BookID = ?"), {1});
    // The row stays current although the statement has ended, and it is still readable after the
    // write below.
    ASSERT_FALSE(row->AfterLastRow());
    EXPECT_NO_THROW(Library.AddBook({{QStringLiteral("BookName"), QStringLiteral("Concurrent")}}));
    EXPECT_EQ(row->Column(QStringLiteral("BookID")).IntegerValue(), 1);
}
