/*
 * Stores list rows as one shared string plus parallel arrays: a start and a tag per row, and one
 * cell end per row and column. Cell ends count from their row's start, so a row can be moved or
 * its text relocated without touching them. Edits and removals leave dead text behind and add its
 * length to unused_, and Compact() rewrites the string once enough has gathered. Methods that
 * change rows must therefore keep the arrays in step, and measure old text before altering the
 * ends that describe it.
 */
#include "platform/ui/ListBoxRows.h"

#include <algorithm>
#include <stdexcept>

void ListBoxRows::SetColumnCount(int count)
{
    if (count < 0)
        throw std::out_of_range("a list box cannot have fewer than no columns");
    if (count == columnCount_)
        return;

    // The new ends are built aside because CellEnd() and RowText() still read the old array with
    // the old column count.
    QList<quint32> cellEnds;
    cellEnds.reserve(starts_.size() * count);
    const int kept = std::min(count, columnCount_);
    for (int row = 0; row < RowCount(); ++row) {
        // With ends 3, 5, 9 cut to two columns, keptEnd is 5 and 4 characters become unused.
        // Widened to four columns, the ends become 3, 5, 9, 9: a cell ending where the one before
        // it ends is empty.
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
    const qsizetype wanted = rowCount;
    if (wanted <= starts_.capacity())
        return;
    // A capacity of 100 asked for 101 rows becomes 150.
    const qsizetype capacity = std::max(wanted, starts_.capacity() + starts_.capacity() / 2);
    starts_.reserve(capacity);
    tags_.reserve(capacity);
    cellEnds_.reserve(capacity * columnCount_);
}

void ListBoxRows::Append(const QStringList& cells, QVariant tag)
{
    const int used = std::min(static_cast<int>(cells.size()), columnCount_);
    const qsizetype start = text_.size();
    for (int column = 0; column < columnCount_; ++column) {
        if (column < used)
            text_ += cells[column];
        // The end is written for missing cells too: "ab" and "c" in three columns give the ends 2,
        // 3, 3.
        cellEnds_.push_back(static_cast<quint32>(text_.size() - start));
    }
    starts_.push_back(start);
    tags_.push_back(std::move(tag));
}

void ListBoxRows::Append(QStringView text, const std::vector<quint32>& cellEnds, QVariant tag)
{
    // Sorted ends whose last lies within the text all lie within it. The check comes before any
    // change, so a throw leaves the rows as they were.
    if (cellEnds.size() != static_cast<size_t>(columnCount_) || (!cellEnds.empty() && cellEnds.back() > text.size())
        || !std::is_sorted(cellEnds.begin(), cellEnds.end()))
        throw std::out_of_range("a list box row needs one cell end per column, within its text");
    const qsizetype start = text_.size();
    // Text after the last cell's end is not copied, as no cell would refer to it.
    text_ += text.first(cellEnds.empty() ? 0 : cellEnds.back());
    for (const quint32 end : cellEnds)
        cellEnds_.push_back(end);
    starts_.push_back(start);
    tags_.push_back(std::move(tag));
}

void ListBoxRows::Append(ListBoxRows&& rows)
{
    // Both sides need the same number of ends per row before their arrays can be joined or
    // swapped.
    rows.SetColumnCount(columnCount_);
    if (starts_.empty()) {
        text_.swap(rows.text_);
        std::swap(unused_, rows.unused_);
        starts_.swap(rows.starts_);
        tags_.swap(rows.tags_);
        cellEnds_.swap(rows.cellEnds_);
    } else {
        Reserve(RowCount() + rows.RowCount());
        // Starts are positions in the whole string, so they move by its old length: with 10
        // characters here, a start of 4 becomes 14. Cell ends are relative to their row and are
        // appended as they are.
        const qsizetype shift = text_.size();
        text_ += rows.text_;
        unused_ += rows.unused_;
        for (const qsizetype start : std::as_const(rows.starts_))
            starts_.push_back(start + shift);
        tags_.append(std::move(rows.tags_));
        cellEnds_.append(rows.cellEnds_);
    }
    rows.Clear();
}

void ListBoxRows::Remove(int row)
{
    CheckRow(row);
    // The row's length comes from its cell ends, so it is counted before they are removed.
    unused_ += RowText(row).size();
    cellEnds_.remove(static_cast<qsizetype>(row) * columnCount_, columnCount_);
    starts_.remove(row);
    tags_.remove(row);
    Compact();
}

void ListBoxRows::Clear()
{
    // Resizing to nothing keeps a string's memory; clearing would free it.
    text_.resize(0);
    unused_ = 0;
    starts_.clear();
    tags_.clear();
    cellEnds_.clear();
}

QStringView ListBoxRows::CellView(int row, int column) const
{
    CheckCell(row, column);
    const qsizetype start = CellStart(row, column);
    return RowText(row).sliced(start, CellEnd(row, column) - start);
}

void ListBoxRows::SetCell(int row, int column, const QString& text)
{
    CheckCell(row, column);
    // This is a view into text_, which appending may reallocate; hence the new row text is put
    // together in a string of its own first.
    const QStringView old = RowText(row);
    const qsizetype start = CellStart(row, column);
    const qsizetype oldLength = CellEnd(row, column) - start;
    // The row's new text goes to the end, built from the old one.
    QString changed;
    changed.reserve(old.size() - oldLength + text.size());
    changed += old.first(start);
    changed += text;
    changed += old.sliced(start + oldLength);
    unused_ += old.size();
    starts_[row] = text_.size();
    text_ += changed;
    // With ends 3, 5, 9, giving column 1 a text of 6 characters instead of 2 makes the shift 4 and
    // the ends 3, 9, 13. Earlier cells keep their ends.
    const qsizetype shift = text.size() - oldLength;
    for (int later = column; later < columnCount_; ++later)
        CellEnd(row, later) = static_cast<quint32>(CellEnd(row, later) + shift);
    // This must follow the update of the ends, since compacting copies as much of each row as its
    // last end says.
    Compact();
}

const QVariant& ListBoxRows::Tag(int row) const
{
    CheckRow(row);
    return tags_.at(row);
}

void ListBoxRows::SetTag(int row, QVariant tag)
{
    CheckRow(row);
    tags_[row] = std::move(tag);
}

void ListBoxRows::Reorder(const std::vector<int>& order)
{
    QList<qsizetype> starts;
    starts.reserve(starts_.size());
    QList<QVariant> tags;
    tags.reserve(tags_.size());
    QList<quint32> cellEnds(cellEnds_.size());
    quint32* nextEnds = cellEnds.data();
    // Tags are moved out of the old list, so a row named twice in order would find its tag already
    // taken. The text stays put; with three columns, row 2 brings along ends 6 to 8.
    for (const int from : order) {
        starts.push_back(starts_.at(from));
        tags.push_back(std::move(tags_[from]));
        nextEnds =
            std::copy_n(cellEnds_.constData() + static_cast<qsizetype>(from) * columnCount_, columnCount_, nextEnds);
    }
    starts_ = std::move(starts);
    tags_ = std::move(tags);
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
    // The last cell's end is the row's length; without columns there is no such end, and the row
    // is empty.
    const qsizetype length = columnCount_ == 0 ? 0 : CellEnd(row, columnCount_ - 1);
    return QStringView(text_).sliced(starts_.at(row), length);
}

qsizetype ListBoxRows::CellStart(int row, int column) const
{
    return column == 0 ? 0 : CellEnd(row, column - 1);
}

quint32& ListBoxRows::CellEnd(int row, int column)
{
    // Callers check the column first: with three columns, row 0 column 3 would land on row 1's
    // first end.
    return cellEnds_[static_cast<qsizetype>(row) * columnCount_ + column];
}

quint32 ListBoxRows::CellEnd(int row, int column) const
{
    return cellEnds_.at(static_cast<qsizetype>(row) * columnCount_ + column);
}

void ListBoxRows::Compact()
{
    // A text of 10 with 5 unused is rewritten, with 4 it is not. The test for zero keeps an
    // emptied text, where 0 < 0 is false, from being replaced and losing its reserved memory.
    if (unused_ == 0 || unused_ * 2 < text_.size())
        return;
    QString compacted;
    compacted.reserve(text_.size() - unused_);
    for (int row = 0; row < RowCount(); ++row) {
        // The view is taken before starts_[row] is overwritten, and it points into the old text,
        // which stays whole until the loop is done.
        const QStringView text = RowText(row);
        starts_[row] = compacted.size();
        compacted += text;
    }
    text_ = std::move(compacted);
    unused_ = 0;
}
