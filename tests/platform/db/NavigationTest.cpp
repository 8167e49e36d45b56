/*
 * Checks how a row set moves: forward, backward, to either end, by iteration, and after RowCount
 * or Close. Navigation adds five generated books numbered 1 to 5, so the SeriesNumber of the
 * current row tells the position after each move. A new row set stands on its first row; walking
 * past the last one leads to a state where reading a column throws but moving back still works.
 * The one test on EmptyLibraryTest adds its own books, far more of them, to walk a large result.
 */
#include "platform/db/DatabaseException.h"
#include "support/ContractTest.h"

#include <gtest/gtest.h>

namespace {

class EmptyLibraryTest : public ContractTest
{
protected:
    // The tests count on the generated books being the only ones, which is why false is passed
    // here: five added books must give a RowCount of 5.
    EmptyLibraryTest() : ContractTest(false) {}
};

class Navigation : public EmptyLibraryTest
{
protected:
    void SetUp() override
    {
        EmptyLibraryTest::SetUp();
        // A skip in the base SetUp only returns from that function, so this one goes on running
        // and has to hold back the work on the library itself.
        if (!IsSkipped())
            Library->AddGeneratedBooks(5);
    }

    // Without ORDER BY the database may return rows in whatever order it likes, and a number would
    // no longer tell a position.
    RowSetPtr AllBooks() { return Database->SelectSQL(QStringLiteral("SELECT * FROM Books ORDER BY SeriesNumber")); }

    // Reads the current row, so it throws once the row set is after its last row.
    static qint64 Number(const RowSetPtr& rows) { return rows->Column(QStringLiteral("SeriesNumber")).IntegerValue(); }
};

} // namespace

TEST_P(Navigation, ForwardWalkReachesEveryRowThenAfterLastRow)
{
    RowSetPtr rows = AllBooks();
    for (qint64 expected = 1; expected <= 5; ++expected) {
        // An assertion, because reading a number after the last row would throw and hide the real
        // failure.
        ASSERT_FALSE(rows->AfterLastRow());
        EXPECT_EQ(Number(rows), expected);
        rows->MoveToNextRow();
    }
    EXPECT_TRUE(rows->AfterLastRow());
    rows->MoveToNextRow(); // stays after the last row
    EXPECT_TRUE(rows->AfterLastRow());
    EXPECT_THROW(Number(rows), DatabaseException);
}

TEST_P(Navigation, RowCountMidWalkKeepsTheCurrentRow)
{
    RowSetPtr rows = AllBooks();
    rows->MoveToNextRow();
    rows->MoveToNextRow();
    EXPECT_EQ(Number(rows), 3);
    // Counting has to reach rows not yet walked to, yet the row set must stay on row 3 and go on
    // to row 4.
    EXPECT_EQ(rows->RowCount(), 5);
    EXPECT_EQ(Number(rows), 3);
    rows->MoveToNextRow();
    EXPECT_EQ(Number(rows), 4);
    EXPECT_EQ(rows->RowCount(), 5);
    rows->MoveToNextRow();
    rows->MoveToNextRow();
    EXPECT_TRUE(rows->AfterLastRow());
    // The count covers the whole result, not the rows left to read, so it is still 5 at the end.
    EXPECT_EQ(rows->RowCount(), 5);
}

TEST_P(Navigation, RowCountFirstKeepsTheFirstRow)
{
    RowSetPtr rows = AllBooks();
    EXPECT_EQ(rows->RowCount(), 5);
    EXPECT_EQ(Number(rows), 1);
    rows->MoveToNextRow();
    EXPECT_EQ(Number(rows), 2);
}

TEST_P(Navigation, BackwardMovesFromAnywhere)
{
    RowSetPtr rows = AllBooks();
    rows->MoveToNextRow();
    rows->MoveToNextRow();
    rows->MoveToNextRow();
    EXPECT_EQ(Number(rows), 4);
    rows->MoveToPreviousRow(); // row 3 was passed already: read again
    EXPECT_EQ(Number(rows), 3);
    rows->MoveToPreviousRow();
    EXPECT_EQ(Number(rows), 2);
    rows->MoveToFirstRow();
    EXPECT_EQ(Number(rows), 1);
    rows->MoveToPreviousRow(); // on the first row: stays
    EXPECT_EQ(Number(rows), 1);
    EXPECT_FALSE(rows->AfterLastRow());
    rows->MoveToLastRow();
    EXPECT_EQ(Number(rows), 5);
    rows->MoveToNextRow();
    EXPECT_TRUE(rows->AfterLastRow());
    rows->MoveToPreviousRow(); // from after the last row to the last row
    EXPECT_EQ(Number(rows), 5);
    EXPECT_EQ(rows->RowCount(), 5);
}

