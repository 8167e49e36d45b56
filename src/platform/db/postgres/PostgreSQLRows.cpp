#include "platform/db/postgres/PostgreSQLRows.h"

#include "platform/db/postgres/PostgreSQLValues.h"

QVariant PostgreSQLRows::Value(int row, int column) const
{
    if (!saved_.empty()) {
        const auto saved = saved_.find({row, column});
        if (saved != saved_.end())
            return saved->second;
    }
    return PostgreSQLValues::ValueOf(result_.get(), row, column);
}
