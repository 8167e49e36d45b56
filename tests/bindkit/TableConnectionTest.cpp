/*
 * Tests the connection object that ties a window's controls to one table: its deferred opening
 * step, connecting to a file or a server, what it learns about the table, and how it moves through
 * rows. Creating a connection only schedules the opening step, which later binds the controls,
 * fills the list and raises the opening event. Some tests need a full window, while others use a
 * bare connection with just a table name and a database. A failure to connect is told by the
 * return value alone, whereas failures to read the table's structure leave a recorded message.
 */
#include "bindkit/TableConnection.h"
#include "bindkit/SearchField.h"
#include "platform/db/DatabaseException.h"
#include "platform/db/FieldType.h"
#include "platform/db/sqlite/SQLiteDatabase.h"
#include "support/ContractLibrary.h"
#include "support/KitTestWindow.h"
#include "support/RecordingServices.h"
#include "support/TempLibrary.h"

#include <QApplication>
#include <QDir>
#include <QUrl>
#include <gtest/gtest.h>
#include <memory>
#include <optional>

using namespace BindKit;

namespace {

class TableConnectionTest : public ::testing::Test
{
protected:
    // Has to be in place before a connection is created, because the constructor already schedules
    // its opening step through these services.
    RecordingServices Services;
    ScopedServices Scope{Services};
    TempLibrary Library;
};

} // namespace

TEST_F(TableConnectionTest, OpeningStepRunsOnceFromTheEventLoopBindsFillsAndRaisesOpening)
{
    KitTestWindow window(Library.Path());
    auto* search = new SearchField(&window);
    search->Table = QStringLiteral("Books");
    search->ShowAllRowsByDefault = true;
    int openings = 0;
    // The options and the event are set after construction, which works because the opening step
    // waits for the event loop.
    window.Connection->Opening = [&] { ++openings; };

    // Nothing happens before the event loop runs the deferred step.
    EXPECT_EQ(Services.PendingCallDelays(), std::vector<int>{100});
    // The control is not yet bound here. The same lookup succeeds after the step has run, and it
    // ignores the case of the column name.
    EXPECT_EQ(window.Connection->ControlForColumnDesktop(QStringLiteral("bookname")), nullptr);

    Services.RunDeferredCalls();
    EXPECT_EQ(openings, 1);
    EXPECT_EQ(window.Connection->ControlForColumnDesktop(QStringLiteral("bookname")), window.txtBookName);
    EXPECT_EQ(window.Connection->SearchField, search);
    EXPECT_EQ(window.List->RowCount(), Library.BookCount());
    EXPECT_EQ(window.txtBookName->text(), QStringLiteral("Pride and Prejudice"));
    // No call is left, so the step does not schedule itself again.
    EXPECT_EQ(Services.RunDeferredCalls(), 0);
    EXPECT_EQ(openings, 1);
}

TEST_F(TableConnectionTest, OpeningStepReportsAConnectionWithoutTableAndStillRaisesOpening)
{
    QWidget window;
    auto* connection = new TableConnection(&window);
    bool opened = false;
    connection->Opening = [&] { opened = true; };
    // The missing table is reported, but the event must still come, or a window waiting for it
    // would never finish its own setup.
    Services.RunDeferredCalls();
    EXPECT_TRUE(opened);
    EXPECT_EQ(Services.Messages(),
              QStringList{QStringLiteral("The Table property for an instance of BindKit.Connector cannot be nil.")});
}

TEST_F(TableConnectionTest, ConnectionDestroyedBeforeItsOpeningStepIsLeftAlone)
{
    {
        // Leaving the block deletes the window and the connection it owns while the scheduled call
        // is still waiting.
        QWidget window;
        new TableConnection(&window);
    }
    // The call is still made, as the count of 1 shows, so it must notice that its connection is
    // gone and not touch it.
    EXPECT_EQ(Services.RunDeferredCalls(), 1);
}

TEST_F(TableConnectionTest, ConnectedToAFile)
{
    TableConnection connection;
    EXPECT_FALSE(connection.Connected(QString()));
    EXPECT_EQ(connection.Connection, nullptr);

    ASSERT_TRUE(connection.Connected(Library.Path()));
    const DatabasePtr first = connection.Connection;
    // Once connected, the path is not looked at again: the call succeeds and keeps the same
    // database, even for a file that does not exist.
    EXPECT_TRUE(connection.Connected(QStringLiteral("/elsewhere/other.sqlite")));
    EXPECT_EQ(connection.Connection, first);
    EXPECT_TRUE(Services.Messages().isEmpty());
}

