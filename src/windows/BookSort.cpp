#include "windows/BookSort.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <numeric>
#include <optional>
#include <string>

namespace BookSort {

namespace {

constexpr std::size_t KeyCount = 3;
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

// UTF-16 stores characters above U+FFFF as surrogates (D800 to DFFF), so
// comparing code units puts them before those from U+E000 to U+FFFF. Moving
// that range down below the surrogates and the surrogates up to the top makes
// the order of the code units the order of the code points. Only the first
// unit that differs needs it.
char16_t CodePointRank(char16_t unit)
{
    constexpr char16_t SurrogatesStart = 0xD800;
    constexpr char16_t SurrogatesEnd = 0xE000;
    if (unit >= SurrogatesEnd)
        return static_cast<char16_t>(unit - (SurrogatesEnd - SurrogatesStart));
    if (unit >= SurrogatesStart)
        return static_cast<char16_t>(unit + (0x10000 - SurrogatesEnd));
    return unit;
}

// Keys of one author or series share long beginnings, so the units are
// compared four at a time until two differ.
std::size_t CommonLength(std::u16string_view a, std::u16string_view b)
{
    const std::size_t shorter = std::min(a.size(), b.size());
    std::size_t at = 0;
    for (; at + 4 <= shorter; at += 4) {
        std::uint64_t fromA = 0;
        std::uint64_t fromB = 0;
        std::memcpy(&fromA, a.data() + at, sizeof fromA);
        std::memcpy(&fromB, b.data() + at, sizeof fromB);
        if (fromA != fromB)
            break;
    }
    while (at < shorter && a[at] == b[at])
        ++at;
    return at;
}

int CompareCodePoints(std::u16string_view a, std::u16string_view b)
{
    const std::size_t common = CommonLength(a, b);
    if (common == a.size() || common == b.size())
        return ThreeWay(a.size(), b.size());
    return ThreeWay(CodePointRank(a[common]), CodePointRank(b[common]));
}

// Series numbers are mostly whole numbers: those are read digit by digit,
// as QStringView::toDouble, which also reads locales' forms, costs far more.
std::optional<double> NumberIn(QStringView text)
{
    constexpr qsizetype ExactDigits = 15;
    text = text.trimmed();
    const auto isDigit = [](QChar unit) { return unit >= u'0' && unit <= u'9'; };
    const bool wholeNumber =
        !text.isEmpty() && text.size() <= ExactDigits && std::all_of(text.begin(), text.end(), isDigit);
    if (wholeNumber)
        return std::accumulate(text.begin(), text.end(), 0.0,
                               [](double number, QChar digit) { return number * 10 + (digit.unicode() - u'0'); });
    bool isNumber = false;
    const double number = text.toDouble(&isNumber);
    if (isNumber && std::isfinite(number))
        return number;
    return std::nullopt;
}

// One cell made ready for comparing. A sort moves every row's keys many
// times over, so a key holds either its number or where its text is.
struct Key
{
    // Empty cells first, then numbers, then texts that are not numbers.
    enum Rank : quint8 { Empty, Numeric, Textual };

    // Where the case-folded text sits in its table's buffer.
    struct TextPlace
    {
        quint32 Start;
        quint32 Length;
    };

    Rank KeyRank = Empty;
    union
    {
        double Number = 0;
        TextPlace Text;
    };
};

using RowKeys = std::array<Key, KeyCount>;

// The keys of many rows. Their folded texts share one buffer, so a key is
// small and cheap to move.
class KeyTable
{
public:
    RowKeys KeysOf(const CellReader& cellAt, int row, const KeyColumns& columns, const std::vector<KeyKind>& kinds)
    {
        RowKeys keys;
        for (std::size_t key = 0; key < KeyCount; ++key)
            keys[key] = MakeKey(cellAt(row, columns[key]), KindOf(kinds, columns[key]));
        return keys;
    }

    int Compare(const RowKeys& a, const RowKeys& b) const
    {
        for (std::size_t key = 0; key < KeyCount; ++key)
            if (const int result = CompareKey(a[key], b[key]))
                return result;
        return 0;
    }

private:
    Key MakeKey(const QString& text, KeyKind kind)
    {
        Key key;
        if (text.isEmpty())
            return key;
        if (kind == KeyKind::Number) {
            if (const std::optional<double> number = NumberIn(text)) {
                key.KeyRank = Key::Numeric;
                key.Number = *number;
                return key;
            }
        }
        key.KeyRank = Key::Textual;
        const QString folded = text.toCaseFolded();
        const auto start = static_cast<quint32>(folded_.size());
        folded_.append(reinterpret_cast<const char16_t*>(folded.utf16()), static_cast<std::size_t>(folded.size()));
        key.Text = {start, static_cast<quint32>(folded.size())};
        return key;
    }

    std::u16string_view TextOf(const Key& key) const
    {
        return std::u16string_view(folded_.data() + key.Text.Start, key.Text.Length);
    }

    int CompareKey(const Key& a, const Key& b) const
    {
        if (a.KeyRank != b.KeyRank)
            return ThreeWay(a.KeyRank, b.KeyRank);
        if (a.KeyRank == Key::Numeric)
            return ThreeWay(a.Number, b.Number);
        return CompareCodePoints(TextOf(a), TextOf(b));
    }

    std::u16string folded_;
};

} // namespace

const std::vector<KeyKind>& BookListKeyKinds()
{
    static const std::vector<KeyKind> kinds{KeyKind::Text, KeyKind::Text, KeyKind::Text, KeyKind::Number};
    return kinds;
}

int CompareRows(const SortRecord& row1, const SortRecord& row2, int firstKey, int secondKey, int thirdKey,
                const std::vector<KeyKind>& kinds)
{
    const SortRecord* rows[] = {&row1, &row2};
    const CellReader cellAt = [&rows](int row, int column) {
        const QStringList& cells = rows[row]->Cells;
        return column >= 0 && column < cells.size() ? cells[column] : QString();
    };
    const KeyColumns columns{firstKey, secondKey, thirdKey};
    KeyTable table;
    const RowKeys keys1 = table.KeysOf(cellAt, 0, columns, kinds);
    const RowKeys keys2 = table.KeysOf(cellAt, 1, columns, kinds);
    return table.Compare(keys1, keys2);
}

std::vector<int> SortedOrder(int rowCount, const CellReader& cellAt, int firstKey, int secondKey, int thirdKey,
                             const std::vector<KeyKind>& kinds)
{
    // The keys travel with their row's index: the sort moves small entries
    // and finds every key beside the one it compares next.
    struct Entry
    {
        RowKeys Keys;
        int Row;
    };
    const KeyColumns columns{firstKey, secondKey, thirdKey};
    KeyTable table;
    std::vector<Entry> entries;
    entries.reserve(static_cast<std::size_t>(std::max(rowCount, 0)));
    for (int row = 0; row < rowCount; ++row)
        entries.push_back({table.KeysOf(cellAt, row, columns, kinds), row});
    std::stable_sort(entries.begin(), entries.end(),
                     [&table](const Entry& a, const Entry& b) { return table.Compare(a.Keys, b.Keys) < 0; });

    std::vector<int> order;
    order.reserve(entries.size());
    for (const Entry& entry : entries)
        order.push_back(entry.Row);
    return order;
}

} // namespace BookSort
