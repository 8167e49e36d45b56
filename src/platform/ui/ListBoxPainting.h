#pragma once

#include <QHeaderView>
#include <QStyledItemDelegate>

class ListBox;

// Draws a ListBox's cells, giving the list's PaintCellBackground hook the
// first go at each cell.
class ListBoxCellDelegate : public QStyledItemDelegate
{
public:
    explicit ListBoxCellDelegate(ListBox& list);

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;

private:
    ListBox& list_;
};

// A ListBox's column headings, painted through the list's PaintHeaderContent
// hook when it has one.
class ListBoxHeader : public QHeaderView
{
public:
    explicit ListBoxHeader(ListBox& list);

    // The width that shows the column's heading whole, in the header's font,
    // with room for the sort indicator whether or not it shows: sorting by
    // the column leaves its heading readable.
    int HeadingWidth(int column) const;

protected:
    void paintSection(QPainter* painter, const QRect& rect, int logicalIndex) const override;

private:
    void PaintLabel(QPainter& painter, const QStyleOptionHeader& section) const;

    ListBox& list_;
};