TEST_F(TableConnectionTest, ConnectedToAFileThatCannotBeOpenedFailsSilentlyAndCanBeRetried)
{
    TableConnection connection;
    // The folder itself has to be missing, since SQLite can create a file that does not exist but
    // not its folder.
    EXPECT_FALSE(connection.Connected(QDir(Library.Folder()).filePath(QStringLiteral("missing/folder/x.sqlite"))));
    EXPECT_EQ(connection.Connection, nullptr);
    EXPECT_TRUE(Services.Messages().isEmpty());
    EXPECT_EQ(Services.BeepCount(), 0);
    // Works because the failed attempt left no database behind; a leftover one would count as
    // already connected.
    EXPECT_TRUE(connection.Connected(Library.Path()));
}

TEST_F(TableConnectionTest, AServerThatCannotBeReachedFailsSilently)
{
    TableConnection connection;
    // Nothing is expected to listen on port 1 of the local machine, so the attempt fails without a
    // network.
    EXPECT_FALSE(connection.Connected(TableConnection::PostgreSQL, QStringLiteral("127.0.0.1"), 1,
                                      QStringLiteral("books"), QStringLiteral("me"), QStringLiteral("secret")));
    EXPECT_EQ(connection.Connection, nullptr);
    EXPECT_TRUE(Services.Messages().isEmpty());
}

namespace {

// The parts of the test server's address, and its password.
struct ServerParts
{
    QString Host;
    int Port = 0;
    QString DatabaseName;
    QString UserName;
    QString Password;
};

// Returns nothing when the address is invalid or the password is empty, and the test is then
// skipped. The path of an address begins with a slash, so mid(1) turns "/books" into "books". QUrl
// gives -1 as the port when the address names none.
std::optional<ServerParts> TestServerParts()
{
    const QUrl address(TestServerAddress());
    const QString password = TestServerPassword();
    if (!address.isValid() || password.isEmpty())
        return std::nullopt;
    return ServerParts{address.host(), address.port(), address.path().mid(1), address.userName(), password};
}

} // namespace

// The password given to Connected is the only one: libpq's own file is out of reach.
TEST_F(TableConnectionTest, ConnectedToAServerUsesThePasswordGivenAndNeverShowsIt)
{
    const std::optional<ServerParts> server = TestServerParts();
    if (!server)
        GTEST_SKIP() << NoTestServer;
    // Needs a name to last until the end of the test; a temporary would be undone at once.
    const WithoutPasswordFile onlyGiven;

    // The wrong password is tried first: if it were accepted, the success below would not show
    // that the given password was used.
    TableConnection refused;
    EXPECT_FALSE(refused.Connected(TableConnection::PostgreSQL, server->Host, server->Port, server->DatabaseName,
                                   server->UserName, QStringLiteral("not-the-password")));
    EXPECT_EQ(refused.Connection, nullptr);

    TableConnection connection;
    ASSERT_TRUE(connection.Connected(TableConnection::PostgreSQL, server->Host, server->Port, server->DatabaseName,
                                     server->UserName, server->Password));
    // A query without a table proves that the connection works, whatever the server's database
    // contains.
    EXPECT_EQ(connection.Connection->SelectSQL(QStringLiteral("SELECT 6 * 7"))->ColumnAt(0).IntegerValue(), 42);
    for (const QString& shown : Services.Calls())
        EXPECT_FALSE(shown.contains(server->Password));
}

TEST_F(TableConnectionTest, PrimaryKeyIsAskedOnceAndCached)
{
    TableConnection connection;
    connection.Table = QStringLiteral("Books");
    connection.Connection = std::make_shared<SQLiteDatabase>(Library.Path());
    EXPECT_EQ(connection.PrimaryKeyColumn(), QStringLiteral("BookID"));
    // Without a database only the cache can answer.
    connection.Connection->Close();
    EXPECT_EQ(connection.PrimaryKeyColumn(), QStringLiteral("BookID"));
    EXPECT_TRUE(Services.Messages().isEmpty());
}

TEST_F(TableConnectionTest, PrimaryKeyThatCannotBeDeterminedIsReportedAndNotCached)
{
    Library.Execute(QStringLiteral("CREATE TABLE Loose (Name TEXT)"));
    TableConnection connection;
    connection.Table = QStringLiteral("Loose");
    connection.Connection = std::make_shared<SQLiteDatabase>(Library.Path());
    // The table has no primary key, so the answer is an empty string with a message but no beep.
    // Callers have to check for the empty name.
    EXPECT_EQ(connection.PrimaryKeyColumn(), QString());
    EXPECT_EQ(Services.Messages(),
              QStringList{QStringLiteral("Error: The primary key for Loose could not be determined.")});
    EXPECT_EQ(Services.BeepCount(), 0);

    // A missing table name is treated differently from a missing key: it throws instead of
    // reporting. FAIL is reached only if no exception comes.
    connection.Table.clear();
    try {
        connection.PrimaryKeyColumn();
        FAIL() << "no exception";
    } catch (const DatabaseException& error) {
        EXPECT_EQ(error.Message(), QStringLiteral("The primary key cannot be found without a Table."));
    }
}

