#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <QStringView>
#include <QVariant>
#include <vector>

// One row given to a list box: its cell texts, in column order, and its tag.
struct ListBoxRow
{
    QStringList Cells;
    QVariant Tag;
};

// The rows of a list box: cell texts and one tag per row.
//
// A list may hold a whole catalogue, so the cells are kept compactly: the
// cells of all rows sit back to back in one text, and where each cell ends is
// kept in one shared array. Filling a list then writes one run of memory
// instead of allocating a string per cell, and a sort moves no text at all.
// A changed cell moves its row's text to the end; the text left behind is
// reclaimed once it makes up half of the string. Emptied rows keep the memory
// they had, so that a list refilled with as many rows again (a search after a
// search) neither grows its arrays nor takes fresh memory from the system.
//
// Indexes are checked: a row or column outside the list throws
// std::out_of_range.
class ListBoxRows
{
public:
    int ColumnCount() const { return columnCount_; }
    // New columns are empty; dropped columns lose their texts.
    void SetColumnCount(int count);

    int RowCount() const { return static_cast<int>(starts_.size()); }
    void Reserve(int rowCount);
    // Cells beyond the column count are left out; missing ones are empty.
    void Append(const QStringList& cells, QVariant tag = {});
    void Append(ListBoxRow row) { Append(row.Cells, std::move(row.Tag)); }
    // A row whose cells already sit back to back in `text`, cell c ending at
    // cellEnds[c]; there must be one end per column, in order, within the
    // text.
    void Append(QStringView text, const std::vector<quint32>& cellEnds, QVariant tag);
    // Moves every row of `rows` to the end; their column count becomes ours.
    // `rows` is left empty, keeping memory to fill again: into empty rows, the
    // two swap their memory.
    void Append(ListBoxRows&& rows);
    void Remove(int row);
    void Clear();

    // The cell's text where the rows keep it, valid until they change.
    QStringView CellView(int row, int column) const;
    QString Cell(int row, int column) const { return CellView(row, column).toString(); }
    void SetCell(int row, int column, const QString& text);

    const QVariant& Tag(int row) const;
    void SetTag(int row, QVariant tag);

    // Row i becomes the row that was at order[i]; order is a permutation.
    void Reorder(const std::vector<int>& order);

private:
    void CheckRow(int row) const;
    void CheckCell(int row, int column) const;
    QStringView RowText(int row) const;
    qsizetype CellStart(int row, int column) const;
    quint32& CellEnd(int row, int column);
    quint32 CellEnd(int row, int column) const;
    // Rewrites text_ with only the texts rows still use, in row order.
    void Compact();

    QString text_;
    // Bytes of text_ that no row uses any more.
    qsizetype unused_ = 0;
    // Where each row's cells begin in text_, and each row's tag. Qt's lists,
    // unlike std::vector, grow by reallocating in place: a tag is moved as
    // bytes, and a long list grows without copying at all.
    QList<qsizetype> starts_;
    QList<QVariant> tags_;
    // Row r's cell c ends at cellEnds_[r * columnCount_ + c], counted in bytes
    // from the start of the row's text.
    QList<quint32> cellEnds_;
    int columnCount_ = 1;
};
