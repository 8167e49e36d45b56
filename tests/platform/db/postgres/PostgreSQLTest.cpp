/*
 * Exercises the PostgreSQL side of the database layer, from opening an address to the values read
 * back. The plain tests call the address parser and PlaceholderText::Split directly, while the
 * OnPostgreSQLServer tests share the Database and Library of ContractTest. Those send statements
 * through Database and in several places check the outcome through Library, so a result is not
 * judged solely by the object that made it. Expected counts rest on the twelve sample books the
 * library starts with.
 */
#include "library/OpenLibrary.h"
#include "platform/db/DatabaseException.h"
#include "platform/db/FieldType.h"
#include "platform/db/open/DatabaseFactory.h"
#include "platform/db/postgres/PlaceholderText.h"
#include "platform/db/postgres/PostgreSQLDatabase.h"
#include "platform/db/postgres/PostgreSQLSpareConnection.h"
#include "support/ContractTest.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QUrl>
#include <gtest/gtest.h>
#include <optional>

namespace {

// Letters, digits and hyphens need no escaping in a URL, so the text stays the same in each
// address form and a plain search finds it in a message.
const QString Secret = QStringLiteral("Wr0ng-S3cret-Pa55");

// Sets an environment variable for one scope, putting back what was there.
class ScopedEnvironment
{
public:
    // The pointer is kept, not the text, so the name has to outlive the object; a string literal
    // does.
    ScopedEnvironment(const char* name, const QByteArray& value) : name_(name)
    {
        // Asking whether the variable is set keeps one that was set but empty apart from one that
        // did not exist. The old value has to be read before it is overwritten below.
        if (qEnvironmentVariableIsSet(name))
            old_ = qgetenv(name);
        qputenv(name, value);
    }
    ~ScopedEnvironment()
    {
        // A variable that did not exist before is removed again, since leaving it empty would
        // still count as set.
        if (old_)
            qputenv(name_, *old_);
        else
            qunsetenv(name_);
    }

private:
    const char* name_;
    std::optional<QByteArray> old_;
};

// The message of the DatabaseException that opening address throws.
QString OpeningFailure(const QString& address)
{
    // Parsing and opening are both inside the try, so an address may be refused at either step.
    try {
        OpenLibraryDatabase(LibraryAddress::Parse(address));
    } catch (const DatabaseException& error) {
        return error.Message();
    }
    // Records the failure without leaving the calling test, so the remaining addresses are still
    // tried.
    ADD_FAILURE() << "opening succeeded: " << address.toStdString();
    return {};
}

// Tests that need the server; without one they are skipped.
class OnPostgreSQLServer : public ContractTest
{
};

} // namespace

// The suite takes the database kind as its parameter and gets a single value here, so each TEST_P
// below runs once.
INSTANTIATE_TEST_SUITE_P(Only, OnPostgreSQLServer, ::testing::Values(DatabaseKind::PostgreSQL), DatabaseKindName);

TEST(PostgreSQLAddresses, APasswordInTheAddressIsRefusedAndNeverRepeated)
{
    // The password appears as URL user information, as a query parameter and in the key=value
    // form, bare and quoted. Other entries add a fault of their own, such as the bracket missing
    // after "[::1" or an unknown option, so that an error about that fault is checked for the
    // password too.
    const QString addresses[] = {
        QStringLiteral("postgresql://tomekeep:%1@127.0.0.1:1/none").arg(Secret),
        QStringLiteral("postgresql://127.0.0.1:1/none?user=tomekeep&password=%1").arg(Secret),
        QStringLiteral("postgresql://tomekeep:%1@127.0.0.1:1/none?sslmode=disable").arg(Secret),
        // libpq's own message for an address it cannot read quotes the whole
        // address.
        QStringLiteral("postgresql://tomekeep:%1@[::1/none").arg(Secret),
        QStringLiteral("postgresql://tomekeep:%1@127.0.0.1:1/none?nosuchoption=1").arg(Secret),
        // Read as a file path, these made folders named after the address.
        QStringLiteral("POSTGRESQL://tomekeep:%1@127.0.0.1:1/none").arg(Secret),
        QStringLiteral("host=127.0.0.1 port=1 dbname=none password=%1").arg(Secret),
        QStringLiteral("host=127.0.0.1 password='%1' port=1").arg(Secret),
    };
    for (const QString& address : addresses) {
        const QString message = OpeningFailure(address);
        // An exception without text would pass the next check, so the message has to say something
        // as well.
        EXPECT_FALSE(message.isEmpty()) << address.toStdString();
        EXPECT_FALSE(message.contains(Secret)) << message.toStdString();
    }
}

