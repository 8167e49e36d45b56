// Results longer than the part a server sends at a time (1,000 rows): every
// way of reading crosses the parts, and the connection serves other
// statements while such a result is half read.
#include "platform/db/DatabaseException.h"
#include "platform/db/Transaction.h"
#include "support/ContractTest.h"

#include <gtest/gtest.h>
#include <stdexcept>
#include <vector>

namespace {

constexpr int Books = 2500;

class LongResult : public ContractTest
{
protected:
    LongResult() : ContractTest(false) {}

    void SetUp() override
    {
        ContractTest::SetUp();
        if (!IsSkipped())
            Library->AddGeneratedBooks(Books);
    }

    // Book n has SeriesNumber n, so a row's number tells its place.
    RowSetPtr AllBooks()
    {
        return Database->SelectSQLInParts(
            QStringLiteral("SELECT BookID, Author, SeriesNumber FROM Books ORDER BY BookID"));
    }

    static qint64 Number(const RowSetPtr& rows) { return rows->Column(QStringLiteral("SeriesNumber")).IntegerValue(); }

    static void ReadNext(RowSet& rows, int count, std::vector<qint64>& numbers)
    {
        rows.ReadNextRows(count, [&](const RowValues& values) { numbers.push_back(values.Value(2).toLongLong()); });
    }

    static std::vector<qint64> OneToBooks()
    {
        std::vector<qint64> numbers;
        for (qint64 n = 1; n <= Books; ++n)
            numbers.push_back(n);
        return numbers;
    }
};

} // namespace

// Parts of the list's size and of other sizes, a walk row by row and a read
// to the end take turns on one row set: every row comes once, in order.
TEST_P(LongResult, EveryWayOfReadingGivesEveryRowInOrder)
{
    RowSetPtr rows = AllBooks();
    std::vector<qint64> numbers;
    ReadNext(*rows, 700, numbers);
    EXPECT_EQ(Number(rows), 701);
    for (int i = 0; i < 800; ++i) {
        numbers.push_back(Number(rows));
        rows->MoveToNextRow();
    }
    ReadNext(*rows, 1000, numbers);
    rows->ReadRemainingRows([&](const RowValues& values) { numbers.push_back(values.Value(2).toLongLong()); });

    EXPECT_EQ(numbers, OneToBooks());
    EXPECT_TRUE(rows->AfterLastRow());
    ReadNext(*rows, 10, numbers);
    EXPECT_EQ(numbers.size(), size_t(Books));
}

// A forward walk keeps only the part it is in: going back past it reads the
// rows again, and RowCount fetches the rest without moving.
TEST_P(LongResult, RowCountAndBackwardMovesWorkFromAPartWellIntoTheResult)
{
    RowSetPtr rows = AllBooks();
    std::vector<qint64> passed;
    ReadNext(*rows, 1000, passed);
    ASSERT_EQ(Number(rows), 1001);

    rows->MoveToPreviousRow();
    EXPECT_EQ(Number(rows), 1000);
    EXPECT_EQ(rows->RowCount(), Books);
    EXPECT_EQ(Number(rows), 1000);
    rows->MoveToNextRow();
    EXPECT_EQ(Number(rows), 1001);

    rows->MoveToLastRow();
    EXPECT_EQ(Number(rows), Books);
    rows->MoveToNextRow();
    EXPECT_TRUE(rows->AfterLastRow());
    rows->MoveToPreviousRow();
    EXPECT_EQ(Number(rows), Books);
    rows->MoveToFirstRow();
    EXPECT_EQ(Number(rows), 1);
    EXPECT_EQ(rows->RowCount(), Books);
}

// A reader that fails part way gives the rest up, as ReadRemainingRows does;
// the rows can still be read again from the first.
TEST_P(LongResult, AReaderThatThrowsGivesUpTheRowsNotRead)
{
    RowSetPtr rows = AllBooks();
    rows->MoveToNextRow();
    int handed = 0;
    EXPECT_THROW(rows->ReadNextRows(2000,
                                    [&](const RowValues&) {
                                        if (++handed == 1200)
                                            throw std::runtime_error("the reader failed");
                                    }),
                 std::runtime_error);
    EXPECT_TRUE(rows->AfterLastRow());
    std::vector<qint64> numbers;
    ReadNext(*rows, 10, numbers);
    EXPECT_TRUE(numbers.empty());

    rows->MoveToFirstRow();
    EXPECT_EQ(Number(rows), 1);
    EXPECT_EQ(rows->RowCount(), Books);
}

