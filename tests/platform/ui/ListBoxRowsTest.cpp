/*
 * Exercises the row store of a list box without any widget: cells by row and column, one tag for
 * each row, and a column count that incoming rows are fitted to. The tests set the column count
 * first, append rows as string lists, as packed text with cell ends, or as whole batches, and then
 * change, remove and reorder them. After each step they read the cells back to see that neighbours
 * and tags stayed with their rows.
 */
#include "platform/ui/ListBoxRows.h"

#include <gmock/gmock.h>
#include <stdexcept>

namespace {
// Reads as many cells as the store has columns at the moment, so comparing the result also checks
// the column count.
QStringList RowTexts(const ListBoxRows& rows, int row)
{
    QStringList texts;
    for (int column = 0; column < rows.ColumnCount(); ++column)
        texts << rows.Cell(row, column);
    return texts;
}

// The column count comes before the rows, because Append cuts or fills each row to it. The cells
// include empty ones in the middle, at the end and throughout a row, and the tags differ from the
// row indexes so that the two cannot be confused.
ListBoxRows FourColumnRows()
{
    ListBoxRows rows;
    rows.SetColumnCount(4);
    rows.Append({"Emma", "Austen, Jane", "", "1"}, 11);
    rows.Append({"Dracula", "Stoker, Bram", "Gothic", ""}, 12);
    rows.Append({"", "", "", ""}, 13);
    return rows;
}
} // namespace

TEST(ListBoxRows, KeepsEachCellAndTagOfEveryRow)
{
    const ListBoxRows rows = FourColumnRows();

    ASSERT_EQ(rows.RowCount(), 3);
    EXPECT_EQ(RowTexts(rows, 0), QStringList({"Emma", "Austen, Jane", "", "1"}));
    EXPECT_EQ(RowTexts(rows, 1), QStringList({"Dracula", "Stoker, Bram", "Gothic", ""}));
    EXPECT_EQ(RowTexts(rows, 2), QStringList({"", "", "", ""}));
    EXPECT_EQ(rows.Tag(1), QVariant(12));
}

TEST(ListBoxRows, ShortRowsGetEmptyCellsAndLongRowsLoseTheExtraCells)
{
    ListBoxRows rows;
    rows.SetColumnCount(3);
    rows.Append({"only"});
    rows.Append({"a", "b", "c", "dropped"});

    EXPECT_EQ(RowTexts(rows, 0), QStringList({"only", "", ""}));
    EXPECT_EQ(RowTexts(rows, 1), QStringList({"a", "b", "c"}));
}

TEST(ListBoxRows, SettingACellLeavesTheOtherCellsOfItsRowAlone)
{
    ListBoxRows rows = FourColumnRows();

    // Cells are kept as UTF-8: texts of other lengths in bytes than in
    // characters, and a leading byte order mark, which is a character here.
    const QString byteOrderMark(QChar(0xFEFF));
    rows.SetCell(0, 1, "Jané Äusten 📚");
    rows.SetCell(0, 2, "Standalone");
    rows.SetCell(0, 0, "");
    rows.SetCell(2, 3, "7");
    rows.SetCell(1, 0, byteOrderMark + "Dracula");

    EXPECT_EQ(RowTexts(rows, 0), QStringList({"", "Jané Äusten 📚", "Standalone", "1"}));
    EXPECT_EQ(RowTexts(rows, 1), QStringList({byteOrderMark + "Dracula", "Stoker, Bram", "Gothic", ""}));
    EXPECT_EQ(RowTexts(rows, 2), QStringList({"", "", "", "7"}));
}

TEST(ListBoxRows, ChangingTheColumnCountKeepsTheCellsThatRemain)
{
    ListBoxRows rows = FourColumnRows();

    rows.SetColumnCount(2);
    EXPECT_EQ(RowTexts(rows, 1), QStringList({"Dracula", "Stoker, Bram"}));

    // Widening again gives each row an empty third cell, which can be set like one that was there
    // from the start.
    rows.SetColumnCount(3);
    rows.SetCell(1, 2, "new");
    EXPECT_EQ(RowTexts(rows, 0), QStringList({"Emma", "Austen, Jane", ""}));
    EXPECT_EQ(RowTexts(rows, 1), QStringList({"Dracula", "Stoker, Bram", "new"}));
}

TEST(ListBoxRows, RemovingAndReorderingMoveCellsAndTagsTogether)
{
    ListBoxRows rows = FourColumnRows();

    // Each entry names the old row that moves to that position: {2, 0, 1} puts the empty row with
    // tag 13 first and Emma, tag 11, second.
    rows.Reorder({2, 0, 1});
    EXPECT_EQ(RowTexts(rows, 1), QStringList({"Emma", "Austen, Jane", "", "1"}));
    EXPECT_EQ(rows.Tag(1), QVariant(11));
    EXPECT_EQ(rows.Tag(0), QVariant(13));

    rows.Remove(0);
    ASSERT_EQ(rows.RowCount(), 2);
    EXPECT_EQ(RowTexts(rows, 1), QStringList({"Dracula", "Stoker, Bram", "Gothic", ""}));
    EXPECT_EQ(rows.Tag(1), QVariant(12));
}

