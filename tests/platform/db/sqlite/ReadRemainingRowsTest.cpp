/*
 * Holds ReadRemainingRows, which hands the rows to a callback, against stepping through a RowSet
 * row by row. The callback may return nothing, answer false to stop, or throw; after each of these
 * the row set must stand after its last row with its statement released, so that tables can be
 * dropped. Several tests run both on streamed rows and on rows that RowCount has first read into
 * memory, because the two must behave alike.
 */
#include "platform/db/DatabaseException.h"
#include "support/LibraryTest.h"

#include <QByteArray>
#include <gtest/gtest.h>
#include <ostream>
#include <stdexcept>
#include <vector>

namespace {

// Rows of every storage class, and text that is not ASCII or not UTF-8.
class ReadRemainingRows : public LibraryTest
{
protected:
    ReadRemainingRows() : LibraryTest(false) {}

    void SetUp() override
    {
        // V has no declared type, so SQLite stores each value in the class it is bound with; in an
        // INTEGER column 3.0 would become 3.
        Database->ExecuteSQL(QStringLiteral("CREATE TABLE Kinds (K INTEGER PRIMARY KEY, V)"));
        // The first number is -(2^53 + 1), which a double cannot hold, so a detour through double
        // would show as a different last digit. The bytes end in FF, which is never valid in
        // UTF-8.
        const QVariantList values = {qlonglong(-9007199254740993LL),
                                     3.0,
                                     0.1,
                                     1e300,
                                     QStringLiteral("Zoë Öberg"),
                                     QString(),
                                     QByteArray("caf\xc3\xa9\xff", 6),
                                     QVariant(),
                                     QStringLiteral("")};
        // SQLite numbers the rows itself, so K runs from 1 to 9 in the order of the list; the
        // tests below count on that.
        for (const QVariant& value : values)
            Database->ExecuteSQL(QStringLiteral("INSERT INTO Kinds (V) VALUES (?)"), {value});
    }

    RowSetPtr AllKinds() { return Database->SelectSQL(QStringLiteral("SELECT K, V FROM Kinds ORDER BY K")); }

    // Keeps the text and the value side by side, because a row set converts them separately and
    // either could differ alone.
    struct Read
    {
        QString text;
        QVariant value;
        bool operator==(const Read&) const = default;
        // GoogleTest finds this by its name and uses it for failure messages. The type name tells
        // apart values that print the same text.
        friend void PrintTo(const Read& read, std::ostream* out)
        {
            *out << read.text.toStdString() << " / " << read.value.toString().toStdString() << " ("
                 << read.value.typeName() << ")";
        }
    };

    // What the row-by-row way reads from the current row to the end.
    static std::vector<Read> ReadOneByOne(RowSet& rows)
    {
        std::vector<Read> read;
        for (; !rows.AfterLastRow(); rows.MoveToNextRow())
            read.push_back({rows.ColumnAt(1).StringValue(), rows.ColumnAt(1).Value()});
        return read;
    }

    // The callback copies what it needs and returns nothing, which means reading on to the end.
    static std::vector<Read> ReadAtOnce(RowSet& rows)
    {
        std::vector<Read> read;
        rows.ReadRemainingRows([&](const RowValues& values) { read.push_back({values.Text(1), values.Value(1)}); });
        return read;
    }
};

} // namespace

TEST_F(ReadRemainingRows, GivesTheSameTextsAndValuesAsReadingRowByRow)
{
    const std::vector<Read> expected = ReadOneByOne(*AllKinds());
    // Stops the test when rows are missing, since two results that are both empty would compare as
    // equal.
    ASSERT_EQ(expected.size(), 9u);
    EXPECT_EQ(expected[1].text, "3.0");

    RowSetPtr streamed = AllKinds();
    EXPECT_EQ(ReadAtOnce(*streamed), expected);
    EXPECT_TRUE(streamed->AfterLastRow());

    RowSetPtr cached = AllKinds();
    // Counting needs all rows, so this reads them into memory, but it must leave the first row as
    // the current one.
    ASSERT_EQ(cached->RowCount(), 9);
    EXPECT_EQ(ReadAtOnce(*cached), expected);
    EXPECT_TRUE(cached->AfterLastRow());
}

