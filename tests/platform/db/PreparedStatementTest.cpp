/*
 * Checks statements that are prepared once and then run with bound values. BindType sets how a
 * placeholder's value is converted, Bind supplies the value, and SelectSQL or ExecuteSQL runs the
 * statement; placeholders are counted from 0. Types and values stay bound between runs, so a later
 * run needs only what has changed. Conversions are checked on SQLite alone, where typeof() reveals
 * what the database received.
 */
#include "platform/db/DatabaseException.h"
#include "platform/db/PreparedSQLStatement.h"
#include "support/ContractTest.h"
#include "support/LibraryTest.h"

#include <gtest/gtest.h>

namespace {
class Prepared : public ContractTest
{
};
// typeof() is SQLite's.
class PreparedOnSQLite : public LibraryTest
{
};
} // namespace

INSTANTIATE_CONTRACT_TESTS(Prepared);

TEST_P(Prepared, TheSearchFieldsStatement)
{
    auto statement = Database->Prepare(QStringLiteral("SELECT * FROM Books WHERE LOWER(BookName) LIKE LOWER(?) "
                                                      "OR LOWER(Author) LIKE LOWER(?) OR "
                                                      "LOWER(Series) LIKE LOWER(?) OR SeriesNumber > ?"));
    // The first three placeholders take the same pattern, one for each text column; the fourth
    // takes a number and is bound by itself.
    for (int i = 0; i < 3; ++i) {
        statement->BindType(i, ParameterType::Text);
        statement->Bind(i, QStringLiteral("sher%"));
    }
    statement->BindType(3, ParameterType::Int64);
    statement->Bind(3, qlonglong(10));
    RowSetPtr rows = statement->SelectSQL();
    QStringList names;
    while (!rows->AfterLastRow()) {
        names << rows->Column(QStringLiteral("BookName")).StringValue();
        rows->MoveToNextRow();
    }
    // Series "Sherlock Holmes" (4 books) and Around the World (number 11).
    EXPECT_EQ(names.size(), 5) << names.join(QLatin1Char('|')).toStdString();
    // This book matches through its number alone, 11 > 10, which shows that the fourth placeholder
    // was bound as a number.
    EXPECT_TRUE(names.contains(QStringLiteral("Around the World in Eighty Days")));
}

TEST_F(PreparedOnSQLite, BindTypesConvertTheValues)
{
    // The first four columns report the storage class that SQLite received; the last two hand the
    // bound values back.
    auto statement = Database->Prepare(QStringLiteral("SELECT typeof(?), typeof(?), typeof(?), typeof(?), ?, ?"));
    statement->BindType(0, ParameterType::Integer);
    statement->Bind(0, QStringLiteral("3"));
    statement->BindType(1, ParameterType::Double);
    statement->Bind(1, QStringLiteral("2.5"));
    statement->BindType(2, ParameterType::Text);
    // The reverse of the bindings above: a number bound as Text must arrive as text.
    statement->Bind(2, 42);
    statement->Bind(3, QVariant()); // no type: by the value, NULL
    statement->BindType(4, ParameterType::Integer);
    statement->Bind(4, qlonglong(9780141439518LL)); // an ISBN keeps its digits
    statement->BindType(5, ParameterType::Int64);
    // A whole number in a double must come back as a 64-bit integer, not as 3.0.
    statement->Bind(5, 3.0);
    RowSetPtr rows = statement->SelectSQL();
    EXPECT_EQ(rows->ColumnAt(0).StringValue(), QStringLiteral("integer"));
    EXPECT_EQ(rows->ColumnAt(1).StringValue(), QStringLiteral("real"));
    EXPECT_EQ(rows->ColumnAt(2).StringValue(), QStringLiteral("text"));
    EXPECT_EQ(rows->ColumnAt(3).StringValue(), QStringLiteral("null"));
    EXPECT_EQ(rows->ColumnAt(4).IntegerValue(), 9780141439518LL);
    EXPECT_EQ(rows->ColumnAt(5).Value().typeId(), QMetaType::LongLong);
}

TEST_P(Prepared, RunsAgainWithOtherValuesWhileEarlierRowSetsLive)
{
    auto statement = Database->Prepare(QStringLiteral("SELECT BookName FROM Books WHERE BookID = ?"));
    // Bound once, the type holds for both runs below.
    statement->BindType(0, ParameterType::Int64);
    statement->Bind(0, 1);
    RowSetPtr first = statement->SelectSQL();
    statement->Bind(0, 2);
    RowSetPtr second = statement->SelectSQL();
    // Read only after the second run: a row set that still leaned on the statement's current
    // values would show "Emma" here or have lost its row.
    EXPECT_EQ(first->ColumnAt(0).StringValue(), QStringLiteral("Pride and Prejudice"));
    EXPECT_EQ(second->ColumnAt(0).StringValue(), QStringLiteral("Emma"));
}

TEST_P(Prepared, ExecuteSQL)
{
    auto statement = Database->Prepare(QStringLiteral("UPDATE Books SET Room = ? WHERE BookID = ?"));
    statement->BindType(0, ParameterType::Text);
    statement->BindType(1, ParameterType::Integer);
    statement->Bind(0, QStringLiteral("Cellar"));
    statement->Bind(1, 1);
    statement->ExecuteSQL();
    // Only the key is bound again. "Cellar" stays from the first run, and the count of 2 proves
    // that it was used twice.
    statement->Bind(1, 2);
    statement->ExecuteSQL();
    EXPECT_EQ(Library->QueryValue(QStringLiteral("SELECT COUNT(*) FROM Books WHERE Room = 'Cellar'")).toInt(), 2);
}

TEST_P(Prepared, Failures)
{
    // Preparing already has the database check the SQL, so an unknown table or a broken clause
    // fails here, before anything is bound or run.
    EXPECT_THROW(Database->Prepare(QStringLiteral("SELECT * FROM Nowhere")), DatabaseException);
    EXPECT_THROW(Database->Prepare(QStringLiteral("SELECT * FROM Books WHERE ")), DatabaseException);
    auto statement = Database->Prepare(QStringLiteral("SELECT ?"));
    try {
        // The statement has one placeholder, index 0, so 1 is the first index out of range.
        statement->Bind(1, 1);
        FAIL();
    } catch (const DatabaseException& error) {
        EXPECT_EQ(error.Kind(), DatabaseError::Kind::BadParameter);
    }
    EXPECT_THROW(statement->BindType(-1, ParameterType::Text), DatabaseException);

    // The statement itself is valid and prepares. Book 1 exists already, so the repeated key is
    // refused only when the statement runs.
    auto failing = Database->Prepare(QStringLiteral("INSERT INTO Books (BookID, BookName) VALUES (?, 'x')"));
    failing->Bind(0, 1);
    try {
        failing->ExecuteSQL();
        FAIL();
    } catch (const DatabaseException& error) {
        EXPECT_EQ(error.Kind(), DatabaseError::Kind::Constraint);
    }
}
