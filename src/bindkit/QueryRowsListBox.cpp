#include "bindkit/QueryRowsListBox.h"

#include "bindkit/BindKit.h"
#include "bindkit/BindableChoice.h"
#include "bindkit/TableConnection.h"

#include <QScopedValueRollback>
#include <cstring>

namespace BindKit {

namespace {

// Where the text begins and ends once every character of `characters` is
// taken from both of its ends.
std::pair<qsizetype, qsizetype> TrimmedRange(QStringView text, const QString& characters)
{
    // The separator is nearly always one character: compared directly.
    const auto isSeparator = [&characters](QChar c) {
        return characters.size() == 1 ? c == characters.front() : characters.contains(c);
    };
    qsizetype begin = 0;
    qsizetype end = text.size();
    while (begin < end && isSeparator(text.at(begin)))
        ++begin;
    while (end > begin && isSeparator(text.at(end - 1)))
        --end;
    return {begin, end};
}

// A text with nothing to remove comes back as it is, without a copy.
QString TrimCharacters(const QString& text, const QString& characters)
{
    const auto [begin, end] = TrimmedRange(text, characters);
    if (begin == 0 && end == text.size())
        return text;
    return text.mid(begin, end - begin);
}

// The values joined by the separator; separator characters at either end go,
// so empty values at the ends leave no trace.
template <typename ValueAt>
QString JoinedValues(size_t count, const QString& separator, ValueAt valueAt)
{
    // Nearly every cell shows one value: trimming it alone is the same as
    // trimming it with its separator appended, and copies nothing.
    if (count == 1)
        return EncodeUTF8(TrimCharacters(valueAt(0), separator));
    QString text;
    for (size_t i = 0; i < count; ++i) {
        text += valueAt(i);
        text += separator;
    }
    return EncodeUTF8(TrimCharacters(text, separator));
}

// Where the row set holds each column a tag names; -1 for a name it lacks.
std::vector<int> ColumnIndexes(const QString& tag, RowSet& rows)
{
    std::vector<int> indexes;
    for (const QString& name : tag.split(u','))
        indexes.push_back(rows.ColumnIndex(name));
    return indexes;
}

// A column the row does not have shows as an empty value.
QString ValuesAt(const std::vector<int>& indexes, RowSet& rows, const QString& separator)
{
    return JoinedValues(indexes.size(), separator, [&](size_t i) {
        return indexes[i] < 0 ? QString() : rows.ColumnAt(indexes[i]).StringValue();
    });
}

// What joins a cell's values, ready for cells kept as UTF-8.
struct CellSeparator
{
    explicit CellSeparator(const QString& text)
        : Text(text), Utf8(text.toUtf8()), Ascii(Utf8.size() == text.size())
    {
    }

