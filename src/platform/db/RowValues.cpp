/*
 * Builds text reading and the index check for a row on its own virtual Value and ColumnCount.
 */
#include "platform/db/RowValues.h"

#include "platform/db/ColumnIndexCheck.h"
#include "platform/db/DatabaseColumn.h"

QString RowValues::Text(int column) const
{
    return DatabaseColumn::TextOf(Value(column));
}

void RowValues::CheckColumn(int column) const
{
    CheckColumnIndex(column, ColumnCount());
}
