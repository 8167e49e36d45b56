#pragma once

#include "platform/db/RowValues.h"

struct sqlite3_stmt;
class RowStore;

// Internal to platform/db/sqlite: a row's values where SQLite holds them,
// either in a statement that has just stepped onto the row or in a store of
// rows copied out of it.
class SQLiteRowValues final : public RowValues
{
public:
    // The current row of a statement that has just stepped onto it.
    explicit SQLiteRowValues(sqlite3_stmt* statement);
    // Row `row` of a store of copied rows.
    SQLiteRowValues(const RowStore& store, int row);

    int ColumnCount() const override { return columnCount_; }
    QVariant Value(int column) const override;

private:
    struct Raw;
    Raw RawValue(int column) const;

    sqlite3_stmt* statement_ = nullptr;
    const RowStore* store_ = nullptr;
    int row_ = 0;
    int columnCount_ = 0;
};