TEST_P(Navigation, LastRowAfterAForwardWalkToTheEnd)
{
    RowSetPtr rows = AllBooks();
    while (!rows->AfterLastRow())
        rows->MoveToNextRow();
    // Going forward has nothing left to give here, so the row set has to return to a row already
    // passed.
    rows->MoveToLastRow();
    ASSERT_FALSE(rows->AfterLastRow());
    EXPECT_EQ(Number(rows), 5);
    rows->MoveToFirstRow();
    EXPECT_EQ(Number(rows), 1);
}

TEST_P(Navigation, FirstRowFromTheStartNeedsNoRereading)
{
    RowSetPtr rows = AllBooks();
    // The row set is on its first row already, so this move must change nothing.
    rows->MoveToFirstRow();
    EXPECT_EQ(Number(rows), 1);
    rows->MoveToNextRow();
    EXPECT_EQ(Number(rows), 2);
    rows->MoveToFirstRow();
    EXPECT_EQ(Number(rows), 1);
}

TEST_P(Navigation, MovesInTheCacheAfterRowCount)
{
    RowSetPtr rows = AllBooks();
    EXPECT_EQ(rows->RowCount(), 5);
    // With all rows fetched by RowCount, these moves run over the rows held and must land where
    // moves without a count do.
    rows->MoveToLastRow();
    EXPECT_EQ(Number(rows), 5);
    rows->MoveToPreviousRow();
    EXPECT_EQ(Number(rows), 4);
    rows->MoveToNextRow();
    EXPECT_EQ(Number(rows), 5);
    rows->MoveToFirstRow();
    EXPECT_EQ(Number(rows), 1);
}

TEST_P(Navigation, IterationGivesEveryRowAsADatabaseRow)
{
    RowSetPtr rows = AllBooks();
    qint64 expected = 1;
    // The loop moves the row set itself, which is why it is after the last row when the loop ends.
    for (const DatabaseRow& row : *rows) {
        ASSERT_NE(row.FindColumn(QStringLiteral("seriesnumber")), nullptr);
        EXPECT_EQ(row.FindColumn(QStringLiteral("seriesnumber"))->IntegerValue(), expected);
        EXPECT_EQ(row.ColumnCount(), 22);
        ++expected;
    }
    // Starts at 1 and grows once per row, so five rows leave it at 6.
    EXPECT_EQ(expected, 6);
    EXPECT_TRUE(rows->AfterLastRow());
}

TEST_P(Navigation, CurrentRowIsACopy)
{
    RowSetPtr rows = AllBooks();
    // Held by value: the copy must keep number 1 while the row set goes on to row 2.
    DatabaseRow first = rows->CurrentRow();
    rows->MoveToNextRow();
    EXPECT_EQ(first.Column(QStringLiteral("SeriesNumber")).IntegerValue(), 1);
    EXPECT_EQ(Number(rows), 2);
}

TEST_P(Navigation, ColumnValuesFollowTheCurrentRow)
{
    RowSetPtr rows = AllBooks();
    EXPECT_EQ(rows->ColumnAt(1).StringValue(), QStringLiteral("Book 1"));
    rows->MoveToNextRow();
    EXPECT_EQ(rows->ColumnAt(1).StringValue(), QStringLiteral("Book 2"));
    EXPECT_EQ(rows->Column(QStringLiteral("BookName")).StringValue(), QStringLiteral("Book 2"));
}

TEST_P(Navigation, CloseEmptiesTheRowSet)
{
    RowSetPtr rows = AllBooks();
    rows->Close();
    EXPECT_TRUE(rows->AfterLastRow());
    EXPECT_EQ(rows->RowCount(), 0);
    EXPECT_THROW(rows->ColumnAt(0), DatabaseException);
    // Column names outlive the rows. Case is ignored because PostgreSQL folds unquoted names to
    // lower case.
    EXPECT_EQ(rows->ColumnName(1).compare(QStringLiteral("BookName"), Qt::CaseInsensitive), 0);
    // Moves on a closed row set must do nothing rather than throw.
    rows->MoveToNextRow();
    rows->MoveToFirstRow();
    rows->Close(); // twice is fine
}

TEST_P(EmptyLibraryTest, AForwardWalkOverManyRowsWorks)
{
    Library->AddGeneratedBooks(100000);
    RowSetPtr rows =
        Database->SelectSQL(QStringLiteral("SELECT BookID, BookName, Author, Series, SeriesNumber FROM Books"));
    qint64 count = 0;
    qint64 sum = 0;
    while (!rows->AfterLastRow()) {
        sum += rows->ColumnAt(4).IntegerValue();
        EXPECT_FALSE(rows->ColumnAt(1).StringValue().isEmpty());
        ++count;
        rows->MoveToNextRow();
    }
    EXPECT_EQ(count, 100000);
    // The select has no ORDER BY, so the sum of the numbers shows that the right rows came,
    // whatever their order. It is 5,000,050,000, beyond 32 bits, hence the LL and the qint64 sum.
    EXPECT_EQ(sum, 100000LL * 100001 / 2);
}

INSTANTIATE_CONTRACT_TESTS(Navigation);
INSTANTIATE_CONTRACT_TESTS(EmptyLibraryTest);
