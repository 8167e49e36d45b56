#include "platform/ui/ListBoxRows.h"

#include <algorithm>
#include <stdexcept>

void ListBoxRows::SetColumnCount(int count)
{
    if (count < 0)
        throw std::out_of_range("a list box cannot have fewer than no columns");
    if (count == columnCount_)
        return;

    std::vector<quint32> cellEnds;
    cellEnds.reserve(rows_.size() * static_cast<size_t>(count));
    const int kept = std::min(count, columnCount_);
    for (int row = 0; row < RowCount(); ++row)
    {
        const quint32 keptEnd = kept > 0 ? CellEnd(row, kept - 1) : 0;
        unused_ += RowText(row).size() - keptEnd;
        for (int column = 0; column < kept; ++column)
            cellEnds.push_back(CellEnd(row, column));
        for (int column = kept; column < count; ++column)
            cellEnds.push_back(keptEnd);
    }
    cellEnds_ = std::move(cellEnds);
    columnCount_ = count;
    Compact();
}

void ListBoxRows::Reserve(int rowCount)
{
    // Growing by at least half keeps adding rows one at a time linear.
    const size_t wanted = static_cast<size_t>(rowCount);
    if (wanted <= rows_.capacity())
        return;
    const size_t capacity = std::max(wanted, rows_.capacity() + rows_.capacity() / 2);
    rows_.reserve(capacity);
    cellEnds_.reserve(capacity * static_cast<size_t>(columnCount_));
}

void ListBoxRows::Append(const QStringList& cells, QVariant tag)
{
    const int used = std::min(static_cast<int>(cells.size()), columnCount_);
    const qsizetype start = text_.size();
    for (int column = 0; column < columnCount_; ++column)
    {
        if (column < used)
            text_ += cells[column];
        cellEnds_.push_back(static_cast<quint32>(text_.size() - start));
    }
    rows_.push_back({start, std::move(tag)});
}

void ListBoxRows::Append(QStringView text, const std::vector<quint32>& cellEnds, QVariant tag)
{
    if (cellEnds.size() != static_cast<size_t>(columnCount_) || (!cellEnds.empty() && cellEnds.back() > text.size())
        || !std::is_sorted(cellEnds.begin(), cellEnds.end()))
        throw std::out_of_range("a list box row needs one cell end per column, within its text");
    const qsizetype start = text_.size();
    text_ += text.first(cellEnds.empty() ? 0 : cellEnds.back());
    cellEnds_.insert(cellEnds_.end(), cellEnds.begin(), cellEnds.end());
    rows_.push_back({start, std::move(tag)});
}

void ListBoxRows::Append(ListBoxRows&& rows)
{
    rows.SetColumnCount(columnCount_);
    if (rows_.empty())
    {
        text_ = std::move(rows.text_);
        unused_ = rows.unused_;
        rows_ = std::move(rows.rows_);
        cellEnds_ = std::move(rows.cellEnds_);
    }
    else
    {
        Reserve(RowCount() + rows.RowCount());
        const qsizetype shift = text_.size();
        text_ += rows.text_;
        unused_ += rows.unused_;
        for (Row& row : rows.rows_)
            rows_.push_back({row.Start + shift, std::move(row.Tag)});
        cellEnds_.insert(cellEnds_.end(), rows.cellEnds_.begin(), rows.cellEnds_.end());
    }
    rows.Clear();
}

void ListBoxRows::Remove(int row)
{
    CheckRow(row);
    unused_ += RowText(row).size();
    const auto firstEnd = cellEnds_.begin() + static_cast<ptrdiff_t>(row) * columnCount_;
    cellEnds_.erase(firstEnd, firstEnd + columnCount_);
    rows_.erase(rows_.begin() + row);
    Compact();
}

void ListBoxRows::Clear()
{
    text_ = QString();
    unused_ = 0;
    rows_.clear();
    rows_.shrink_to_fit();
    cellEnds_.clear();
    cellEnds_.shrink_to_fit();
}

QStringView ListBoxRows::CellView(int row, int column) const
{
    CheckCell(row, column);
    const qsizetype start = CellStart(row, column);
    return RowText(row).mid(start, CellEnd(row, column) - start);
}

void ListBoxRows::SetCell(int row, int column, const QString& text)
{
    CheckCell(row, column);
    const QStringView old = RowText(row);
    const qsizetype start = CellStart(row, column);
    const qsizetype oldLength = CellEnd(row, column) - start;
    // The row's new text goes to the end, built from the old one.
    QString changed = old.toString();
    changed.replace(start, oldLength, text);
    unused_ += old.size();
    rows_[static_cast<size_t>(row)].Start = text_.size();
    text_ += changed;
    const qsizetype shift = text.size() - oldLength;
    for (int later = column; later < columnCount_; ++later)
        CellEnd(row, later) = static_cast<quint32>(CellEnd(row, later) + shift);
    Compact();
}

const QVariant& ListBoxRows::Tag(int row) const
{
    CheckRow(row);
    return rows_[static_cast<size_t>(row)].Tag;
}

void ListBoxRows::SetTag(int row, QVariant tag)
{
    CheckRow(row);
    rows_[static_cast<size_t>(row)].Tag = std::move(tag);
}

void ListBoxRows::Reorder(const std::vector<int>& order)
{
    std::vector<Row> rows;
    rows.reserve(rows_.size());
    std::vector<quint32> cellEnds;
    cellEnds.reserve(cellEnds_.size());
    for (int from : order)
    {
        rows.push_back(std::move(rows_[static_cast<size_t>(from)]));
        const auto firstEnd = cellEnds_.begin() + static_cast<ptrdiff_t>(from) * columnCount_;
        cellEnds.insert(cellEnds.end(), firstEnd, firstEnd + columnCount_);
    }
    rows_ = std::move(rows);
    cellEnds_ = std::move(cellEnds);
}

void ListBoxRows::CheckRow(int row) const
{
    if (row < 0 || row >= RowCount())
        throw std::out_of_range("no list box row " + std::to_string(row));
}

void ListBoxRows::CheckCell(int row, int column) const
{
    CheckRow(row);
    if (column < 0 || column >= columnCount_)
        throw std::out_of_range("no list box column " + std::to_string(column));
}

QStringView ListBoxRows::RowText(int row) const
{
    const qsizetype length = columnCount_ == 0 ? 0 : CellEnd(row, columnCount_ - 1);
    return QStringView(text_).mid(rows_[static_cast<size_t>(row)].Start, length);
}

qsizetype ListBoxRows::CellStart(int row, int column) const
{
    return column == 0 ? 0 : CellEnd(row, column - 1);
}

quint32& ListBoxRows::CellEnd(int row, int column)
{
    return cellEnds_[static_cast<size_t>(row) * static_cast<size_t>(columnCount_)
                     + static_cast<size_t>(column)];
}

quint32 ListBoxRows::CellEnd(int row, int column) const
{
    return cellEnds_[static_cast<size_t>(row) * static_cast<size_t>(columnCount_)
                     + static_cast<size_t>(column)];
}

void ListBoxRows::Compact()
{
    if (unused_ == 0 || unused_ * 2 < text_.size())
        return;
    QString compacted;
    compacted.reserve(text_.size() - unused_);
    for (int row = 0; row < RowCount(); ++row)
    {
        const QStringView text = RowText(row);
        rows_[static_cast<size_t>(row)].Start = compacted.size();
        compacted += text;
    }
    text_ = std::move(compacted);
    unused_ = 0;
}