// Changed and removed rows leave their old text behind until it is
// reclaimed; every cell must read the same before and after.
TEST(ListBoxRows, CellsSurviveManyChangesAndRemovals)
{
    ListBoxRows rows;
    rows.SetColumnCount(2);
    // A plain copy that undergoes the same changes as the store and serves as the reference at the
    // end.
    QList<QStringList> expected;
    for (int row = 0; row < 50; ++row) {
        expected << QStringList{QString("title %1").arg(row), QString("author %1").arg(row)};
        rows.Append(expected.last(), row);
    }
    for (int round = 0; round < 20; ++round)
        for (int row = 0; row < rows.RowCount(); row += 3) {
            // The texts vary in length from round to round and alternate between the columns:
            // round 3 writes "t3-xxx" to column 1, round 4 "t4-" to column 0.
            const QString text = QString("t%1-%2").arg(round).arg(QString(round % 4, u'x'));
            rows.SetCell(row, round % 2, text);
            expected[row][round % 2] = text;
        }
    // Going backwards keeps the indexes still to come valid. Rows 49, 47 and so on down to 1 go,
    // which leaves the 25 that the order below needs.
    for (int row = rows.RowCount() - 1; row >= 0; row -= 2) {
        rows.Remove(row);
        expected.removeAt(row);
    }
    rows.Reorder({24, 0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21, 22, 23});
    expected.move(24, 0);

    ASSERT_EQ(rows.RowCount(), expected.size());
    for (int row = 0; row < rows.RowCount(); ++row)
        EXPECT_EQ(RowTexts(rows, row), expected[row]) << row;
}

TEST(ListBoxRows, IndexesOutsideTheListThrow)
{
    ListBoxRows rows = FourColumnRows();

    // Three rows and four columns make 3 and 4 the first indexes past the end; -1 is the first one
    // before the start.
    EXPECT_THROW(rows.Cell(3, 0), std::out_of_range);
    EXPECT_THROW(rows.Cell(-1, 0), std::out_of_range);
    EXPECT_THROW(rows.Cell(0, 4), std::out_of_range);
    EXPECT_THROW(rows.SetCell(0, -1, "x"), std::out_of_range);
    EXPECT_THROW(rows.Tag(3), std::out_of_range);
    EXPECT_THROW(rows.Remove(3), std::out_of_range);
    EXPECT_THROW(rows.SetColumnCount(-1), std::out_of_range);
}

TEST(ListBoxRows, PackedRowsAndWholeBatchesKeepTheirCellsAndTags)
{
    ListBoxRows batch;
    batch.SetColumnCount(3);
    // Cell ends count UTF-16 units: "📚" takes two.
    batch.Append(u"📚mmaAusten", {5, 11, 11}, 21);
    // A null text with zero ends is a valid row of three empty cells.
    batch.Append(QStringView(), {0, 0, 0}, 22);

    ListBoxRows intoEmpty;
    intoEmpty.SetColumnCount(3);
    // Appends a copy, because the batch itself is needed again below.
    intoEmpty.Append(ListBoxRows(batch));
    ASSERT_EQ(intoEmpty.RowCount(), 2);
    EXPECT_EQ(RowTexts(intoEmpty, 0), QStringList({"📚mma", "Austen", ""}));
    EXPECT_EQ(RowTexts(intoEmpty, 1), QStringList({"", "", ""}));
    EXPECT_EQ(intoEmpty.Tag(1), 22);

    // A batch of another column count is fitted to the list's.
    ListBoxRows rows = FourColumnRows();
    // The batch has three columns and the list four, so its rows gain an empty last cell.
    rows.Append(std::move(batch));
    ASSERT_EQ(rows.RowCount(), 5);
    EXPECT_EQ(RowTexts(rows, 0), QStringList({"Emma", "Austen, Jane", "", "1"}));
    EXPECT_EQ(RowTexts(rows, 3), QStringList({"📚mma", "Austen", "", ""}));
    EXPECT_EQ(rows.Tag(3), 21);
    // Append promises to leave a batch that was moved in empty, which is why it is read after the
    // move.
    EXPECT_EQ(batch.RowCount(), 0);
}

TEST(ListBoxRows, PackedRowsWithCellEndsThatDoNotFitThrow)
{
    ListBoxRows rows;
    rows.SetColumnCount(2);
    // Three ways to be wrong for two columns and two characters: one end too few, an end past the
    // text, and ends that run backwards. Each must be refused before a row is added, so the count
    // stays at zero.
    EXPECT_THROW(rows.Append(u"ab", {1}, {}), std::out_of_range);
    EXPECT_THROW(rows.Append(u"ab", {1, 3}, {}), std::out_of_range);
    EXPECT_THROW(rows.Append(u"ab", {2, 1}, {}), std::out_of_range);
    EXPECT_EQ(rows.RowCount(), 0);
}
