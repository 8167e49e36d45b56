#pragma once

#include <QString>
#include <QStringList>
#include <QVariant>
#include <vector>

// Ordering the rows of a book list by three of its columns.
namespace BookSort {

// How a column's cells order: text ignoring letter case, or by the number the
// cell holds (the series number, where 2 must come before 10).
enum class KeyKind { Text, Number };

// The book list's columns by index: book name, author, series, series number.
const std::vector<KeyKind>& BookListKeyKinds();

// One cell made ready for comparing.
struct SortKey
{
    // Empty cells first, then numbers, then texts that are not numbers.
    enum Rank { Empty = 0, Numeric = 1, Textual = 2 };

    Rank KeyRank = Empty;
    double Number = 0;
    // The case-folded text, for an order by character codes rather than any
    // language's collation. Its UTF-16 units are shifted so that comparing
    // them orders by code point (see MakeSortKey): it is a key, not a text.
    QString Folded;
};

SortKey MakeSortKey(const QString& text, KeyKind kind);
// Negative when a comes first, 0 when equal, positive when b comes first.
int CompareKeys(const SortKey& a, const SortKey& b);

// A copy of one list row: its cell texts by column index and its row tag
// (the key of the book it shows). A key column the row lacks reads as empty.
struct SortRecord
{
    QStringList Cells;
    QVariant Tag;
};

// Compares by the first key column, then the second, then the third; kinds
// gives each column's kind by index, columns beyond it compare as text.
int CompareRows(const SortRecord& row1, const SortRecord& row2, int firstKey, int secondKey, int thirdKey,
                const std::vector<KeyKind>& kinds = BookListKeyKinds());

// Orders the records as CompareRows does, in O(n log n); records that
// compare equal keep their order. Each key cell is folded and parsed once,
// not at every comparison.
void SortRecords(std::vector<SortRecord>& records, int firstKey, int secondKey, int thirdKey,
                 const std::vector<KeyKind>& kinds = BookListKeyKinds());

} // namespace BookSort
