/*
 * Fills a library with 160 generated books and checks the program's counts against plainer SELECTs
 * over the same rows. The fixture inserts the books through Database and then fixes the clock; the
 * tests ask CountTotals, CountBooks, BooksWithValue or CountEverything for figures, and
 * Independent and IndependentCount supply most of the expected ones. Both steps are done anew
 * before each test body, so a test may delete the books or move the clock for itself. Literal
 * expectations, such as three authors, hang on the value lists, the seed and the number of books.
 */
#include "library/LibraryStatistics.h"

#include "library/CollectionStatistics.h"
#include "library/Today.h"
#include "support/ContractTest.h"

#include <QStringList>
#include <gtest/gtest.h>
#include <random>

using namespace LibraryStatistics;

namespace {

// Each text column draws from spellings that differ only by case and
// blanks, empty and blank texts and NULL (an invalid QVariant), with one
// spelling drawn far more often than its variants, so that "the most
// common spelling" is never a tie.
struct ColumnValues
{
    // Goes into the SQL text as it stands, so it must be the exact name of a column of Books.
    const char* Column;
    QVariantList Values;
};

QVariant Null()
{
    return {};
}

// The order of this list fixes the order of the INSERT's columns, of its values and of the random
// draws. Adding, removing or moving an entry therefore changes the generated books, not just the
// column concerned.
const std::vector<ColumnValues>& TextColumns()
{
    // Repeating an entry is how it gets its weight. Of the 14 genres, six fold to "fantasy", four
    // to "mystery", one to "poetry", and three ("", blanks and NULL) count as no genre.
    static const std::vector<ColumnValues> columns{
        {"Genre",
         {"Fantasy", "Fantasy", "Fantasy", "Fantasy", "fantasy", " FANTASY ", "Mystery", "Mystery", "Mystery",
          "mystery ", "Poetry", "", "  ", Null()}},
        {"Subgenre", {"Epic", "Epic", "epic", "Cozy", "Cozy", "Noir", Null(), ""}},
        {"Format", {"paperback", "paperback", "Paperback", "hardcover", "Audio", "audio", Null()}},
        {"Language", {"English", "English", "english", "German", "Français", Null(), ""}},
        {"FictionNonfiction", {"Fiction", "Fiction", "fiction", "Nonfiction", Null()}},
        {"Condition", {"Good", "Good", "good ", "Fair", "New", Null()}},
        {"Room", {"Study", "Study", "Study", "study", "Attic", "Attic", " ", Null()}},
        {"ShelfLocation", {"A1", "A1", "a1", "B2", "B2", "C3", Null(), ""}},
        {"Author", {"Ann Lee", "Ann Lee", "Ann Lee", "ann lee", "Bo Chen", "Bo Chen", "Cy Diaz", "", Null()}},
        {"Series", {"Dune", "Dune", "dune", "Discworld", Null(), Null(), ""}},
        {"BorrowerName", {"Margaret", "Tom", Null(), Null(), Null(), "", "  "}},
    };
    return columns;
}

// The library the statistics are checked on, on both databases: generated
// with a fixed seed, so every run counts the same books.
class LibraryStatisticsTest : public ContractTest
{
protected:
    // The tests expect exactly 160 books, so the table has to hold no others before
    // AddGeneratedBooks runs.
    LibraryStatisticsTest() : ContractTest(false) {}

    void SetUp() override
    {
        ContractTest::SetUp();
        // A skip in the base's SetUp only returns from that function; without this check the
        // inserts below would still run.
        if (IsSkipped())
            return;
        AddGeneratedBooks(160);
        // The day matches the generated dates: a book due 2024-06-14 is one day late, one due
        // 2024-06-15 is due today and not yet overdue.
        SetTodayClock([] { return QDate(2024, 6, 15); });
    }

    // The clock is not a member of the fixture and outlasts it, so a fixed day left in place would
    // reach the tests that run afterwards.
    void TearDown() override { SetTodayClock({}); }