TEST_F(ReadRemainingRows, StartsAtTheCurrentRowAndLeavesTheRowSetAfterTheLast)
{
    for (const bool cached : {false, true}) {
        RowSetPtr rows = AllKinds();
        if (cached)
            rows->RowCount();
        // Two steps lead from row 1 to row 3, so the callback is to get seven of the nine rows.
        rows->MoveToNextRow();
        rows->MoveToNextRow();
        std::vector<qint64> keys;
        rows->ReadRemainingRows([&](const RowValues& values) { keys.push_back(values.Value(0).toLongLong()); });
        EXPECT_EQ(keys, (std::vector<qint64>{3, 4, 5, 6, 7, 8, 9})) << cached;
        ASSERT_TRUE(rows->AfterLastRow());
        // The count covers the whole result, including the two rows skipped before reading.
        EXPECT_EQ(rows->RowCount(), 9);
        // One step back from after the end leads to row 9, so the next read gets just that row and
        // the one after it gets none.
        rows->MoveToPreviousRow();
        EXPECT_EQ(rows->Column(QStringLiteral("K")).IntegerValue(), 9);
        rows->ReadRemainingRows([&](const RowValues&) {});
        rows->ReadRemainingRows([](const RowValues&) { FAIL() << "no row is left"; });
    }
}

TEST_F(ReadRemainingRows, AFailureInTheReaderGivesUpTheRestAndReleasesTheStatement)
{
    RowSetPtr rows = AllKinds();
    int read = 0;
    // Throws on the fourth of nine rows, while the statement still has rows to give.
    EXPECT_THROW(rows->ReadRemainingRows([&](const RowValues&) {
        if (++read == 4)
            throw std::runtime_error("stop");
    }),
                 std::runtime_error);
    EXPECT_TRUE(rows->AfterLastRow());
    // A write, which a statement still stepping would hold up, goes through.
    Database->ExecuteSQL(QStringLiteral("DROP TABLE Kinds"));
}

// The row that stops the reading may be the current row, the one read
// ahead, one stepped to, or one of the rows already read into memory.
TEST_F(ReadRemainingRows, AReaderThatAnswersFalseStopsThereAndReleasesTheStatement)
{
    for (const bool cached : {false, true}) {
        // Because K starts at 1, the key to stop at is also the number of rows handed over:
        // stopping at 5 gives keys 1 to 5, the stopping row included. At 9 the stop and the end of
        // the rows fall together.
        for (const qint64 stopAt : {1, 2, 5, 9}) {
            RowSetPtr rows = AllKinds();
            if (cached)
                rows->RowCount();
            std::vector<qint64> keys;
            rows->ReadRemainingRows([&](const RowValues& values) {
                keys.push_back(values.Value(0).toLongLong());
                return keys.back() != stopAt;
            });
            EXPECT_EQ(keys.size(), size_t(stopAt)) << cached << " " << stopAt;
            EXPECT_EQ(keys.back(), stopAt);
            EXPECT_TRUE(rows->AfterLastRow());
            // Answers true so that, if rows were left after all, each of them would be reported.
            rows->ReadRemainingRows([](const RowValues&) {
                ADD_FAILURE() << "the rows after the stop are given up";
                return true;
            });
            // Dropping a table waits for no statement still stepping.
            EXPECT_NO_THROW(Database->ExecuteSQL(QStringLiteral("CREATE TABLE Scratch (X); DROP TABLE Scratch")));
        }
    }
}

TEST_F(ReadRemainingRows, AnIndexOutsideTheRowThrows)
{
    RowSetPtr rows = AllKinds();
    rows->ReadRemainingRows([](const RowValues& values) {
        EXPECT_EQ(values.ColumnCount(), 2);
        // The row has columns 0 and 1, so 2 and -1 are the nearest wrong indexes on either side.
        // The exceptions are caught inside the callback, so reading goes on to the last row.
        EXPECT_THROW(values.Text(2), DatabaseException);
        EXPECT_THROW(values.Value(-1), DatabaseException);
    });
}