TEST_F(TableConnectionTest, ColumnTypesComeFromTheCachedColumnList)
{
    TableConnection connection;
    connection.Table = QStringLiteral("Books");
    connection.Connection = std::make_shared<SQLiteDatabase>(Library.Path());
    EXPECT_TRUE(FieldType::IsText(connection.TableColumnType(QStringLiteral("bookname"))));
    EXPECT_TRUE(FieldType::IsInteger(connection.TableColumnType(QStringLiteral("SeriesNumber"))));
    EXPECT_EQ(connection.TableColumnType(QStringLiteral("NoSuchColumn")), 0);
    // Fatal, because first() below needs a list that is not empty.
    ASSERT_EQ(connection.TableColumns.size(), 22);
    const QVariantMap key = connection.TableColumns.first();
    EXPECT_EQ(key.value(QStringLiteral("ColumnName")), QStringLiteral("BookID"));
    EXPECT_TRUE(key.value(QStringLiteral("IsPrimary")).toBool());
    // QVariantMap sorts its keys, so the expected names are in alphabetical order and not in the
    // order they were added.
    EXPECT_EQ(key.keys(), (QStringList{"ColumnName", "FieldType", "IsPrimary", "Length", "NotNull"}));
}

TEST_F(TableConnectionTest, SchemaPrefix)
{
    TableConnection connection;
    connection.Table = QStringLiteral("main.Books");
    EXPECT_EQ(connection.TableNameWithoutSchema(), QStringLiteral("Books"));
    connection.Table = QStringLiteral("Books");
    EXPECT_EQ(connection.TableNameWithoutSchema(), QStringLiteral("Books"));
}

TEST_F(TableConnectionTest, ColumnListFailureIsReported)
{
    TableConnection connection;
    connection.Table = QStringLiteral("Books");
    connection.Connection = std::make_shared<SQLiteDatabase>(Library.Path());
    // Closed before any column was asked for, so there is no cached list to fall back on.
    connection.Connection->Close();
    // The result is 0, the same as for an unknown column, so only the message tells the two apart.
    EXPECT_EQ(connection.TableColumnType(QStringLiteral("BookName")), 0);
    EXPECT_EQ(Services.Messages(), QStringList{QStringLiteral("Error getting table columns.")});
}

TEST_F(TableConnectionTest, RowWithPrimaryKeyFindsTheListRowAndReportsAbsence)
{
    KitTestWindow window(Library.Path());
    window.Open();
    // The result is a position in the list and not the key itself. A key that is not listed and a
    // null key both give -1.
    EXPECT_EQ(window.Connection->RowWithPrimaryKey(qlonglong(5)), window.ListRowOf(5));
    EXPECT_EQ(window.Connection->RowWithPrimaryKey(qlonglong(999)), -1);
    EXPECT_EQ(window.Connection->RowWithPrimaryKey(QVariant()), -1);
}

TEST_F(TableConnectionTest, QueryRowsShowsTheCurrentRowOfTheRowSet)
{
    KitTestWindow window(Library.Path());
    // Binds the controls without opening the window, so the rows come solely from the set passed
    // to QueryRows.
    window.Connection->BindAllControls(&window);
    window.Connection->QueryRows(window.Connection->Connection->SelectSQL(
        QStringLiteral("SELECT * FROM Books WHERE Author = ? ORDER BY SeriesNumber"),
        {QStringLiteral("Arthur Conan Doyle")}));
    // Indexes start at 0, so a last index of 3 means four books. Ordering by series number puts
    // number 1 first, which is book 4.
    EXPECT_EQ(window.Connection->LastRowIndex, 3);
    EXPECT_EQ(window.Connection->CurrentRowIndex, 0);
    EXPECT_EQ(window.txtBookName->text(), QStringLiteral("A Study in Scarlet"));
    EXPECT_EQ(window.Connection->PrimaryKeyValue.toLongLong(), 4);
}

TEST_F(TableConnectionTest, CloseUndoesAnEditInProgress)
{
    KitTestWindow window(Library.Path());
    window.Open();
    window.Connection->EditRow();
    window.txtAuthor->setText(QStringLiteral("Someone Else"));
    // Closing in the middle of an edit discards it: the form goes back to the loaded author, the
    // transaction ends, and the stored row is as it was.
    window.Connection->Close();
    EXPECT_FALSE(window.Connection->EditingRow());
    EXPECT_FALSE(window.Connection->TransactionActive());
    EXPECT_EQ(window.txtAuthor->text(), QStringLiteral("Jane Austen"));
    EXPECT_EQ(Library.QueryValue(QStringLiteral("SELECT Author FROM Books WHERE BookID = 1")),
              QStringLiteral("Jane Austen"));
}
