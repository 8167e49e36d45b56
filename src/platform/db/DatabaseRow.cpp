/*
 * Looks up a row's columns by name in the order they were added, with a linear search that ignores
 * letter case.
 */
#include "platform/db/DatabaseRow.h"

DatabaseColumn& DatabaseRow::Column(const QString& name)
{
    for (DatabaseColumn& column : columns_) {
        if (column.Name().compare(name, Qt::CaseInsensitive) == 0)
            return column;
    }
    // The new column starts as NULL with type 0. Growing the vector can move its elements, so
    // references from earlier calls may no longer be valid.
    columns_.emplace_back(name, 0, QVariant());
    return columns_.back();
}

const DatabaseColumn* DatabaseRow::FindColumn(const QString& name) const
{
    for (const DatabaseColumn& column : columns_) {
        if (column.Name().compare(name, Qt::CaseInsensitive) == 0)
            return &column;
    }
    return nullptr;
}
