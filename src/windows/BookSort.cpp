#include "windows/BookSort.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace BookSort {

namespace {

constexpr std::size_t KeyCount = 3;
using RowKeys = std::array<SortKey, KeyCount>;
using KeyColumns = std::array<int, KeyCount>;

template <typename T>
int ThreeWay(const T& a, const T& b)
{
    return a < b ? -1 : (b < a ? 1 : 0);
}

KeyKind KindOf(const std::vector<KeyKind>& kinds, int column)
{
    const auto index = static_cast<std::size_t>(column);
    return column >= 0 && index < kinds.size() ? kinds[index] : KeyKind::Text;
}

RowKeys KeysOf(const SortRecord& record, const KeyColumns& columns, const std::vector<KeyKind>& kinds)
{
    RowKeys keys;
    for (std::size_t key = 0; key < KeyCount; ++key)
    {
        const int column = columns[key];
        const QString text = column >= 0 && column < record.Cells.size() ? record.Cells[column] : QString();
        keys[key] = MakeSortKey(text, KindOf(kinds, column));
    }
    return keys;
}

// UTF-16 stores characters above U+FFFF as surrogates (D800 to DFFF), so
// comparing code units puts them before those from U+E000 to U+FFFF. Moving
// that range down below the surrogates and the surrogates up to the top makes
// the order of the code units the order of the code points.
void ShiftToCodePointOrder(QString& text)
{
    constexpr char16_t SurrogatesStart = 0xD800;
    constexpr char16_t SurrogatesEnd = 0xE000;
    const auto shifted = [](QChar unit) { return unit.unicode() >= SurrogatesStart; };
    if (std::none_of(text.cbegin(), text.cend(), shifted))
        return;
    for (QChar& unit : text)
    {
        const char16_t code = unit.unicode();
        if (code >= SurrogatesEnd)
            unit = QChar(static_cast<char16_t>(code - (SurrogatesEnd - SurrogatesStart)));
        else if (code >= SurrogatesStart)
            unit = QChar(static_cast<char16_t>(code + (0x10000 - SurrogatesEnd)));
    }
}

int CompareRowKeys(const RowKeys& a, const RowKeys& b)
{
    for (std::size_t key = 0; key < KeyCount; ++key)
        if (const int result = CompareKeys(a[key], b[key]))
            return result;
    return 0;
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
        return key;
    if (kind == KeyKind::Number)
    {
        bool isNumber = false;
        const double number = QStringView(text).trimmed().toDouble(&isNumber);
        if (isNumber && std::isfinite(number))
        {
            key.KeyRank = SortKey::Numeric;
            key.Number = number;
            return key;
        }
    }
    key.KeyRank = SortKey::Textual;
    key.Folded = text.toCaseFolded();
    ShiftToCodePointOrder(key.Folded);
    return key;
}

int CompareKeys(const SortKey& a, const SortKey& b)
{
    if (a.KeyRank != b.KeyRank)
        return ThreeWay(a.KeyRank, b.KeyRank);
    if (a.KeyRank == SortKey::Numeric)
        return ThreeWay(a.Number, b.Number);
    return a.Folded.compare(b.Folded, Qt::CaseSensitive);
}

int CompareRows(const SortRecord& row1, const SortRecord& row2, int firstKey, int secondKey, int thirdKey,
                const std::vector<KeyKind>& kinds)
{
    const KeyColumns columns{firstKey, secondKey, thirdKey};
    return CompareRowKeys(KeysOf(row1, columns, kinds), KeysOf(row2, columns, kinds));
}

void SortRecords(std::vector<SortRecord>& records, int firstKey, int secondKey, int thirdKey,
                 const std::vector<KeyKind>& kinds)
{
    // The keys travel with their row's position, so each is made once and
    // the sort moves small entries instead of whole rows.
    struct Entry
    {
        RowKeys Keys;
        std::size_t Position;
    };
    const KeyColumns columns{firstKey, secondKey, thirdKey};
    std::vector<Entry> entries;
    entries.reserve(records.size());
    for (std::size_t position = 0; position < records.size(); ++position)
        entries.push_back({KeysOf(records[position], columns, kinds), position});
    std::stable_sort(entries.begin(), entries.end(),
                     [](const Entry& a, const Entry& b) { return CompareRowKeys(a.Keys, b.Keys) < 0; });

    std::vector<SortRecord> sorted;
    sorted.reserve(records.size());
    for (const Entry& entry : entries)
        sorted.push_back(std::move(records[entry.Position]));
    records = std::move(sorted);
}

} // namespace BookSort