TEST(PlaceholderText, QuestionMarksOutsideQuotesAndCommentsBecomeNumberedValues)
{
    struct Case
    {
        const char* sql;
        const char* text;
        // How many values the statement takes, not how many marks it has: "$2, $1, $2" gives 2,
        // because the repeated $2 is the same value.
        int values;
    };
    const Case cases[] = {
        {"SELECT ?, ?", "SELECT $1, $2", 2},
        {"SELECT '?', ?", "SELECT '?', $1", 1},
        {"SELECT 'it''s ?', ?", "SELECT 'it''s ?', $1", 1},
        {"SELECT E'a\\'?', ?", "SELECT E'a\\'?', $1", 1},
        {"SELECT \"we?ird\" FROM t WHERE a = ?", "SELECT \"we?ird\" FROM t WHERE a = $1", 1},
        {"SELECT $$ ? $$, $tag$ ?; $tag$, ?", "SELECT $$ ? $$, $tag$ ?; $tag$, $1", 1},
        {"SELECT 1 -- why?\n, ?", "SELECT 1  \n, $1", 1},
        {"SELECT /* ? /* ? */ ? */ ?", "SELECT   $1", 1},
        {"SELECT $2, $1, $2", "SELECT $2, $1, $2", 2},
        {"SELECT a$b FROM t", "SELECT a$b FROM t", 0},
    };
    for (const Case& c : cases) {
        const auto statements = PlaceholderText::Split(QString::fromUtf8(c.sql));
        // Stops the test on a wrong count, because the lines below read the first element.
        ASSERT_EQ(statements.size(), 1u) << c.sql;
        EXPECT_EQ(statements[0].text, QString::fromUtf8(c.text)) << c.sql;
        EXPECT_EQ(statements[0].valueCount, c.values) << c.sql;
    }
    // The two styles cannot be mixed: the question mark would be numbered $1 as well and clash
    // with the written one.
    EXPECT_THROW(PlaceholderText::Split(QStringLiteral("SELECT ?, $1")), DatabaseException);
}

TEST(PlaceholderText, SplitsStatementsAtSemicolonsOutsideQuotes)
{
    // The semicolon in quotes stays in the first statement, the one in the comment splits nothing,
    // and the empty stretch between two semicolons is dropped. Numbering starts again at $1 in the
    // second statement.
    const auto statements =
        PlaceholderText::Split(QStringLiteral("INSERT INTO t VALUES (?, ';'); ; -- nothing;\n UPDATE t SET a = ?;"));
    ASSERT_EQ(statements.size(), 2u);
    EXPECT_EQ(statements[0].text, QStringLiteral("INSERT INTO t VALUES ($1, ';')"));
    EXPECT_EQ(statements[1].text, QStringLiteral("UPDATE t SET a = $1"));
    EXPECT_EQ(statements[1].valueCount, 1);
    EXPECT_TRUE(PlaceholderText::Split(QStringLiteral(" ; /* only a comment */ ")).empty());
}

