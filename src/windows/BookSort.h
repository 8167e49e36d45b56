#pragma once

#include <QString>
#include <QStringList>
#include <QVariant>
#include <string>
#include <vector>

// Ordering the rows of a book list by up to three of its columns.
namespace BookSort {

// How a column's cells order: text ignoring letter case, or by the number the
// cell holds (the series number, where 2 must come before 10).
enum class KeyKind { Text, Number };

// The book list's columns by index: book name, author, series, series number.
const std::vector<KeyKind>& BookListKeyKinds();

// One cell made ready for comparing. It is built once per row, so a sort of a
// long list folds and parses each text once rather than at every comparison.
struct SortKey
{
    // Empty cells first, then numbers, then texts that are not numbers.
    enum Rank { Empty = 0, Numeric = 1, Textual = 2 };

    Rank KeyRank = Textual;
    double Number = 0;
    // The case-folded text as code points, so that comparing follows the
    // characters' codes and no language's collation.
    std::u32string Folded;
};

SortKey MakeSortKey(const QString& text, KeyKind kind);
// Negative when a comes first, 0 when equal, positive when b comes first.
int CompareKeys(const SortKey& a, const SortKey& b);

// A copy of one list row: its cell texts by column index, its row tag (the
// key of the book it shows) and the comparing key of each cell.
struct SortRecord
{
    QStringList Cells;
    QVariant Tag;
    std::vector<SortKey> Keys;
};

// kinds gives each column's kind by index; columns beyond it are text.
SortRecord MakeSortRecord(const QStringList& cells, const QVariant& tag, const std::vector<KeyKind>& kinds);

// Compares by the first key column, then the second, then the third.
int CompareRows(const SortRecord& row1, const SortRecord& row2, int firstKey, int secondKey, int thirdKey);

// Orders the records by CompareRows; records that compare equal keep their
// order.
void SortRecords(std::vector<SortRecord>& records, int firstKey, int secondKey, int thirdKey);

} // namespace BookSort
