#include "bindkit/QueryRowsListBox.h"

#include "bindkit/BindKit.h"
#include "bindkit/BindableChoice.h"
#include "bindkit/TableConnection.h"
#include "platform/db/DatabaseException.h"
#include "platform/ui/Services.h"

#include <QScopedValueRollback>
#include <memory>

namespace BindKit {

namespace {

// The text less every character of `characters` at either end. A text with
// nothing to remove comes back as it is, without a copy.
QString TrimCharacters(const QString& text, const QString& characters)
{
    qsizetype begin = 0;
    qsizetype end = text.size();
    while (begin < end && characters.contains(text.at(begin)))
        ++begin;
    while (end > begin && characters.contains(text.at(end - 1)))
        --end;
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

// The cell showing the values at `indexes` of a row, which reads a value by
// its index; a column the row does not have shows as an empty value.
template <typename Row>
QString CellText(const std::vector<int>& indexes, const Row& row, const QString& separator)
{
    return JoinedValues(indexes.size(), separator,
                        [&](size_t i) { return indexes[i] < 0 ? QString() : row(indexes[i]); });
}

// Reads rows into list rows. Column positions are looked up once per fill;
// each row then reads by position, and its cells go straight into one text,
// the form the list keeps them in.
class ListRowReader
{
public:
    ListRowReader(std::vector<std::vector<int>> cellColumns, int keyColumn, QString separator)
        : cellColumns_(std::move(cellColumns)), keyColumn_(keyColumn), separator_(std::move(separator))
    {
    }

    // The next `count` rows into `into`; answers whether more are left.
    bool ReadPart(RowSet& rows, ListBoxRows& into, int count)
    {
        rows.ReadNextRows(count, [&](const RowValues& values) {
            text_.resize(0);
            cellEnds_.clear();
            const auto textAt = [&values](int index) { return values.Text(index); };
            for (const std::vector<int>& indexes : cellColumns_) {
                text_ += CellText(indexes, textAt, separator_);
                cellEnds_.push_back(static_cast<quint32>(text_.size()));
            }
            into.Append(text_, cellEnds_, keyColumn_ >= 0 ? values.Value(keyColumn_) : QVariant());
        });
        return !rows.AfterLastRow();
    }

private:
    std::vector<std::vector<int>> cellColumns_;
    int keyColumn_;
    QString separator_;
    QString text_; // reused: resizing keeps its buffer, clearing would free it
    std::vector<quint32> cellEnds_;
};

} // namespace

QueryRowsListBox::QueryRowsListBox(QWidget* parent) : ListBox(parent) {}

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
    return CellText(
        ColumnIndexes(columns, rows), [&rows](int index) { return rows.ColumnAt(index).StringValue(); }, Separator());
}

QueryRowsListBox::PartReader QueryRowsListBox::RowReader()
{
    std::vector<QString> tags;
    for (int column = 0; column <= LastColumnIndex(); ++column)
        tags.push_back(ColumnTagAt(column).toString());
    const QString key = Connector ? Connector->PrimaryKeyColumn() : QString();
    // The column positions are the row set's: looked up by the first read.
    std::shared_ptr<ListRowReader> reader;
    return [tags = std::move(tags), key, separator = Separator(), reader](RowSet& rows, ListBoxRows& into,
                                                                          int count) mutable {
        if (!reader) {
            std::vector<std::vector<int>> cellColumns;
            for (const QString& tag : tags)
                cellColumns.push_back(tag.isEmpty() ? std::vector<int>() : ColumnIndexes(tag, rows));
            reader = std::make_shared<ListRowReader>(std::move(cellColumns), key.isEmpty() ? -1 : rows.ColumnIndex(key),
                                                     separator);
        }
        return reader->ReadPart(rows, into, count);
    };
}

void QueryRowsListBox::QueryRows(RowSetPtr rows, std::function<void(const DatabaseException&)> laterFailure)
{
    if (!rows)
        return;
    PartReader reader = RowReader();
    // An earlier fill's rows come first, all of them.
    FinishAddingRows();
    // A fill that failed part way left rows behind.
    batch_.Clear();
    batch_.SetColumnCount(ColumnCount());
    if (!reader(*rows, batch_, PartRows))
        return ShowRows(std::move(batch_));
    ShowRows(std::move(batch_), [rows, reader, laterFailure](ListBoxRows& part) {
        try {
            return reader(*rows, part, PartRows);
        } catch (const DatabaseException& error) {
            if (laterFailure)
                laterFailure(error);
            else
                CurrentServices().MessageBox(error.Message());
            return false;
        }
    });
}

void QueryRowsListBox::ShowRows(ListBoxRows&& firstPart, std::function<bool(ListBoxRows&)> nextPart)
{
    FinishAddingRows();
    AddRows(std::move(firstPart));
    if (nextPart)
        AddRowsInParts(std::move(nextPart));
    SelectFirstRow();
}

void QueryRowsListBox::SelectFirstRow()
{
    if (RowCount() > 0) {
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
