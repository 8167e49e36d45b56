#include "platform/ui/ListBox.h"

#include "platform/ui/ColumnWidths.h"
#include "platform/ui/ListBoxModel.h"
#include "platform/ui/ListBoxPainting.h"

#include <QHeaderView>
#include <QPainter>
#include <QScopedValueRollback>
#include <QTimer>

ListBox::ListBox(QWidget* parent)
    : QTableView(parent), model_(new ListBoxModel(this)), header_(new ListBoxHeader(*this)),
      partTimer_(new QTimer(this))
{
    partTimer_->setInterval(0);
    connect(partTimer_, &QTimer::timeout, this, &ListBox::AddNextPart);

    setHorizontalHeader(header_);
    setItemDelegate(new ListBoxCellDelegate(*this));
    setModel(model_);

    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setWordWrap(false);
    // Tab leaves the list for the next control, as it does from any field.
    setTabKeyNavigation(false);
    setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);

    // Fixed, equal row heights: nothing is measured per row, which keeps
    // filling and scrolling a long list fast.
    verticalHeader()->hide();
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 6);

    horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    horizontalHeader()->setSectionsClickable(true);
    horizontalHeader()->setHighlightSections(false);
    horizontalHeader()->setStretchLastSection(false);
    connect(horizontalHeader(), &QHeaderView::sectionClicked, this, &ListBox::HeaderClicked);

    connect(selectionModel(), &QItemSelectionModel::selectionChanged, this, [this] {
        if (!sorting_)
            NotifySelectionChanged();
    });
}

ListBox::~ListBox() = default;

int ListBox::ColumnCount() const
{
    return model_->columnCount();
}

void ListBox::SetColumnCount(int count)
{
    model_->SetColumnCount(count);
    ApplyColumnWidths();
}

void ListBox::SetHeaders(const QStringList& headings)
{
    if (headings.size() > ColumnCount())
        SetColumnCount(static_cast<int>(headings.size()));
    for (int column = 0; column < headings.size(); ++column)
        model_->SetHeaderAt(column, headings[column]);
    ApplyColumnWidths();
}

QString ListBox::HeaderAt(int column) const
{
    return model_->HeaderAt(column);
}

void ListBox::SetHeaderAt(int column, const QString& heading)
{
    model_->SetHeaderAt(column, heading);
    ApplyColumnWidths();
}

QVariant ListBox::ColumnTagAt(int column) const
{
    return model_->ColumnTagAt(column);
}

void ListBox::SetColumnTagAt(int column, const QVariant& tag)
{
    model_->SetColumnTagAt(column, tag);
}

void ListBox::SetColumnWidths(const QString& description)
{
    columnWidths_ = description;
    ApplyColumnWidths();
}

void ListBox::AddRow(const QString& firstCell)
{
    AddRow(QStringList{firstCell});
}

void ListBox::AddRow(const QStringList& cells)
{
    std::vector<Row> rows;
    rows.push_back({cells, {}});
    AddRows(std::move(rows));
}

void ListBox::AddRows(std::vector<Row> rows)
{
    EndSortedState();
    model_->AddRows(std::move(rows));
}

void ListBox::AddRows(ListBoxRows&& rows)
{
    EndSortedState();
    model_->AddRows(std::move(rows));
}

void ListBox::AddRowsInParts(std::function<bool(ListBoxRows&)> nextPart)
{
    FinishAddingRows();
    ++fills_;
    nextPart_ = std::move(nextPart);
    partTimer_->start();
}

void ListBox::FinishAddingRows()
{
    while (RowsToCome())
        AddNextPart();
}

void ListBox::AddNextPart()
{
    if (!nextPart_)
        return;
    // Taken out while it reads: a message it shows may run the event loop,
    // whose timer must not read on meanwhile. A failure ends the fill.
    std::function<bool(ListBoxRows&)> nextPart = std::move(nextPart_);
    StopAddingRows();
    const quint64 fill = fills_;
    ListBoxRows part;
    part.SetColumnCount(ColumnCount());
    const bool more = nextPart(part);
    if (fill != fills_)
        return; // emptied or filled anew while the part was read
    AddRows(std::move(part));
    if (more) {
        nextPart_ = std::move(nextPart);
        partTimer_->start();
    }
}

void ListBox::StopAddingRows()
{
    nextPart_ = nullptr;
    partTimer_->stop();
}

void ListBox::RemoveAllRows()
{
    StopAddingRows();
    ++fills_;
    // A reset clears the selection without telling anyone; losing the
    // selection this way is still a change of it.
    const bool hadSelection = SelectedRowCount() > 0;
    EndSortedState();
    model_->RemoveAllRows();
    if (hadSelection)
        NotifySelectionChanged();
}

void ListBox::RemoveRowAt(int row)
{
    // The view would move the current row, and with it a single selection,
    // to a neighbour: whoever removes the selected row chooses what comes
    // next, so the selection is simply lost.
    if (currentIndex().row() == row)
        selectionModel()->setCurrentIndex({}, QItemSelectionModel::NoUpdate);
    model_->RemoveRowAt(row);
}

int ListBox::RowCount() const
{
    return model_->rowCount();
}

int ListBox::LastAddedRowIndex() const
{
    return model_->LastAddedRowIndex();
}

QString ListBox::CellTextAt(int row, int column) const
{
    return model_->Rows().Cell(row, column);
}

