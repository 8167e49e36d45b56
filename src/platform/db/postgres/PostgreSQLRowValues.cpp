/*
 * Reads one row's values from rows it only refers to, which must outlive it.
 */
#include "platform/db/postgres/PostgreSQLRowValues.h"

#include "platform/db/postgres/PostgreSQLRows.h"

int PostgreSQLRowValues::ColumnCount() const
{
    return rows_.ColumnCount();
}

QVariant PostgreSQLRowValues::Value(int column) const
{
    CheckColumn(column);
    return rows_.Value(row_, column);
}
