#pragma once

#include "platform/db/DatabaseColumn.h"

#include <QString>
#include <vector>

// A row to fill and insert with Database::AddRow, or the key and the values
// of Database::UpdateRow. Column(name) creates the column on first use; names
// compare without regard to case.
class DatabaseRow
{
public:
    DatabaseRow() = default;

    DatabaseColumn& Column(const QString& name);
    const DatabaseColumn* FindColumn(const QString& name) const;
    const std::vector<DatabaseColumn>& Columns() const { return columns_; }
    int ColumnCount() const { return static_cast<int>(columns_.size()); }

private:
    friend class RowSetCursor; // builds a row set's row in one go
    std::vector<DatabaseColumn> columns_;
};
