#pragma once

#include <QString>
#include <QVariant>

struct sqlite3_stmt;
class RowStore;

// One row's values read where SQLite or the row set holds them, without
// making a DatabaseColumn for each: the fast way through many rows (see
// RowSet::ReadRemainingRows). A RowValues is valid only while the row set
// hands it out. Indexes are zero-based; an index outside the row throws
// DatabaseException.
class RowValues
{
public:
    // The current row of a statement that has just stepped onto it.
    explicit RowValues(sqlite3_stmt* statement);
    // Row `row` of a store of copied rows.
    RowValues(const RowStore& store, int row);

    int ColumnCount() const { return columnCount_; }
    // The value as DatabaseColumn::Value gives it.
    QVariant Value(int column) const;
    // The value as text, as DatabaseColumn::StringValue gives it.
    QString Text(int column) const;

private:
    struct Raw;
    Raw RawValue(int column) const;

    sqlite3_stmt* statement_ = nullptr;
    const RowStore* store_ = nullptr;
    int row_ = 0;
    int columnCount_ = 0;
};
