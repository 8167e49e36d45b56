#include "windows/BookSort.h"

#include <gtest/gtest.h>

#include <QStringList>
#include <algorithm>
#include <numeric>
#include <vector>

using namespace BookSort;

namespace {

struct Book
{
    QString Author;
    QString Series;
    QString Number;
};

// Records in the given order, each tagged with its position so a test can
// see where every row went.
std::vector<SortRecord> Records(const std::vector<Book>& books)
{
    std::vector<SortRecord> records;
    for (const Book& book : books) {
        const int tag = static_cast<int>(records.size());
        records.push_back({{QStringLiteral("Title %1").arg(tag), book.Author, book.Series, book.Number}, tag});
    }
    return records;
}

std::vector<int> SortedTags(const std::vector<Book>& books)
{
    const std::vector<SortRecord> records = Records(books);
    const CellReader cellAt = [&records](int row, int column) {
        return records[static_cast<std::size_t>(row)].Cells[column];
    };
    std::vector<int> tags;
    for (const int row : SortedOrder(static_cast<int>(records.size()), cellAt, 1, 2, 3))
        tags.push_back(records[static_cast<std::size_t>(row)].Tag.toInt());
    return tags;
}

struct SortCase
{
    const char* Name;
    std::vector<Book> Books;
    std::vector<int> ExpectedTags;
};

void PrintTo(const SortCase& sortCase, std::ostream* out)
{
    *out << sortCase.Name;
}

class BookSortOrder : public testing::TestWithParam<SortCase>
{
};

TEST_P(BookSortOrder, OrdersByAuthorSeriesAndNumber)
{
    EXPECT_EQ(SortedTags(GetParam().Books), GetParam().ExpectedTags);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, BookSortOrder,
    testing::Values(
        SortCase{"AuthorsIgnoreCaseAndKeepOrderWhenEqual", {{"b", "", ""}, {"A", "", ""}, {"a", "", ""}}, {1, 2, 0}},
        SortCase{"SeriesNumbersByValue", {{"X", "S", "10"}, {"X", "S", "1"}, {"X", "S", "2"}}, {1, 2, 0}},
        SortCase{"EmptyAuthorFirst", {{"Austen", "", ""}, {"", "Z", "9"}, {"Adams", "", ""}}, {1, 2, 0}},
        SortCase{"EqualNumbersInAnyFormAreEqual",
                 {{"X", "S", "010"}, {"X", "S", "9.5"}, {"X", "S", " 10 "}, {"X", "S", "1e1"}, {"X", "S", "9"}},
                 {4, 1, 0, 2, 3}},
        SortCase{"EmptySeriesNumberFirstTextAfterNumbers",
                 {{"X", "S", "2"}, {"X", "S", "two"}, {"X", "S", ""}, {"X", "S", "1.5"}},
                 {2, 3, 0, 1}},
        SortCase{"SeriesBeforeNumber", {{"X", "b", "1"}, {"X", "A", "3"}, {"X", "a", "2"}}, {2, 1, 0}},
        SortCase{"AuthorBeforeSeries", {{"b", "a", "1"}, {"a", "b", "1"}}, {1, 0}},
        SortCase{"ShorterPrefixFirst", {{"Anna", "", ""}, {"ANN", "", ""}, {"ann", "b", ""}}, {1, 2, 0}},
        // U+212A, the Kelvin sign, folds to k as K does.
        SortCase{"AsciiAndNonAsciiTextsFoldAlike",
                 {{"l", "", ""}, {QString::fromUtf8("\xE2\x84\xAA"), "", ""}, {"j", "", ""}, {"K", "", ""}},
                 {2, 1, 3, 0}},
        // U+10400 folds to U+10428: a character outside the 16-bit range.
        SortCase{"SurrogatePairsCaseFolded",
                 {{QString::fromUtf8("\xF0\x90\x90\x80"), "b", ""}, {QString::fromUtf8("\xF0\x90\x90\xA8"), "a", ""}},
                 {1, 0}},
        SortCase{"UnicodeCaseFolded",
                 {{"Zoë", "", ""}, {"ÉMILE", "", ""}, {"émile", "", ""}, {"zoë", "", ""}},
                 {0, 3, 1, 2}},
        // Code-point order: U+1F600 after U+FF21 (folded to U+FF41), which
        // UTF-16 code units would put the other way round; both after z.
        SortCase{"CodePointsNotCodeUnits",
                 {{QString::fromUtf8("\xF0\x9F\x98\x80"), "", ""},
                  {QString::fromUtf8("\xEF\xBC\xA1"), "", ""},
                  {"z", "", ""}},
                 {2, 1, 0}},
        // Texts are compared several units at a time: differences, ends and
        // code-point order far into long texts.
        SortCase{"LongTextsDifferingLate",
                 {{"Alexandra Papadopoulou", "", ""},
                  {"alexandra papadopoulos", "", ""},
                  {"ALEXANDRA PAPADOPOULOU II", "", ""},
                  {"Alexandra Papadopoulou", "", ""},
                  {QString::fromUtf8("Alexandr\xF0\x9F\x98\x80"), "", ""},
                  {QString::fromUtf8("Alexandr\xEF\xBC\xA1"), "", ""}},
                 {1, 0, 3, 2, 5, 4}},
        SortCase{"EqualRowsKeepTheirOrder",
                 {{"Verne", "V", "6"}, {"Austen", "", ""}, {"verne", "v", "6"}, {"VERNE", "V", "6.0"}},
                 {1, 0, 2, 3}},
        SortCase{"NoRows", {}, {}}),
    [](const testing::TestParamInfo<SortCase>& param) { return std::string(param.param.Name); });

TEST(BookSort, CompareRowsSignsAndEquality)
{
    const std::vector<SortRecord> records = Records({{"a", "s", "9"}, {"A", "S", "10"}, {"a", "S", "9"}});

    EXPECT_LT(CompareRows(records[0], records[1], 1, 2, 3), 0);
    EXPECT_GT(CompareRows(records[1], records[0], 1, 2, 3), 0);
    EXPECT_EQ(CompareRows(records[0], records[2], 1, 2, 3), 0);
    // The book name breaks no tie unless it is asked for.
    EXPECT_LT(CompareRows(records[0], records[2], 1, 2, 0), 0);
}

TEST(BookSort, KeyColumnMissingFromARowReadsAsEmpty)
{
    const SortRecord shortRow{{"Title", "a"}, 0};
    const SortRecord fullRow{{"Title", "a", "s", "1"}, 1};

    EXPECT_LT(CompareRows(shortRow, fullRow, 1, 2, 3), 0);
    EXPECT_EQ(CompareRows(shortRow, shortRow, 1, 7, -1), 0);
}

} // namespace

// A long list sorts as one stable sort does: equal rows in their first
// order, wherever they stand in the list.
TEST(BookSort, LongListsSortAsOneStableSort)
{
    std::vector<Book> books;
    for (int i = 0; i < 10000; ++i)
        books.push_back({QStringLiteral("Author %1").arg((i * 7919) % 13), i % 3 ? QStringLiteral("Saga") : QString(),
                         QString::number((i * 31) % 5)});
    const std::vector<SortRecord> records = Records(books);
    std::vector<int> expected(records.size());
    std::iota(expected.begin(), expected.end(), 0);
    std::stable_sort(expected.begin(), expected.end(), [&records](int a, int b) {
        return CompareRows(records[static_cast<std::size_t>(a)], records[static_cast<std::size_t>(b)], 1, 2, 3) < 0;
    });
    EXPECT_EQ(SortedTags(books), expected);
}
