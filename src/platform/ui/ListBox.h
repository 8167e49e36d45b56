#pragma once

#include "platform/ui/ListBoxRows.h"

#include <QTableView>
#include <functional>
#include <vector>

class ListBoxHeader;
class ListBoxModel;
class QTimer;

// A list of rows of cell texts, each row with a tag, shown as a table with a
// heading per column. Rows are selected whole; a click on a heading sorts the
// rows by that column's text, or by value in a column of numbers (stable,
// empty cells first, ascending first, then toggling), and
// the tags and the selection move with their rows. Row heights are fixed, so
// very long lists fill and scroll quickly.
//
// Selection mode, grid and header visibility are Qt's own settings
// (setSelectionMode, setShowGrid, horizontalHeader()); single selection is
// the default. Row and column indexes outside the list throw
// std::out_of_range.
class ListBox : public QTableView
{
    Q_OBJECT

public:
    using Row = ListBoxRow;

    explicit ListBox(QWidget* parent = nullptr);
    ~ListBox() override;

    // --- Columns ----------------------------------------------------------
    int ColumnCount() const;
    void SetColumnCount(int count);
    int LastColumnIndex() const { return ColumnCount() - 1; }
    // Grows the column count to the number of headings when it is smaller.
    void SetHeaders(const QStringList& headings);
    QString HeaderAt(int column) const;
    void SetHeaderAt(int column, const QString& heading);
    QVariant ColumnTagAt(int column) const;
    void SetColumnTagAt(int column, const QVariant& tag);
    // Widths as "*,*,*,15%" (see ColumnWidthsFor), kept as the list resizes.
    // Without a description the columns share the width equally. A fixed or
    // percentage column is widened to show its heading whole.
    void SetColumnWidths(const QString& description);

    // --- Rows -------------------------------------------------------------
    void AddRow(const QString& firstCell = {});
    // Cells beyond the column count are left out.
    void AddRow(const QStringList& cells);
    // All rows in one insertion: the way to fill a long list.
    void AddRows(std::vector<Row> rows);
    // The same, with the rows already packed as the list keeps them: the
    // fastest fill, as nothing is copied. `rows` is left empty but keeps
    // memory, so a caller that fills the same object again reuses it.
    void AddRows(ListBoxRows&& rows);
    // Rows that come a part at a time, after the rows the list has: the
    // list takes the next part from `nextPart` whenever the event loop has
    // time, until it answers that no more are to come, so that the window
    // answers keys, clicks and painting while a long fill goes on.
    // `nextPart` appends the rows of one part to those it is given and
    // answers whether more are to come. The rows still to come of an earlier
    // fill are added first. Emptying the list gives them up; a sort by a
    // heading adds them first.
    void AddRowsInParts(std::function<bool(ListBoxRows&)> nextPart);
    bool RowsToCome() const { return static_cast<bool>(nextPart_); }
    // Adds every row still to come, at once.
    void FinishAddingRows();
    // Gives up the rows still to come, too.
    void RemoveAllRows();
    void RemoveRowAt(int row);
    int RowCount() const;
    int LastRowIndex() const { return RowCount() - 1; }
    int LastAddedRowIndex() const;
    QString CellTextAt(int row, int column) const;
    void SetCellTextAt(int row, int column, const QString& text);
    QVariant RowTagAt(int row) const;
    void SetRowTagAt(int row, const QVariant& tag);
    // Row i becomes the row that was at newOrder[i]; throws std::out_of_range
    // unless newOrder is a permutation of the rows (of those the list has:
    // FinishAddingRows first when rows are still to come). Cells and tags move
    // without being copied and the selection moves with its rows, unsignalled,
    // and stays in view.
    // The rows are no longer sorted by a heading.
    void ReorderRows(const std::vector<int>& newOrder);

    // --- Selection --------------------------------------------------------
    // The first selected row, or -1.
    int SelectedRowIndex() const;
    // Selects just this row and shows it; -1 clears the selection. A list
    // whose selection mode is NoSelection selects nothing.
    void SetSelectedRowIndex(int row);
    int SelectedRowCount() const;

    // --- Sorting ----------------------------------------------------------
    // Sorts as a click on the heading does; the heading shows the order.
    void SortByColumn(int column, Qt::SortOrder order);
    // The column the rows were last sorted by, or -1. Adding rows or
    // emptying the list ends the sorted state.
    int SortedColumn() const { return sortedColumn_; }
    Qt::SortOrder SortDirection() const { return sortOrder_; }

    // --- Painting hooks, set by the placing window --------------------------
    // Paints a cell's background; rect is the cell in the painter's
    // coordinates, the painter is clipped to it and restored afterwards.
    // Returns true when the list should leave out its own background (also
    // the selection highlight); the list draws the cell's text either way.
    // The painter's pen starts in the palette's text colour; the colour the
    // hook leaves it in is the text's, so a background of the hook's own
    // keeps its text readable whatever the palette. A selected cell whose
    // highlight the list still draws keeps the highlight's text colour.
    // Rows past the last row that the list shows as empty space are painted
    // through this hook too, with their would-be row numbers.
    std::function<bool(QPainter&, int row, int column, const QRect& rect)> PaintCellBackground;
    // Paints a heading over the platform's heading background; the painter's
    // settings (such as a bold font, or the pen's colour, which starts as the
    // palette's) carry over to the heading text. Returns true when it painted
    // the content itself: the list then draws neither the heading text nor
    // the sort indicator.
    std::function<bool(QPainter&, int column, const QRect& rect)> PaintHeaderContent;

signals:
    // When the selected rows change, by the user or by code; once per click.
    // A sort keeps the same rows selected and does not signal.
    void SelectionChanged();

protected:
    // Runs after SelectionChanged has been emitted.
    virtual void OnSelectionChanged();
    // Runs once, when the list is first shown.
    virtual void Opening();

    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void HeaderClicked(int column);
    void AddNextPart();
    void StopAddingRows();
    void NotifySelectionChanged();
    void EndSortedState();
    void ShowSelectedRow();
    void ApplyColumnWidths();
    void PaintEmptyRows();
    void PaintFocusedRow();

    ListBoxModel* model_;
    ListBoxHeader* header_;
    QString columnWidths_;
    int sortedColumn_ = -1;
    Qt::SortOrder sortOrder_ = Qt::AscendingOrder;
    bool sorting_ = false;
    bool opened_ = false;
    std::function<bool(ListBoxRows&)> nextPart_;
    QTimer* partTimer_;
    quint64 fills_ = 0; // counts fills begun and emptyings, so a part read meanwhile is dropped
};
