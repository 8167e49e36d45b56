/*
 * Lets each database's cursor fill columns and build rows, moving values in rather than copying
 * them.
 */
#include "platform/db/RowSetCursor.h"

void RowSetCursor::Load(DatabaseColumn& column, QVariant value, int type)
{
    column.value_ = std::move(value);
    column.type_ = type;
}

DatabaseRow RowSetCursor::RowOf(std::vector<DatabaseColumn> columns)
{
    DatabaseRow row;
    row.columns_ = std::move(columns);
    return row;
}