    QString Text;
    QByteArray Utf8;
    // ASCII separator characters are trimmed from a cell's bytes directly:
    // no byte of a longer UTF-8 sequence can be taken for one.
    bool Ascii;
};

// QByteArray::append goes the general way of insert, which costs more than
// the few bytes of a value. An empty value (NULL has no bytes at all) adds
// nothing, and memcpy must not be handed its null pointer.
void AppendBytes(QByteArray& text, QByteArrayView bytes)
{
    if (bytes.isEmpty())
        return;
    const qsizetype end = text.size();
    text.resize(end + bytes.size());
    std::memcpy(text.data() + end, bytes.data(), static_cast<std::size_t>(bytes.size()));
}

// Appends the value's bytes less a leading byte order mark, which
// QString::fromUtf8 drops too. Bytes that are not UTF-8 go in as they are:
// the list shows them as Qt reads them, and checking every value here would
// cost a tenth of a search that lists the whole catalogue.
void AppendValue(QByteArray& text, QByteArrayView bytes)
{
    const bool byteOrderMark = bytes.size() >= 3 && bytes[0] == '\xEF' && bytes[1] == '\xBB' && bytes[2] == '\xBF';
    AppendBytes(text, byteOrderMark ? bytes.sliced(3) : bytes);
}

// Takes the separator's characters from both ends of the cell that begins at
// `start` and runs to the end of the text.
void TrimCell(QByteArray& text, qsizetype start, const CellSeparator& separator)
{
    if (!separator.Ascii) {
        const QString cell = ListBoxRows::Decoded(QUtf8StringView(text).sliced(start));
        const auto [begin, end] = TrimmedRange(cell, separator.Text);
        text.truncate(start);
        text.append(QStringView(cell).sliced(begin, end - begin).toUtf8());
        return;
    }
    const QByteArray& characters = separator.Utf8;
    const auto isSeparator = [&characters](char byte) {
        return characters.size() == 1 ? byte == characters.front() : characters.contains(byte);
    };
    qsizetype begin = start;
    qsizetype end = text.size();
    while (begin < end && isSeparator(text.at(begin)))
        ++begin;
    while (end > begin && isSeparator(text.at(end - 1)))
        --end;
    text.truncate(end);
    text.remove(start, begin - start);
}

// Appends the cell ValuesAt would make, as UTF-8, built in place at the end
// of `text`.
void AppendCell(QByteArray& text, const std::vector<int>& indexes, const RowValues& values,
                const CellSeparator& separator)
{
    const qsizetype start = text.size();
    for (const int index : indexes) {
        if (index >= 0)
            AppendValue(text, values.Utf8Text(index));
        // A lone value would only have its separator trimmed off again.
        if (indexes.size() > 1)
            AppendBytes(text, separator.Utf8);
    }
    TrimCell(text, start, separator);
}

} // namespace

QueryRowsListBox::QueryRowsListBox(QWidget* parent)
    : ListBox(parent)
{
}

void QueryRowsListBox::Bind(const TableConnections& connections)
{
    if (Connector)
        return;
    // A list filled before it is first shown needs its column tags as well.
    BindColumnsSetting();
    Connector = ChooseConnection(*this, Table, connections);
    if (Connector)
        Connector->BindListBoxControl(this);
}

void QueryRowsListBox::Opening()
{
    BindColumnsSetting();
    if (OpeningProperty)
        OpeningProperty();
}

void QueryRowsListBox::BindColumnsSetting()
{
    if (!Columns.isEmpty())
        BindDatabaseColumns(Columns.split(u','));
}

void QueryRowsListBox::BindDatabaseColumns(const QStringList& names)
{
    if (ColumnCount() < names.size())
        SetColumnCount(static_cast<int>(names.size()));
    for (int column = 0; column < names.size(); ++column)
        if (!names.at(column).isEmpty())
            SetColumnTagAt(column, names.at(column).trimmed().toLower());
}

QString QueryRowsListBox::Separator()
{
    if (Concatenater.isEmpty())
        Concatenater = QStringLiteral(" ");
    return Concatenater;
}

QString QueryRowsListBox::ColumnValue(const QString& columns, const DatabaseRow& row)
{
    const QStringList names = columns.split(u',');
    return JoinedValues(static_cast<size_t>(names.size()), Separator(), [&](size_t i) {
        const DatabaseColumn* column = row.FindColumn(names.at(static_cast<qsizetype>(i)));
        return column ? column->StringValue() : QString();
    });
}

QString QueryRowsListBox::ColumnValue(const QString& columns, RowSet& rows)
{
    return ValuesAt(ColumnIndexes(columns, rows), rows, Separator());
}

void QueryRowsListBox::QueryRows(RowSetPtr rows)
{
    if (!rows)
        return;
    // Column positions are looked up once; each row then reads by position.
    std::vector<std::vector<int>> cellColumns;
    for (int column = 0; column <= LastColumnIndex(); ++column) {
        const QString tag = ColumnTagAt(column).toString();
        cellColumns.push_back(tag.isEmpty() ? std::vector<int>() : ColumnIndexes(tag, *rows));
    }
    const int keyColumn = Connector ? rows->ColumnIndex(Connector->PrimaryKeyColumn()) : -1;
    const CellSeparator separator(Separator());

    // A fill that failed part way left rows behind.
    batch_.Clear();
    batch_.SetColumnCount(ColumnCount());
    // Each row's cells go straight into one UTF-8 text, the form the list
    // keeps them in, and no value is made twice.
    QByteArray text; // reused: resizing keeps its buffer, clearing would free it
    std::vector<quint32> cellEnds;
    rows->ReadRemainingRows([&](const RowValues& values) {
        text.resize(0);
        cellEnds.clear();
        for (const std::vector<int>& indexes : cellColumns) {
            AppendCell(text, indexes, values, separator);
            cellEnds.push_back(static_cast<quint32>(text.size()));
        }
        batch_.Append(QUtf8StringView(text), cellEnds, keyColumn >= 0 ? values.Value(keyColumn) : QVariant());
    });
    AddRows(std::move(batch_));
    SelectFirstRow();
}

void QueryRowsListBox::SelectFirstRow()
{
    if (RowCount() > 0)
    {
        // The row is loaded once, below, whether or not the selection moved.
        const QScopedValueRollback guard(filling_, true);
        SetSelectedRowIndex(0);
    }
    // The form follows the new list: its first book, or no book at all for
    // an empty list, rather than whatever the form showed before.
    if (Connector)
        Connector->LoadSelectedRow();
}

void QueryRowsListBox::OnSelectionChanged()
{
    if (Connector && !filling_)
        Connector->LoadSelectedRow();
}

} // namespace BindKit
