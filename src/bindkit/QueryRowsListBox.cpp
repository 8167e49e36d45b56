#include "bindkit/QueryRowsListBox.h"

#include "bindkit/BindKit.h"
#include "bindkit/BindableChoice.h"
#include "bindkit/TableConnection.h"
#include "platform/db/Utf8.h"

#include <QScopedValueRollback>
#include <QStringDecoder>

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

// Decodes UTF-8 as QString::fromUtf8 does (a leading byte-order mark
// dropped, invalid bytes read as U+FFFD), straight into the end of the text.
// Valid UTF-8 is decoded here: Qt's decoder, set up afresh for every value,
// costs more than the few letters of a cell. It reads only what is invalid.
void AppendUtf8(QString& text, QByteArrayView bytes, QStringDecoder& decoder)
{
    const qsizetype start = text.size();
    const bool byteOrderMark = bytes.size() >= 3 && bytes[0] == '\xEF' && bytes[1] == '\xBB' && bytes[2] == '\xBF';
    const QByteArrayView utf8 = byteOrderMark ? bytes.sliced(3) : bytes;
    text.resize(start + utf8.size());
    const std::optional<std::size_t> written = Utf8::ToUtf16(
        std::string_view(utf8.data(), static_cast<std::size_t>(utf8.size())), reinterpret_cast<char16_t*>(text.data() + start));
    if (written) {
        text.truncate(start + static_cast<qsizetype>(*written));
        return;
    }
    text.resize(start + decoder.requiredSpace(bytes.size()));
    text.truncate(decoder.appendToBuffer(text.data() + start, bytes) - text.constData());
}

// Appends the cell ValuesAt would make, built in place at the end of `text`.
void AppendCell(QString& text, const std::vector<int>& indexes, const RowValues& values, const QString& separator,
                QStringDecoder& decoder)
{
    const qsizetype start = text.size();
    for (const int index : indexes) {
        if (index >= 0)
            AppendUtf8(text, values.Utf8Text(index), decoder);
        // A lone value would only have its separator trimmed off again.
        if (indexes.size() > 1)
            text += separator;
    }
    const auto [begin, end] = TrimmedRange(QStringView(text).mid(start), separator);
    text.truncate(start + end);
    text.remove(start, begin);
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
    const QString separator = Separator();

    // A fill that failed part way left rows behind.
    batch_.Clear();
    batch_.SetColumnCount(ColumnCount());
    // Each row's cells are decoded straight into one text, the form the list
    // keeps them in, and no value is made twice.
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text; // reused: resizing keeps its buffer, clearing would free it
    std::vector<quint32> cellEnds;
    rows->ReadRemainingRows([&](const RowValues& values) {
        text.resize(0);
        cellEnds.clear();
        for (const std::vector<int>& indexes : cellColumns) {
            AppendCell(text, indexes, values, separator, decoder);
            cellEnds.push_back(static_cast<quint32>(text.size()));
        }
        batch_.Append(text, cellEnds,
                     keyColumn >= 0 ? values.Value(keyColumn) : QVariant());
    });
    AddRows(std::move(batch_));
    SelectFirstRow();
}

void QueryRowsListBox::SelectFirstRow()
{
    if (RowCount() == 0)
        return;
    {
        // The row is loaded once, below, whether or not the selection moved.
        const QScopedValueRollback guard(filling_, true);
        SetSelectedRowIndex(0);
    }
    if (Connector)
        Connector->LoadSelectedRow();
}

void QueryRowsListBox::OnSelectionChanged()
{
    if (Connector && !filling_)
        Connector->LoadSelectedRow();
}

} // namespace BindKit