    void AddGeneratedBooks(int count)
    {
        // The engine's numbers are the same everywhere for one seed, but how
        // uniform_int_distribution maps them is left to the standard library. Another library may
        // draw other books, which the counts taken by SELECT follow.
        std::mt19937 random(20240615u);
        // Both bounds of the distribution are inclusive, hence the minus one. The list must not be
        // empty, or the range would be 0 to -1.
        const auto pick = [&random](const QVariantList& values) {
            return values[std::uniform_int_distribution<int>(0, static_cast<int>(values.size()) - 1)(random)];
        };
        // Gives 0 to bound - 1, so below(5) == 0 is true for about one book in five; bound must be
        // at least 1.
        const auto below = [&random](int bound) { return std::uniform_int_distribution<int>(0, bound - 1)(random); };
        // Covers the days just before, on and after the fixed today, and four decades. Borrow and
        // return dates are drawn separately, so a book may have one without the other, or a return
        // date before its borrow date.
        const QVariantList dates{"2008-03-01", "2015-11-30", "2019-07-04", "2024-06-14",
                                 "2024-06-15", "2024-06-16", "2031-01-01", Null()};
        // These six names must stay in step with the first six values of each book below; the text
        // columns follow in both lists.
        QStringList columns{"BookName", "PagesHours", "ISBN", "PersonalRating", "BorrowDate", "ReturnDate"};
        for (const ColumnValues& text : TextColumns())
            columns << QString::fromLatin1(text.Column);
        // One placeholder for each column: six fixed and eleven text columns make 17.
        const QString insert =
            QStringLiteral("INSERT INTO Books (%1) VALUES (%2)")
                .arg(columns.join(u','), QStringList(columns.size(), QStringLiteral("?")).join(u','));
        for (int book = 0; book < count; ++book) {
            // A braced list is evaluated from left to right, so the draws are taken in a fixed
            // order. Pages run from 50 to 949 and ratings from 1 to 5; the ISBN grows with the
            // book's number, so no two books share one.
            QVariantList values{QStringLiteral("Book %1").arg(book),
                                below(5) == 0 ? Null() : QVariant(qint64(50 + below(900))),
                                below(4) == 0 ? Null() : QVariant(qint64(9780000000000 + book)),
                                below(6) == 0 ? Null() : QVariant(qint64(1 + below(5))),
                                pick(dates),
                                pick(dates)};
            for (const ColumnValues& text : TextColumns())
                values << pick(text.Values);
            Database->ExecuteSQL(insert, values);
        }
    }

    // A NULL result, such as SUM over no rows, becomes 0 through toLongLong.
    qint64 Independent(const QString& sql, const QVariantList& values = {}) const
    {
        return Library->QueryValue(sql, values).toLongLong();
    }

    // The books of a value, or of none, counted apart from the program's SQL.
    qint64 IndependentCount(const QString& column, const ValueCount& value, const QString& extra = QString()) const
    {
        // The parentheses matter: AND binds tighter than OR, so without them an appended condition
        // would limit only the blank texts and let in every NULL. The key is already trimmed and
        // in lower case: "fantasy" finds "Fantasy", "fantasy" and " FANTASY ".
        const QString where = value.IsNone() ? QStringLiteral("(%1 IS NULL OR TRIM(%1) = '')").arg(column)
                                             : QStringLiteral("LOWER(TRIM(%1)) = ?").arg(column);
        // The extra condition must bring its own leading " AND ". Only the branch with a key has a
        // placeholder, so "(none)" must bind no value.
        return Independent(QStringLiteral("SELECT COUNT(*) FROM Books WHERE %1%2").arg(where, extra),
                           value.IsNone() ? QVariantList{} : QVariantList{value.Key});
    }
};

// Breakdowns that fold case and blanks and also list the books without a value, so that their
// counts add up to the whole library. Series leaves those books out, and ratings and decades are
// not compared as text; they have tests of their own.
const std::pair<Breakdown, const char*> TextBreakdowns[]{
    {Breakdown::Genre, "Genre"},
    {Breakdown::Subgenre, "Subgenre"},
    {Breakdown::Format, "Format"},
    {Breakdown::Language, "Language"},
    {Breakdown::FictionNonfiction, "FictionNonfiction"},
    {Breakdown::Condition, "Condition"},
    {Breakdown::Room, "Room"},
    {Breakdown::Shelf, "ShelfLocation"},
};

} // namespace