// The form loads and saves books while the list has read only part of its
// result: selects, a second long result, a change in a transaction and a
// save through the half-read row set itself all work, and the result then
// reads on to its end.
TEST_P(LongResult, TheDatabaseServesOtherStatementsWhileAResultIsHalfRead)
{
    RowSetPtr list = AllBooks();
    std::vector<qint64> numbers;
    ReadNext(*list, 1200, numbers);

    RowSetPtr one = Database->SelectSQL(QStringLiteral("SELECT BookName FROM Books WHERE SeriesNumber = ?"), {2400});
    EXPECT_EQ(one->ColumnAt(0).StringValue(), QStringLiteral("Book 2400"));
    RowSetPtr other = Database->SelectSQLInParts(QStringLiteral("SELECT SeriesNumber FROM Books ORDER BY BookID DESC"));
    EXPECT_EQ(other->ColumnAt(0).IntegerValue(), Books);
    {
        Transaction change(*Database);
        Database->ExecuteSQL(QStringLiteral("UPDATE Books SET BookName = 'Renamed' WHERE SeriesNumber = ?"), {10});
        change.Commit();
    }
    DatabaseRow key;
    key.Column(QStringLiteral("BookID")).SetValue(list->Column(QStringLiteral("BookID")).Value());
    DatabaseRow author;
    author.Column(QStringLiteral("Author")).SetValue(QStringLiteral("Saved Midway"));
    Database->UpdateRow(QStringLiteral("Books"), key, author);
    EXPECT_EQ(other->RowCount(), Books);

    ReadNext(*list, Books, numbers);
    EXPECT_EQ(numbers, OneToBooks());
    EXPECT_EQ(Library->QueryValue(QStringLiteral("SELECT BookName FROM Books WHERE SeriesNumber = 10")).toString(),
              "Renamed");
    EXPECT_EQ(Library->QueryValue(QStringLiteral("SELECT Author FROM Books WHERE SeriesNumber = 1201")).toString(),
              "Saved Midway");
}

INSTANTIATE_CONTRACT_TESTS(LongResult);

namespace {

class LongResultOnServer : public LongResult
{
protected:
    // Transactions reading Books, other than the test's own helper (the
    // server's autovacuum, which may analyze the table, takes another lock).
    int TransactionsReadingBooks() const
    {
        return Library
            ->QueryValue(QStringLiteral("SELECT count(*) FROM pg_locks WHERE relation = 'books'::regclass "
                                        "AND mode = 'AccessShareLock' AND pid <> pg_backend_pid()"))
            .toInt();
    }
};

} // namespace

INSTANTIATE_TEST_SUITE_P(Only, LongResultOnServer, ::testing::Values(DatabaseKind::PostgreSQL), DatabaseKindName);

// A half-read result is read from a cursor, which holds a transaction of the
// spare connection until the rows are read or given up; the main connection
// holds none meanwhile.
TEST_P(LongResultOnServer, AResultReadInPartsHoldsATransactionOnlyUntilItIsReadOrGivenUp)
{
    RowSetPtr read = AllBooks();
    EXPECT_EQ(TransactionsReadingBooks(), 1);
    read->ReadRemainingRows([](const RowValues&) {});
    EXPECT_EQ(TransactionsReadingBooks(), 0);

    RowSetPtr givenUp = AllBooks();
    givenUp->MoveToNextRow();
    EXPECT_EQ(TransactionsReadingBooks(), 1);
    givenUp.reset();
    EXPECT_EQ(TransactionsReadingBooks(), 0);

    // Given back, the spare connection reads the next long result in parts.
    RowSetPtr again = AllBooks();
    EXPECT_EQ(TransactionsReadingBooks(), 1);
}
