/*
 * Keeps a list's rows, headings and column tags and presents them to Qt views as a flat, read-only
 * table. Changes to the number or order of rows and columns are announced before the data moves
 * and closed afterwards, since views adjust their selection and layout from those signals. Sorting
 * computes an order first and then takes the same path as any other reordering. The index of the
 * last added row is carried along through removals and reorderings.
 */
#include "platform/ui/ListBoxModel.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numeric>
#include <stdexcept>

void ListBoxModel::SetColumnCount(int count)
{
    const int current = rows_.ColumnCount();
    if (count == current)
        return;
    if (count < 0)
        throw std::out_of_range("a list box cannot have fewer than no columns");
    // Qt takes the first and last column affected, both included: going from 3 to 5 columns
    // announces 3 to 4 as inserted, going from 5 to 3 announces 3 to 4 as removed.
    if (count > current)
        beginInsertColumns({}, current, count - 1);
    else
        beginRemoveColumns({}, count, current - 1);
    // The three are resized together because the column checks compare with rows_ alone, while
    // headers_ and columnTags_ are then indexed unchecked.
    rows_.SetColumnCount(count);
    headers_.resize(static_cast<size_t>(count));
    columnTags_.resize(static_cast<size_t>(count));
    if (count > current)
        endInsertColumns();
    else
        endRemoveColumns();
}

QString ListBoxModel::HeaderAt(int column) const
{
    CheckColumn(column);
    return headers_[static_cast<size_t>(column)];
}

void ListBoxModel::SetHeaderAt(int column, const QString& text)
{
    CheckColumn(column);
    headers_[static_cast<size_t>(column)] = text;
    emit headerDataChanged(Qt::Horizontal, column, column);
}

QVariant ListBoxModel::ColumnTagAt(int column) const
{
    CheckColumn(column);
    return columnTags_[static_cast<size_t>(column)];
}

// Emits nothing, because headerData never hands out the tag.
void ListBoxModel::SetColumnTagAt(int column, QVariant tag)
{
    CheckColumn(column);
    columnTags_[static_cast<size_t>(column)] = std::move(tag);
}

void ListBoxModel::AddRows(std::vector<ListBoxRow> rows)
{
    ListBoxRows packed;
    // The packed rows get the list's own width before any row is appended.
    packed.SetColumnCount(rows_.ColumnCount());
    packed.Reserve(static_cast<int>(rows.size()));
    for (ListBoxRow& row : rows)
        packed.Append(std::move(row));
    AddRows(std::move(packed));
}

void ListBoxModel::AddRows(ListBoxRows&& rows)
{
    // An empty batch has no valid range to announce (last would lie before first), and it leaves
    // the last added row as it was.
    if (rows.RowCount() == 0)
        return;
    // Both are worked out before the append, which changes the row count: 3 rows added to 10 are
    // announced as 10 to 12.
    const int first = rows_.RowCount();
    const int last = first + rows.RowCount() - 1;
    beginInsertRows({}, first, last);
    rows_.Append(std::move(rows));
    endInsertRows();
    lastAddedRow_ = last;
}

void ListBoxModel::RemoveRowAt(int row)
{
    rows_.Tag(row); // throws for a row the list does not have
    beginRemoveRows({}, row, row);
    rows_.Remove(row);
    endRemoveRows();
    // With row 7 added last, removing row 3 makes it row 6, removing row 7 itself leaves none
    // (-1), and removing row 9 changes nothing.
    if (lastAddedRow_ == row)
        lastAddedRow_ = -1;
    else if (lastAddedRow_ > row)
        --lastAddedRow_;
}

// Headings and column tags are not touched. The reset makes views drop their selection without a
// selectionChanged signal, so ListBox::RemoveAllRows reports that itself.
void ListBoxModel::RemoveAllRows()
{
    beginResetModel();
    rows_.Clear();
    endResetModel();
    lastAddedRow_ = -1;
}

void ListBoxModel::SetCellTextAt(int row, int column, const QString& text)
{
    rows_.SetCell(row, column, text);
    const QModelIndex changed = index(row, column);
    emit dataChanged(changed, changed, {Qt::DisplayRole});
}

void ListBoxModel::SetRowTagAt(int row, QVariant tag)
{
    rows_.SetTag(row, std::move(tag));
}

// Qt asks this for cells as parents too; in a flat table they have no children.
int ListBoxModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : rows_.RowCount();
}

int ListBoxModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : rows_.ColumnCount();
}

QVariant ListBoxModel::data(const QModelIndex& index, int role) const
{
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    if (role != Qt::DisplayRole)
        return {};
    return rows_.Cell(index.row(), index.column());
}

QVariant ListBoxModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole || section < 0 || section >= rows_.ColumnCount())
        return {};
    return headers_[static_cast<size_t>(section)];
}

Qt::ItemFlags ListBoxModel::flags(const QModelIndex& index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    return Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemNeverHasChildren;
}

