#pragma once

#include "platform/db/DatabaseException.h"

#include <QString>

// Every reader of a row's columns refuses an index outside the row alike.
inline void CheckColumnIndex(int index, int columnCount)
{
    if (index < 0 || index >= columnCount)
        throw DatabaseException(
            QStringLiteral("There is no column at index %1 (the last index is %2).").arg(index).arg(columnCount - 1));
}