// A result asked for in parts is read on a connection of its own, so the
// main one stays free; any other select runs on the main connection, where
// the locks it may take belong, whatever its text.
TEST_P(OnPostgreSQLServer, OnlyAResultAskedForInPartsIsReadBesideTheMainConnection)
{
    // PostgreSQL serves each connection from a process of its own, so equal process ids mean the
    // same connection and different ones mean another.
    const auto process = [](const RowSetPtr& rows) { return rows->ColumnAt(0).IntegerValue(); };
    const qint64 main = process(Database->SelectSQL(QStringLiteral("SELECT pg_backend_pid() FROM Books")));
    EXPECT_NE(process(Database->SelectSQLInParts(QStringLiteral("SELECT pg_backend_pid() FROM Books"))), main);
    EXPECT_EQ(process(Database->SelectSQL(QStringLiteral("SELECT pg_backend_pid() FROM Books LIMIT 1 FOR SHARE"))),
              main);
    const std::unique_ptr<PreparedSQLStatement> prepared =
        Database->Prepare(QStringLiteral("SELECT pg_backend_pid() FROM Books WHERE BookID > ?"));
    // Values are bound from index 0, which is the first question mark; any BookID above 0 matches.
    prepared->Bind(0, 0);
    EXPECT_EQ(process(prepared->SelectSQL()), main);
    EXPECT_NE(process(prepared->SelectSQLInParts()), main);
}

// A server that had no connection left for the spare one (a role's limit
// here) is asked again once the wait has passed, not on every select.
TEST_P(OnPostgreSQLServer, ASpareConnectionThatCouldNotBeMadeIsTriedAgainLater)
{
    // Roles belong to the whole server, not to one database, so the process id keeps test runs
    // going on at the same time apart. The DROP below clears a role left by an earlier run that
    // had the same id.
    const QString role = QStringLiteral("tomekeep_spare_%1").arg(QCoreApplication::applicationPid());
    const QString password = QStringLiteral("spare-password");
    Database->ExecuteSQL(QStringLiteral("DROP ROLE IF EXISTS %1").arg(role));
    // With a limit of 0 the server turns down each login of this ordinary role, even with the
    // right password.
    Database->ExecuteSQL(QStringLiteral("CREATE ROLE %1 LOGIN CONNECTION LIMIT 0 PASSWORD '%2'").arg(role, password));
    const QUrl server(TestServerAddress());
    // The URL's path is "/name", so mid(1) leaves the bare database name.
    const QString address = ServerAddressFromParts(server.host(), server.port(), server.path().mid(1), role);
    // Both objects meet the same refusal and differ in the wait alone: none at all, or an hour.
    PostgreSQLSpareConnection everyTime(address, password, std::chrono::milliseconds(0));
    PostgreSQLSpareConnection inAnHour(address, password, std::chrono::hours(1));

    EXPECT_EQ(everyTime.Lend(), nullptr);
    EXPECT_EQ(inAnHour.Lend(), nullptr);
    Database->ExecuteSQL(QStringLiteral("ALTER ROLE %1 CONNECTION LIMIT 2").arg(role));
    const PostgreSQLHandlePtr lent = everyTime.Lend();
    EXPECT_NE(lent, nullptr);
    // The server would accept a login now, so a null here shows that the hour's wait is kept and
    // that no new attempt was made.
    EXPECT_EQ(inAnHour.Lend(), nullptr);

    everyTime.Close();
    Database->ExecuteSQL(QStringLiteral("DROP ROLE %1").arg(role));
}

TEST_P(OnPostgreSQLServer, AWrongPasswordFailsWithoutShowingIt)
{
    // libpq takes the password from PGPASSWORD when the address has none. The guard puts the real
    // one back at the end of the test, also when FAIL returns early.
    const ScopedEnvironment password("PGPASSWORD", Secret.toUtf8());
    try {
        OpenLibraryDatabase(LibraryAddress::Parse(Library->Address()));
        FAIL() << "a wrong password was taken";
    } catch (const DatabaseException& error) {
        EXPECT_TRUE(error.NoConnection()) << error.what();
        // The reason must still reach the user, so the word is expected while the value itself
        // must be absent.
        EXPECT_TRUE(error.Message().contains(QStringLiteral("password"))) << error.what();
        EXPECT_FALSE(error.Message().contains(Secret)) << error.what();
    }
}

