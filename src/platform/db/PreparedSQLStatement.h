#pragma once

#include "platform/db/RowSet.h"

#include <QVariant>

// A statement with explicitly typed parameters. Indexes are zero-based.
class PreparedSQLStatement
{
public:
    // Bind types, SQLite's codes.
    static constexpr int SQLITE_INTEGER_TYPE = 1;
    static constexpr int SQLITE_DOUBLE_TYPE = 2;
    static constexpr int SQLITE_TEXT_TYPE = 3;
    static constexpr int SQLITE_INT64_TYPE = 101;

    virtual ~PreparedSQLStatement() = default;
    virtual void BindType(int index, int type) = 0;
    virtual void Bind(int index, const QVariant& value) = 0;
    virtual RowSetPtr SelectSQL() = 0;
    virtual void ExecuteSQL() = 0;
};