// Pages and hours share the column PagesHours, and the format "audio" in any case decides which
// total a book joins.
TEST_P(LibraryStatisticsTest, EveryTotalMatchesItsOwnSelect)
{
    const CollectionTotals totals = CountTotals(*Database);
    EXPECT_EQ(totals.Books, 160);
    EXPECT_EQ(totals.Authors, Independent("SELECT COUNT(*) FROM (SELECT LOWER(TRIM(Author)) AS a FROM Books "
                                          "WHERE TRIM(Author) <> '' GROUP BY LOWER(TRIM(Author))) AS authors"));
    EXPECT_EQ(totals.Authors, 3); // Ann Lee, Bo Chen, Cy Diaz: "ann lee" is Ann Lee
    EXPECT_EQ(totals.Series, 2);
    // A NULL format compared with <> gives NULL, not true, so books without a format need the
    // explicit IS NULL to be counted among the pages.
    EXPECT_EQ(totals.Pages, Independent("SELECT SUM(PagesHours) FROM Books WHERE Format IS NULL OR "
                                        "LOWER(TRIM(Format)) <> 'audio'"));
    EXPECT_EQ(totals.Hours, Independent("SELECT SUM(PagesHours) FROM Books WHERE LOWER(TRIM(Format)) = 'audio'"));
    EXPECT_GT(totals.Hours, 0);
    // This comparison is not true for NULL either, so it drops blank and missing borrowers alike.
    EXPECT_EQ(totals.LentOut, Independent("SELECT COUNT(*) FROM Books WHERE TRIM(BorrowerName) <> ''"));
    EXPECT_EQ(totals.Overdue, Independent("SELECT COUNT(*) FROM Books WHERE TRIM(BorrowerName) <> '' AND "
                                          "ReturnDate < '2024-06-15'"));
    EXPECT_GT(totals.Overdue, 0);
    // Guards the data: if every lent book were overdue, a count that ignored the return date would
    // pass too.
    EXPECT_LT(totals.Overdue, totals.LentOut);
    EXPECT_EQ(totals.WithoutISBN, Independent("SELECT COUNT(*) FROM Books WHERE ISBN IS NULL"));
    EXPECT_EQ(totals.WithoutCover, totals.Books); // no table Covers yet
}

// Gives covers to just the books with an ISBN, a handy way to split the library into two known
// parts.
TEST_P(LibraryStatisticsTest, ABookIsWithoutACoverWhenCoversHasNoRowForIt)
{
    Library->Execute("CREATE TABLE Covers (BookID BIGINT PRIMARY KEY, Picture TEXT)");
    Library->Execute("INSERT INTO Covers (BookID, Picture) SELECT BookID, 'x' FROM Books WHERE ISBN IS NOT NULL");
    const qint64 withCover = Independent("SELECT COUNT(*) FROM Books WHERE ISBN IS NOT NULL");
    // With no cover at all, the result would be the same as without the table Covers.
    ASSERT_GT(withCover, 0);
    EXPECT_EQ(CountTotals(*Database).WithoutCover, 160 - withCover);
}

// A loan is overdue from the day after its return date, by the clock.
TEST_P(LibraryStatisticsTest, OverdueFollowsTheClock)
{
    Library->Execute("DELETE FROM Books");
    Database->ExecuteSQL("INSERT INTO Books (BookName, BorrowerName, ReturnDate) VALUES ('Lent', 'Tom', ?)",
                         {QStringLiteral("2024-06-15")});
    // Long past its return date but with a blank borrower, so it must count neither as lent out
    // nor as overdue.
    Database->ExecuteSQL("INSERT INTO Books (BookName, BorrowerName, ReturnDate) VALUES ('Back', '', ?)",
                         {QStringLiteral("2001-01-01")});
    const std::pair<QDate, qint64> days[]{
        {QDate(2024, 6, 14), 0}, {QDate(2024, 6, 15), 0}, {QDate(2024, 6, 16), 1}, {QDate(2030, 1, 1), 1}};
    for (const auto& [today, overdue] : days) {
        // The day is captured by value because the clock keeps the function after this step of the
        // loop.
        SetTodayClock([today] { return today; });
        const CollectionTotals totals = CountTotals(*Database);
        EXPECT_EQ(totals.Overdue, overdue) << today.toString(Qt::ISODate).toStdString();
        EXPECT_EQ(totals.LentOut, 1);
    }
}

