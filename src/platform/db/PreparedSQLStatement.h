#pragma once

#include "platform/db/ParameterType.h"
#include "platform/db/RowSet.h"

#include <QVariant>

// A statement with explicitly typed parameters. Indexes are zero-based.
class PreparedSQLStatement
{
public:
    virtual ~PreparedSQLStatement() = default;
    virtual void BindType(int index, ParameterType type) = 0;
    virtual void Bind(int index, const QVariant& value) = 0;
    virtual RowSetPtr SelectSQL() = 0;
    // A long result read in parts, as Database::SelectSQLInParts reads one.
    virtual RowSetPtr SelectSQLInParts() { return SelectSQL(); }
    virtual void ExecuteSQL() = 0;
};