// Unlike the heading and tag methods, this ignores a column outside the list instead of throwing;
// Qt views pass -1 for "no sort column".
void ListBoxModel::sort(int column, Qt::SortOrder order)
{
    if (column < 0 || column >= rows_.ColumnCount())
        return;
    ReorderRows(SortedOrder(column, order));
}

// order[i] is the old row that goes to place i. The steps depend on their sequence: the order is
// checked before any signal goes out, views note their state before the rows move, and the
// persistent indexes are moved before layoutChanged lets views read them again.
void ListBoxModel::ReorderRows(const std::vector<int>& order)
{
    const std::vector<int> newPositions = NewPositions(order);
    emit layoutAboutToBeChanged({}, QAbstractItemModel::VerticalSortHint);
    rows_.Reorder(order);
    MovePersistentIndexes(newPositions);
    if (lastAddedRow_ >= 0)
        lastAddedRow_ = newPositions[static_cast<size_t>(lastAddedRow_)];
    emit layoutChanged({}, QAbstractItemModel::VerticalSortHint);
}

// Where each row goes; checked before anything moves, so an order that is
// not a permutation leaves the rows as they were.
std::vector<int> ListBoxModel::NewPositions(const std::vector<int>& order) const
{
    if (order.size() != static_cast<size_t>(rows_.RowCount()))
        throw std::out_of_range("a new row order must name every list box row once");
    // This is the inverse of order, with -1 for rows not yet named: {2, 0, 1} gives {1, 2, 0}.
    // With the sizes equal, refusing a row outside the list or named twice is enough to prove a
    // permutation.
    std::vector<int> newPositions(order.size(), -1);
    for (size_t position = 0; position < order.size(); ++position) {
        const int from = order[position];
        if (from < 0 || from >= rows_.RowCount() || newPositions[static_cast<size_t>(from)] >= 0)
            throw std::out_of_range("a new row order must name every list box row once");
        newPositions[static_cast<size_t>(from)] = static_cast<int>(position);
    }
    return newPositions;
}

// Sorts row numbers, not rows, so nothing moves yet. Cells of 11, 2 and empty give {2, 1, 0}
// ascending and {0, 1, 2} descending.
std::vector<int> ListBoxModel::SortedOrder(int column, Qt::SortOrder order) const
{
    std::vector<int> sortedOrder(static_cast<size_t>(rows_.RowCount()));
    std::iota(sortedOrder.begin(), sortedOrder.end(), 0);
    const std::optional<std::vector<double>> numbers = NumbersOf(column);
    const auto comesBefore = [this, column, &numbers](int first, int second) {
        if (!numbers)
            return rows_.CellView(first, column).compare(rows_.CellView(second, column), Qt::CaseInsensitive) < 0;
        return (*numbers)[static_cast<size_t>(first)] < (*numbers)[static_cast<size_t>(second)];
    };
    // Descending swaps the arguments instead of reversing an ascending result, so rows with equal
    // cells keep their present order in both directions.
    if (order == Qt::AscendingOrder)
        std::stable_sort(sortedOrder.begin(), sortedOrder.end(), comesBefore);
    else
        std::stable_sort(sortedOrder.begin(), sortedOrder.end(),
                         [&comesBefore](int first, int second) { return comesBefore(second, first); });
    return sortedOrder;
}

// A column of numbers sorts by value (2 before 11), its empty cells first
// as an empty text would be; one cell that is not a number makes the whole
// column text. Each cell is read once, however long the list.
std::optional<std::vector<double>> ListBoxModel::NumbersOf(int column) const
{
    std::vector<double> numbers(static_cast<size_t>(rows_.RowCount()));
    for (int row = 0; row < rows_.RowCount(); ++row) {
        const QStringView cell = rows_.CellView(row, column).trimmed();
        if (cell.isEmpty()) {
            // Lower than every finite number, so empty cells come first ascending and last
            // descending, and tie with each other.
            numbers[static_cast<size_t>(row)] = -std::numeric_limits<double>::infinity();
            continue;
        }
        bool isNumber = false;
        // Reads in the C locale whatever the user's own: "1.5" is a number, while "1,5" makes the
        // column text.
        const double number = cell.toDouble(&isNumber);
        // "inf" and "nan" read as numbers, but are no values to sort by.
        if (!isNumber || !std::isfinite(number))
            return std::nullopt;
        numbers[static_cast<size_t>(row)] = number;
    }
    return numbers;
}

// Views keep their selection and current row as persistent indexes; moving
// those with their rows keeps the selection on the same rows.
void ListBoxModel::MovePersistentIndexes(const std::vector<int>& newPositions)
{
    // The two lists are matched by position, so each old index needs its new one at the same
    // place; only the row changes, the column stays.
    const QModelIndexList before = persistentIndexList();
    QModelIndexList after;
    after.reserve(before.size());
    for (const QModelIndex& old : before)
        after << index(newPositions[static_cast<size_t>(old.row())], old.column());
    changePersistentIndexList(before, after);
}

void ListBoxModel::CheckColumn(int column) const
{
    if (column < 0 || column >= rows_.ColumnCount())
        throw std::out_of_range("no list box column " + std::to_string(column));
}
