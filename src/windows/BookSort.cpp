#include "windows/BookSort.h"

#include <algorithm>
#include <cmath>

namespace BookSort {

namespace {

template <typename T>
int ThreeWay(const T& a, const T& b)
{
    return a < b ? -1 : (b < a ? 1 : 0);
}

// A key column that a row lacks reads as an empty cell.
const SortKey& KeyAt(const SortRecord& record, int column)
{
    static const SortKey emptyKey{SortKey::Empty, 0, {}};
    if (column < 0 || column >= static_cast<int>(record.Keys.size()))
        return emptyKey;
    return record.Keys[static_cast<std::size_t>(column)];
}

std::u32string CodePoints(const QString& text)
{
    const QList<uint> codes = text.toUcs4();
    return std::u32string(codes.cbegin(), codes.cend());
}

} // namespace

const std::vector<KeyKind>& BookListKeyKinds()
{
    static const std::vector<KeyKind> kinds{KeyKind::Text, KeyKind::Text, KeyKind::Text, KeyKind::Number};
    return kinds;
}

SortKey MakeSortKey(const QString& text, KeyKind kind)
{
    SortKey key;
    if (text.isEmpty())
    {
        key.KeyRank = SortKey::Empty;
        return key;
    }
    if (kind == KeyKind::Number)
    {
        bool isNumber = false;
        const double number = text.trimmed().toDouble(&isNumber);
        if (isNumber && std::isfinite(number))
        {
            key.KeyRank = SortKey::Numeric;
            key.Number = number;
            return key;
        }
    }
    key.Folded = CodePoints(text.toCaseFolded());
    return key;
}

int CompareKeys(const SortKey& a, const SortKey& b)
{
    if (a.KeyRank != b.KeyRank)
        return ThreeWay(a.KeyRank, b.KeyRank);
    if (a.KeyRank == SortKey::Numeric)
        return ThreeWay(a.Number, b.Number);
    return ThreeWay(a.Folded, b.Folded);
}

SortRecord MakeSortRecord(const QStringList& cells, const QVariant& tag, const std::vector<KeyKind>& kinds)
{
    SortRecord record{cells, tag, {}};
    record.Keys.reserve(static_cast<std::size_t>(cells.size()));
    for (qsizetype column = 0; column < cells.size(); ++column)
    {
        const auto index = static_cast<std::size_t>(column);
        const KeyKind kind = index < kinds.size() ? kinds[index] : KeyKind::Text;
        record.Keys.push_back(MakeSortKey(cells[column], kind));
    }
    return record;
}

int CompareRows(const SortRecord& row1, const SortRecord& row2, int firstKey, int secondKey, int thirdKey)
{
    for (const int column : {firstKey, secondKey, thirdKey})
    {
        const int result = CompareKeys(KeyAt(row1, column), KeyAt(row2, column));
        if (result != 0)
            return result;
    }
    return 0;
}

void SortRecords(std::vector<SortRecord>& records, int firstKey, int secondKey, int thirdKey)
{
    std::stable_sort(records.begin(), records.end(), [=](const SortRecord& a, const SortRecord& b) {
        return CompareRows(a, b, firstKey, secondKey, thirdKey) < 0;
    });
}

} // namespace BookSort