// Every value, "(none)" among them, against its own SELECT; together the
// values count every book once.
TEST_P(LibraryStatisticsTest, EveryTextBreakdownMatchesItsOwnSelect)
{
    for (const auto& [breakdown, column] : TextBreakdowns) {
        SCOPED_TRACE(column);
        const std::vector<ValueCount> counts = CountBooks(*Database, breakdown);
        qint64 books = 0;
        for (const ValueCount& value : counts) {
            EXPECT_EQ(value.Books, IndependentCount(column, value)) << value.Shown.toStdString();
            books += value.Books;
        }
        // A book counted under two values, or under none, would move this sum away from 160.
        EXPECT_EQ(books, 160);
        // COUNT(DISTINCT) skips NULL, so COALESCE turns it into '' and joins it to the blank texts
        // as one value. Genre gives four: fantasy, mystery, poetry and ''.
        EXPECT_EQ(
            static_cast<qint64>(counts.size()),
            Independent(QStringLiteral("SELECT COUNT(DISTINCT COALESCE(LOWER(TRIM(%1)), '')) FROM Books").arg(column)));
        for (std::size_t i = 1; i < counts.size(); ++i)
            EXPECT_GE(counts[i - 1].Books, counts[i].Books);
    }
}

TEST_P(LibraryStatisticsTest, VariantsAreCountedTogetherUnderTheMostCommonSpelling)
{
    const std::vector<ValueCount> genres = CountBooks(*Database, Breakdown::Genre);
    // A key that is not there yields a default ValueCount, so the expectations fail on its
    // contents instead of the test reading past the list.
    const auto find = [&genres](const QString& key) {
        for (const ValueCount& value : genres)
            if (value.Key == key)
                return value;
        return ValueCount{};
    };
    const ValueCount fantasy = find(QStringLiteral("fantasy"));
    EXPECT_EQ(fantasy.Shown, QStringLiteral("Fantasy"));
    EXPECT_EQ(fantasy.Spellings, 3);
    EXPECT_TRUE(fantasy.HasVariants());
    const ValueCount mystery = find(QStringLiteral("mystery"));
    EXPECT_EQ(mystery.Shown, QStringLiteral("Mystery"));
    // "Mystery" and "mystery " differ in case and in a trailing blank.
    EXPECT_EQ(mystery.Spellings, 2);
    const ValueCount poetry = find(QStringLiteral("poetry"));
    EXPECT_EQ(poetry.Shown, QStringLiteral("Poetry"));
    EXPECT_FALSE(poetry.HasVariants());
    // NULL, "" and blanks are one "(none)", never a hint.
    const ValueCount none = find(QString());
    EXPECT_EQ(none.Shown, NoneShown);
    EXPECT_FALSE(none.HasVariants());
    EXPECT_EQ(none.Books, Independent("SELECT COUNT(*) FROM Books WHERE Genre IS NULL OR TRIM(Genre) = ''"));
}

TEST_P(LibraryStatisticsTest, NarrowedBreakdownsCountWithinTheChosenValue)
{
    // An empty key narrows to the books that have no genre, which is not the same as no narrowing.
    const std::pair<Breakdown, Within> narrowed[]{
        {Breakdown::Subgenre, {Breakdown::Genre, QStringLiteral("fantasy")}},
        {Breakdown::Subgenre, {Breakdown::Genre, QString()}},
        {Breakdown::Shelf, {Breakdown::Room, QStringLiteral("study")}},
    };
    for (const auto& [breakdown, within] : narrowed) {
        const QString inner = breakdown == Breakdown::Subgenre ? "Subgenre" : "ShelfLocation";
        const QString outer = within.Of == Breakdown::Genre ? "Genre" : "Room";
        // The key is written straight into the SQL between quotes, which works only for keys
        // without a quote of their own.
        const QString extra = within.Key.isEmpty()
                                  ? QStringLiteral(" AND (%1 IS NULL OR TRIM(%1) = '')").arg(outer)
                                  : QStringLiteral(" AND LOWER(TRIM(%1)) = '%2'").arg(outer, within.Key);
        qint64 books = 0;
        for (const ValueCount& value : CountBooks(*Database, breakdown, within)) {
            EXPECT_EQ(value.Books, IndependentCount(inner, value, extra)) << value.Shown.toStdString();
            books += value.Books;
        }
        // The condition 1 = 1 is there so that the extra one, starting with AND, can follow it.
        EXPECT_EQ(books, Independent(QStringLiteral("SELECT COUNT(*) FROM Books WHERE 1 = 1") + extra));
        EXPECT_GT(books, 0);
    }
}

