#pragma once

#include <QString>
#include <QStringList>
#include <QVariant>
#include <functional>
#include <vector>

// Ordering the rows of a book list by three of its columns.
//
// Empty cells come first, then numbers (in a number column), then texts.
// Texts compare case-folded, by code point rather than any language's
// collation.
namespace BookSort {

// How a column's cells order: text ignoring letter case, or by the number the
// cell holds (the series number, where 2 must come before 10).
enum class KeyKind { Text, Number };

// The book list's columns by index: book name, author, series, series number.
const std::vector<KeyKind>& BookListKeyKinds();

// A copy of one list row: its cell texts by column index and its row tag
// (the key of the book it shows). A key column the row lacks reads as empty.
struct SortRecord
{
    QStringList Cells;
    QVariant Tag;
};

// Compares by the first key column, then the second, then the third; kinds
// gives each column's kind by index, columns beyond it compare as text.
// Negative when row1 comes first, 0 when equal, positive when row2 does.
int CompareRows(const SortRecord& row1, const SortRecord& row2, int firstKey, int secondKey, int thirdKey,
                const std::vector<KeyKind>& kinds = BookListKeyKinds());

// Reads the text of one cell of the rows being ordered; a column the rows
// do not have reads as empty.
using CellReader = std::function<QString(int row, int column)>;

// The order of rowCount rows as CompareRows orders them: entry i is the
// index of the row that comes i-th. Rows that compare equal keep their
// order. Each key cell is read, folded and parsed once, on the calling
// thread, and only small entries move, so the sort is O(n log n) in cheap
// steps.
std::vector<int> SortedOrder(int rowCount, const CellReader& cellAt, int firstKey, int secondKey, int thirdKey,
                             const std::vector<KeyKind>& kinds = BookListKeyKinds());

} // namespace BookSort
