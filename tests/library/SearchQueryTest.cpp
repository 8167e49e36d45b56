/*
 * Checks the SQL text and the bound values that WhereClause builds from a typed text, with no
 * database opened. The tests pass it a statement, the columns to search, a callback that gives
 * each column's type and the quoting function, then compare the resulting SQL, its values or both
 * with what is expected. A table of shared worked examples covers the book list's columns, and the
 * single tests below it pin down edge cases, mostly with column types of their own.
 */
#include "library/SearchQuery.h"
#include "platform/db/FieldType.h"

#include "support/SearchExamples.h"

#include <gtest/gtest.h>

namespace {

using namespace SearchExamples;

// The book list's own search: three text columns and an integer one.
int BooksColumnType(const QString& column)
{
    if (column == "SeriesNumber")
        return FieldType::Integer;
    if (column == "BookName" || column == "Author" || column == "Series")
        return FieldType::Text;
    // Unknown keeps a column out of the clause altogether, as the column Missing shows further
    // down.
    return FieldType::Unknown;
}

// The order matters: conditions are joined, and their values bound, in the order of the columns.
const QStringList BooksColumns{"BookName", "Author", "Series", "SeriesNumber"};
const QString Select = "SELECT * FROM Books";

class WorkedExamples : public testing::TestWithParam<WorkedExample>
{
};

TEST_P(WorkedExamples, GiveTheStatementAndTypedValuesOfTheTable)
{
    const WorkedExample& example = GetParam();
    const SearchQuery query = WhereClause(Select, BooksColumns, example.Typed, BooksColumnType, Quoted);
    // Rest follows the blank, so each example spells out everything that is added to the
    // statement.
    EXPECT_EQ(query.SQL, Select + " " + example.Rest);
    ExpectSameValues(query.Values, example.Values);
}

INSTANTIATE_TEST_SUITE_P(SearchQuery, WorkedExamples, testing::ValuesIn(SearchExamples::Table));

// The text is not trimmed; LIKE's own characters are escaped so that each
// stands for itself.
TEST(SearchQuery, TextIsBoundUntrimmedWithLikeCharactersEscaped)
{
    // The C++ literal holds a single backslash, which is doubled in the pattern. The blank typed
    // last stays in front of the closing percent sign.
    const SearchQuery query = WhereClause(Select, {"Author"}, "50%_ \\Tolkien ", BooksColumnType, Quoted);
    EXPECT_EQ(query.SQL, "SELECT * FROM Books WHERE " + Like("Author"));
    ExpectSameValues(query.Values, {Text("% 50\\%\\_ \\\\Tolkien %")});
}

// A column's name reaches the statement only as the database quotes it, so
// no setting can add SQL of its own.
TEST(SearchQuery, ColumnNamesAreQuoted)
{
    const SearchQuery query = WhereClause(
        Select, {"Odd\" Name", "Order"}, "1", [](const QString&) { return FieldType::Integer; }, Quoted);
    // The quote inside the first name is doubled, and Order, an SQL keyword, can name a column
    // only because it is quoted.
    EXPECT_EQ(query.SQL, "SELECT * FROM Books WHERE \"Odd\"\" Name\" = ? OR \"Order\" = ?");
}

TEST(SearchQuery, RangeThatIsNotTwoNumbersAddsNoNumericCondition)
{
    // Three pieces make no range, so SeriesNumber drops out. Each dot becomes a blank, which
    // leaves three between the numbers, and the text is bound once for each text column.
    const SearchQuery query = WhereClause(Select, BooksColumns, "1...2...3", BooksColumnType, Quoted);
    EXPECT_EQ(query.SQL, Select + " WHERE " + C);
    ExpectSameValues(query.Values, {Text("% 1   2   3%"), Text("% 1   2   3%"), Text("% 1   2   3%")});
}

TEST(SearchQuery, ColumnsOfOtherKindsTakeNoPart)
{
    auto types = [](const QString& column) {
        if (column == "BorrowDate")
            return FieldType::Date;
        if (column == "Cover")
            return FieldType::Blob;
        if (column == "Author")
            return FieldType::Text;
        return FieldType::Unknown;
    };
    // Author stands between columns that are left out, so a stray OR on either side would show.
    const SearchQuery query = WhereClause(Select, {"BorrowDate", "Author", "Cover", "Missing"}, "x", types, Quoted);
    EXPECT_EQ(query.SQL, "SELECT * FROM Books WHERE " + Like("Author"));
    ExpectSameValues(query.Values, {Text("% x%")});
}

TEST(SearchQuery, NoSearchableColumnLeavesAnEmptyWhere)
{
    const SearchQuery query = WhereClause(Select, {"SeriesNumber"}, "a...b", BooksColumnType, Quoted);
    EXPECT_EQ(query.SQL, "SELECT * FROM Books WHERE ");
    EXPECT_TRUE(query.Values.empty());
}

// Every numeric column compares with the operator typed, but only the first
// one takes the character away: the text is bound once, after the clause.
TEST(SearchQuery, OperatorAppliesToEveryNumericColumnAndIsRemovedOnce)
{
    auto types = [](const QString& column) {
        if (column == "Price")
            return FieldType::Double;
        if (column == "Pages")
            return FieldType::Int64;
        return FieldType::Text;
    };
    // Pages takes the whole number 2 and Price 2.5, while the text loses its operator and has its
    // dot turned into a blank. Price comes after Title, so the operator must still be known there.
    const SearchQuery query = WhereClause(Select, {"Pages", "Title", "Price"}, ">2.5", types, Quoted);
    EXPECT_EQ(query.SQL, "SELECT * FROM Books WHERE \"Pages\" > ? OR " + Like("Title") + " OR \"Price\" > ?");
    ExpectSameValues(query.Values, {Integer(2, ParameterType::Int64), Text("% 2 5%"), Real(2.5)});

    // ">2.5" after the operator begins with no number: no column compares.
    const SearchQuery doubled = WhereClause(Select, {"Pages", "Title", "Price"}, ">>2.5", types, Quoted);
    EXPECT_EQ(doubled.SQL, "SELECT * FROM Books WHERE " + Like("Title"));
    // With no comparison made, nothing is taken away, and the text keeps both characters.
    ExpectSameValues(doubled.Values, {Text("% >>2 5%")});
}

TEST(SearchQuery, NumbersTakeTheKindOfTheirColumn)
{
    struct Case
    {
        int FieldType;
        QString Typed;
        BoundValue Expected;
    };
    // A number is read from the start of the text and ends where it stops being one: "7 dwarfs"
    // gives 7. Whole-number columns cut the fraction off, so 3.9 gives 3, not 4. The thirteen
    // digits need Int64, being too large for 32 bits.
    const std::vector<Case> cases{
        {FieldType::SmallInt, "7 dwarfs", Integer(7)},
        {FieldType::Integer, "3.9", Integer(3)},
        {FieldType::Int64, "9780141439518", Integer(9780141439518LL, ParameterType::Int64)},
        {FieldType::Float, "-1.5e2", Real(-150.0)},
        {FieldType::Double, ".25", Real(0.25)},
        {FieldType::Decimal, "<12.75", Real(12.75)},
        {FieldType::Currency, "19.99", Real(19.99)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Typed.toStdString());
        const SearchQuery query = WhereClause(
            Select, {"N"}, c.Typed, [&](const QString&) { return c.FieldType; }, Quoted);
        ExpectSameValues(query.Values, {c.Expected});
    }
}

TEST(SearchQuery, RangeOfRealNumbersOnADoubleColumn)
{
    // Only the three dots in a row divide the range; the single dots stay decimal points. The
    // lower bound is bound first, as BETWEEN needs.
    const SearchQuery query = WhereClause(
        Select, {"Price"}, "1.5...2.25", [](const QString&) { return FieldType::Double; }, Quoted);
    EXPECT_EQ(query.SQL, "SELECT * FROM Books WHERE \"Price\" BETWEEN ? AND ?");
    ExpectSameValues(query.Values, {Real(1.5), Real(2.25)});
}

} // namespace