TEST_P(LibraryStatisticsTest, RatingsAndDecadesLentCountInTheirOwnOrder)
{
    std::vector<ValueCount> ratings = CountBooks(*Database, Breakdown::Rating);
    QStringList shown;
    for (const ValueCount& value : ratings) {
        shown << value.Shown;
        const QString where = value.IsNone() ? QStringLiteral("PersonalRating IS NULL")
                                             : QStringLiteral("PersonalRating = %1").arg(value.Key);
        EXPECT_EQ(value.Books, Independent("SELECT COUNT(*) FROM Books WHERE " + where)) << value.Shown.toStdString();
    }
    // By rating with "(none)" first, not by number of books as in the text breakdowns.
    EXPECT_EQ(shown, (QStringList{NoneShown, "1", "2", "3", "4", "5"}));

    shown.clear();
    for (const ValueCount& value : CountBooks(*Database, Breakdown::DecadeLent)) {
        shown << value.Shown;
        // "2010s" gives 2010, and so the days from 2010-01-01 up to but not including 2020-01-01;
        // 2015-11-30 and 2019-07-04 fall within.
        const int decade = value.Shown.left(4).toInt();
        EXPECT_EQ(value.Books,
                  Independent("SELECT COUNT(*) FROM Books WHERE BorrowDate >= ? AND BorrowDate < ?",
                              {QStringLiteral("%1-01-01").arg(decade), QStringLiteral("%1-01-01").arg(decade + 10)}));
    }
    // Only the books with a borrow date.
    EXPECT_EQ(shown, (QStringList{"2000s", "2010s", "2020s", "2030s"}));
}

// Three of the seven Series entries are NULL or empty, so "(none)" would rank high if top lists
// did not leave it out.
TEST_P(LibraryStatisticsTest, TopListsHoldTheLargestValuesWithAValue)
{
    const std::vector<ValueCount> authors = CountBooks(*Database, Breakdown::Author, {}, 2);
    ASSERT_EQ(authors.size(), 2u);
    EXPECT_EQ(authors[0].Shown, QStringLiteral("Ann Lee"));
    EXPECT_EQ(authors[0].Books, IndependentCount("Author", authors[0]));
    EXPECT_EQ(authors[1].Books, IndependentCount("Author", authors[1]));
    for (const ValueCount& series : CountBooks(*Database, Breakdown::Series))
        EXPECT_FALSE(series.IsNone());
}

// The list that a click shows holds the very books the bar counted.
TEST_P(LibraryStatisticsTest, BooksWithAValueAreTheBooksCounted)
{
    const std::pair<Breakdown, std::optional<Within>> cases[]{
        {Breakdown::Genre, std::nullopt},
        {Breakdown::Rating, std::nullopt},
        {Breakdown::DecadeLent, std::nullopt},
        {Breakdown::Shelf, Within{Breakdown::Room, QStringLiteral("study")}},
    };
    for (const auto& [breakdown, within] : cases) {
        for (const ValueCount& value : CountBooks(*Database, breakdown, within)) {
            // The SQL and its values belong together: the condition's placeholders are filled from
            // Values in the query below.
            const Statement condition = BooksWithValue(*Database, breakdown, value.Key, within);
            const RowSetPtr books =
                Database->SelectSQL("SELECT COUNT(*) FROM Books WHERE " + condition.SQL, condition.Values);
            EXPECT_EQ(books->ColumnAt(0).IntegerValue(), value.Books)
                << Title(breakdown).toStdString() << ": " << value.Shown.toStdString();
        }
    }
}

// Totals must come out as 0 although SUM over no rows is NULL, and no breakdown may show even a
// "(none)" entry.
TEST_P(LibraryStatisticsTest, AnEmptyLibraryCountsNothing)
{
    Library->Execute("DELETE FROM Books");
    const Statistics statistics = CountEverything(*Database);
    EXPECT_EQ(statistics.Totals.Books, 0);
    EXPECT_EQ(statistics.Totals.Pages, 0);
    for (const BreakdownCounts& breakdown : statistics.Breakdowns)
        EXPECT_TRUE(breakdown.Counts.empty()) << Title(breakdown.Of).toStdString();
}

// Without this the TEST_P bodies above would have no database to run on.
INSTANTIATE_CONTRACT_TESTS(LibraryStatisticsTest);
