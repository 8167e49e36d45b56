#include "platform/db/RowValues.h"

#include "platform/db/DatabaseColumn.h"
#include "platform/db/DatabaseException.h"

QString RowValues::Text(int column) const
{
    return DatabaseColumn::TextOf(Value(column));
}

void RowValues::CheckColumn(int column) const
{
    const int count = ColumnCount();
    if (column < 0 || column >= count)
        throw DatabaseException(
            QStringLiteral("There is no column at index %1 (the last index is %2).").arg(column).arg(count - 1));
}