TEST_P(OnPostgreSQLServer, AQuestionMarkInALiteralIsNoPlaceholder)
{
    // The one mark outside literals and comments takes "x", in the second column. The E'' string
    // holds an escaped quote followed by the mark, hence the two characters expected for the
    // third.
    RowSetPtr rows = Database->SelectSQL(
        QStringLiteral("SELECT '?' AS a, ? AS b, E'\\'?' AS c, $$?$$ AS d /* ? */ -- ?\n"), {QStringLiteral("x")});
    EXPECT_EQ(rows->ColumnAt(0).StringValue(), QStringLiteral("?"));
    EXPECT_EQ(rows->ColumnAt(1).StringValue(), QStringLiteral("x"));
    EXPECT_EQ(rows->ColumnAt(2).StringValue(), QStringLiteral("'?"));
    EXPECT_EQ(rows->ColumnAt(3).StringValue(), QStringLiteral("?"));
    // A mark inside a literal does not count as mixing styles, so it may stand beside $1.
    Database->ExecuteSQL(QStringLiteral("UPDATE Books SET Review = 'Why?' WHERE BookID = $1"), {1});
    EXPECT_EQ(Library->QueryValue(QStringLiteral("SELECT Review FROM Books WHERE BookID = 1")).toString(),
              QStringLiteral("Why?"));
}

TEST_P(OnPostgreSQLServer, AFailedStatementInATransactionUndoesOnlyItself)
{
    Database->BeginTransaction();
    Database->ExecuteSQL(QStringLiteral("DELETE FROM Books WHERE BookID = 1"));
    // PostgreSQL by itself refuses each further statement of a transaction after one has failed,
    // until a rollback, so the failed insert has to be undone on its own.
    EXPECT_THROW(Database->ExecuteSQL(QStringLiteral("INSERT INTO Books (BookID) VALUES (2)")), DatabaseException);
    // The transaction goes on, as on SQLite, and its rollback undoes all of it.
    Database->ExecuteSQL(QStringLiteral("DELETE FROM Books WHERE BookID = 3"));
    // Twelve books less the two deleted: the deletion before the failure still holds and the one
    // after it took effect.
    EXPECT_EQ(Database->SelectSQL(QStringLiteral("SELECT COUNT(*) FROM Books"))->ColumnAt(0).IntegerValue(), 10);
    Database->RollbackTransaction();
    EXPECT_EQ(Library->BookCount(), 12);

    Database->BeginTransaction();
    Database->ExecuteSQL(QStringLiteral("DELETE FROM Books WHERE BookID = 1"));
    // A failing select must not spoil the transaction either. A plain COMMIT after an error would
    // roll back and leave twelve books, not eleven.
    EXPECT_THROW(Database->SelectSQL(QStringLiteral("SELECT 1 / 0")), DatabaseException);
    Database->CommitTransaction();
    EXPECT_EQ(Library->BookCount(), 11);
}

TEST_P(OnPostgreSQLServer, ValuesComeBackAsOnSQLite)
{
    Database->ExecuteSQL(QStringLiteral("CREATE TABLE Kinds (K integer PRIMARY KEY, I bigint, S "
                                        "smallint, R real, "
                                        "N numeric(10, 2), T varchar(40), B bytea, D date, TS "
                                        "timestamp, F boolean)"));
    // The bigint is 2^53 + 1, which a double cannot hold, so a detour through one would show as a
    // changed last digit. The bytes are given with their length because the first is zero. The
    // second row has a NULL in each tested column.
    Database->ExecuteSQL(QStringLiteral("INSERT INTO Kinds VALUES (1, ?, ?, ?, ?, ?, ?, ?, ?, ?), "
                                        "(2, NULL, NULL, "
                                        "NULL, NULL, NULL, NULL, NULL, NULL, NULL)"),
                         {qlonglong(9007199254740993LL), 7, 2.5, 12.25, QStringLiteral("Zoë"),
                          QByteArray("\x00\x01\xff", 3), QDate(2026, 12, 13),
                          QDateTime(QDate(2026, 12, 13), QTime(15, 4, 5)), true});
    RowSetPtr rows = Database->SelectSQL(QStringLiteral("SELECT I, S, R, N, T, B, D, TS, F FROM Kinds ORDER BY K"));
    struct Expected
    {
        QVariant value;
        int type;
    };
    // Smallint and boolean come back as 64-bit integers, and dates and timestamps as text, while
    // the column type still tells them apart.
    const Expected expected[] = {
        {qlonglong(9007199254740993LL), FieldType::Int64},
        {qlonglong(7), FieldType::SmallInt},
        {2.5, FieldType::Double},
        {12.25, FieldType::Decimal},
        {QStringLiteral("Zoë"), FieldType::Char},
        {QByteArray("\x00\x01\xff", 3), FieldType::Blob},
        {QStringLiteral("2026-12-13"), FieldType::Date},
        {QStringLiteral("2026-12-13 15:04:05"), FieldType::Timestamp},
        {qlonglong(1), FieldType::Boolean},
    };
    for (int i = 0; i < static_cast<int>(std::size(expected)); ++i) {
        EXPECT_EQ(rows->ColumnAt(i).Value(), expected[i].value) << i;
        // QVariant compares numbers across types, so an int 7 would equal a qlonglong 7; the type
        // needs its own check.
        EXPECT_EQ(rows->ColumnAt(i).Value().typeId(), expected[i].value.typeId()) << i;
        EXPECT_EQ(rows->ColumnType(i), expected[i].type) << i;
    }
    rows->MoveToNextRow();
    for (int i = 0; i <= rows->LastColumnIndex(); ++i)
        EXPECT_TRUE(rows->ColumnAt(i).IsNull()) << i;
}

