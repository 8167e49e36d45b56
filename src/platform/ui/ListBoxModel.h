#pragma once

#include "platform/ui/ListBoxRows.h"

#include <QAbstractTableModel>
#include <optional>
#include <vector>

// The table model behind a ListBox: the rows, the column headings and tags,
// and the sort by one column. It tells its views about every change, and a
// sort carries persistent indexes (the selection) along with their rows.
class ListBoxModel : public QAbstractTableModel
{
    Q_OBJECT

public:
    using QAbstractTableModel::QAbstractTableModel;

    const ListBoxRows& Rows() const { return rows_; }

    void SetColumnCount(int count);
    QString HeaderAt(int column) const;
    void SetHeaderAt(int column, const QString& text);
    QVariant ColumnTagAt(int column) const;
    void SetColumnTagAt(int column, QVariant tag);

    // All rows go in with one insertion, however many there are.
    void AddRows(std::vector<ListBoxRow> rows);
    void AddRows(ListBoxRows&& rows);
    void RemoveRowAt(int row);
    void RemoveAllRows();
    void SetCellTextAt(int row, int column, const QString& text);
    void SetRowTagAt(int row, QVariant tag);
    // Row i becomes the row that was at order[i]; throws std::out_of_range
    // unless order is a permutation of the rows.
    void ReorderRows(const std::vector<int>& order);
    // -1 when no row was added since the list was last emptied, or the row
    // last added has been removed.
    int LastAddedRowIndex() const { return lastAddedRow_; }

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    // Stable, by the column's text without regard to letter case, or by
    // value when every cell of the column that is not empty is a number.
    void sort(int column, Qt::SortOrder order = Qt::AscendingOrder) override;

private:
    void CheckColumn(int column) const;
    std::vector<int> SortedOrder(int column, Qt::SortOrder order) const;
    std::optional<std::vector<double>> NumbersOf(int column) const;
    std::vector<int> NewPositions(const std::vector<int>& order) const;
    void MovePersistentIndexes(const std::vector<int>& newPositions);

    ListBoxRows rows_;
    std::vector<QString> headers_ = std::vector<QString>(1);
    std::vector<QVariant> columnTags_ = std::vector<QVariant>(1);
    int lastAddedRow_ = -1;
};