void ListBox::SetCellTextAt(int row, int column, const QString& text)
{
    model_->SetCellTextAt(row, column, text);
}

QVariant ListBox::RowTagAt(int row) const
{
    return model_->Rows().Tag(row);
}

void ListBox::SetRowTagAt(int row, const QVariant& tag)
{
    model_->SetRowTagAt(row, tag);
}

void ListBox::ReorderRows(const std::vector<int>& newOrder)
{
    EndSortedState();
    {
        const QScopedValueRollback<bool> moving(sorting_, true);
        model_->ReorderRows(newOrder);
    }
    ShowSelectedRow();
}

int ListBox::SelectedRowIndex() const
{
    const QModelIndexList selected = selectionModel()->selectedRows();
    if (selected.isEmpty())
        return -1;
    int first = selected.front().row();
    for (const QModelIndex& index : selected)
        first = std::min(first, index.row());
    return first;
}

void ListBox::SetSelectedRowIndex(int row)
{
    if (row == -1) {
        selectionModel()->clearSelection();
        return;
    }
    model_->Rows().Tag(row); // throws for a row the list does not have
    if (selectionMode() == QAbstractItemView::NoSelection)
        return;
    const QModelIndex index = model_->index(row, 0);
    selectionModel()->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    scrollTo(index);
}

int ListBox::SelectedRowCount() const
{
    return static_cast<int>(selectionModel()->selectedRows().size());
}

void ListBox::SortByColumn(int column, Qt::SortOrder order)
{
    if (column < 0 || column >= ColumnCount())
        return;
    FinishAddingRows();
    sortedColumn_ = column;
    sortOrder_ = order;
    horizontalHeader()->setSortIndicatorShown(true);
    horizontalHeader()->setSortIndicator(column, order);
    sorting_ = true;
    model_->sort(column, order);
    sorting_ = false;
    ShowSelectedRow();
}

void ListBox::ShowSelectedRow()
{
    if (SelectedRowIndex() >= 0)
        scrollTo(model_->index(SelectedRowIndex(), 0));
}

void ListBox::HeaderClicked(int column)
{
    const bool toggle = column == sortedColumn_ && sortOrder_ == Qt::AscendingOrder;
    SortByColumn(column, toggle ? Qt::DescendingOrder : Qt::AscendingOrder);
}

void ListBox::EndSortedState()
{
    if (sortedColumn_ < 0)
        return;
    sortedColumn_ = -1;
    horizontalHeader()->setSortIndicatorShown(false);
}

void ListBox::NotifySelectionChanged()
{
    emit SelectionChanged();
    OnSelectionChanged();
}

void ListBox::OnSelectionChanged() {}

void ListBox::Opening() {}

void ListBox::showEvent(QShowEvent* event)
{
    QTableView::showEvent(event);
    if (!opened_) {
        opened_ = true;
        Opening();
    }
}

void ListBox::resizeEvent(QResizeEvent* event)
{
    QTableView::resizeEvent(event);
    ApplyColumnWidths();
}

// A column is never narrower than its heading needs: a cut heading no
// longer says what the column holds.
void ListBox::ApplyColumnWidths()
{
    std::vector<int> headingWidths;
    for (int column = 0; column < ColumnCount(); ++column)
        headingWidths.push_back(header_->HeadingWidth(column));
    const std::vector<int> widths = ColumnWidthsFor(columnWidths_, ColumnCount(), viewport()->width(), headingWidths);
    for (int column = 0; column < ColumnCount(); ++column)
        horizontalHeader()->resizeSection(column, widths[static_cast<size_t>(column)]);
}

void ListBox::paintEvent(QPaintEvent* event)
{
    QTableView::paintEvent(event);
    if (PaintCellBackground)
        PaintEmptyRows();
    if (hasFocus())
        PaintFocusedRow();
}

// The row the keys move from is framed while the list has the focus: styles
// mark one cell of it at most, and faintly. The frame takes the selection's
// text colour on a selected row, the selection colour on any other.
void ListBox::PaintFocusedRow()
{
    const int row = currentIndex().row();
    if (row < 0)
        return;
    const bool selected = selectionModel()->isRowSelected(row, QModelIndex());
    QPainter painter(viewport());
    painter.setPen(QPen(palette().color(selected ? QPalette::HighlightedText : QPalette::Highlight), 2));
    painter.drawRect(QRect(0, rowViewportPosition(row), viewport()->width(), rowHeight(row)).adjusted(1, 1, -1, -1));
}

// The space below the last row is painted as rows too, so that row
// backgrounds (such as stripes) run down the whole list.
void ListBox::PaintEmptyRows()
{
    const int rowHeight = verticalHeader()->defaultSectionSize();
    int top = RowCount() == 0 ? 0 : rowViewportPosition(LastRowIndex()) + rowHeight;
    if (top >= viewport()->height() || rowHeight <= 0)
        return;
    QPainter painter(viewport());
    for (int row = RowCount(); top < viewport()->height(); ++row, top += rowHeight)
        for (int column = 0; column < ColumnCount(); ++column) {
            const QRect cell(columnViewportPosition(column), top, columnWidth(column), rowHeight);
            painter.save();
            painter.setClipRect(cell);
            PaintCellBackground(painter, row, column, cell);
            painter.restore();
        }
}