TEST_P(OnPostgreSQLServer, TableColumnsOfTheServersTypes)
{
    // PostgreSQL folds unquoted names to lower case, so the columns are expected as "a" to "h",
    // and the table is still found when asked for as "Mixed".
    Database->ExecuteSQL(QStringLiteral("CREATE TABLE Mixed (A varchar(40), B numeric(10, 2), C bigint NOT NULL, "
                                        "D boolean, E timestamp, F json, G real, H bytea, PRIMARY KEY (A, C))"));
    RowSetPtr columns = Database->TableColumns(QStringLiteral("Mixed"));
    struct Expected
    {
        const char* name;
        int type;
        bool primary;
        bool notNull;
        int length;
    };
    // A is not declared NOT NULL but is in the primary key, which implies it. For numeric(10, 2)
    // the length is the precision, 10, and json has no field type of its own.
    const Expected expected[] = {
        {"a", FieldType::Char, true, true, 40},       {"b", FieldType::Decimal, false, false, 10},
        {"c", FieldType::Int64, true, true, 0},       {"d", FieldType::Boolean, false, false, 0},
        {"e", FieldType::Timestamp, false, false, 0}, {"f", FieldType::Unknown, false, false, 0},
        {"g", FieldType::Double, false, false, 0},    {"h", FieldType::Blob, false, false, 0},
    };
    ASSERT_EQ(columns->RowCount(), static_cast<int>(std::size(expected)));
    for (const Expected& column : expected) {
        EXPECT_EQ(columns->Column(QStringLiteral("ColumnName")).StringValue(), QString::fromLatin1(column.name));
        EXPECT_EQ(columns->Column(QStringLiteral("FieldType")).IntegerValue(), column.type) << column.name;
        EXPECT_EQ(columns->Column(QStringLiteral("IsPrimary")).BooleanValue(), column.primary) << column.name;
        EXPECT_EQ(columns->Column(QStringLiteral("NotNull")).BooleanValue(), column.notNull) << column.name;
        EXPECT_EQ(columns->Column(QStringLiteral("Length")).IntegerValue(), column.length) << column.name;
        columns->MoveToNextRow();
    }
}

TEST_P(OnPostgreSQLServer, RowsStayReadableAfterTheDatabaseCloses)
{
    RowSetPtr rows = Database->SelectSQL(QStringLiteral("SELECT BookName FROM Books ORDER BY BookID"));
    Database->Close();
    EXPECT_FALSE(Database->IsConnected());
    // Read after Close, so the row must already be held by the row set and not depend on the
    // connection.
    EXPECT_EQ(rows->ColumnAt(0).StringValue(), QStringLiteral("Pride and Prejudice"));
    EXPECT_THROW(Database->SelectSQL(QStringLiteral("SELECT 1")), DatabaseException);
}
