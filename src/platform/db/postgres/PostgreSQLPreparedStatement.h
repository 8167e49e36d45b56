#pragma once

#include "platform/db/PreparedSQLStatement.h"
#include "platform/db/StatementParameters.h"
#include "platform/db/postgres/PostgreSQLHandle.h"
#include "platform/db/postgres/PostgreSQLSpareConnection.h"

#include <vector>

// Internal to platform/db/postgres: PreparedSQLStatement over the server. The
// SQL ("?" or $n for the values) is checked by the server at once; bind
// types and values are kept and sent on each run, so one statement can run
// again with other values. Every SelectSQL gives a row set of its own.
// Its rows are read as SelectSQL's are (see PostgreSQLSelect.h).
// Integers of either bind type are sent as bigint, doubles as double
// precision, text as text.
class PostgreSQLPreparedStatement : public PreparedSQLStatement
{
public:
    PostgreSQLPreparedStatement(PostgreSQLHandlePtr handle, PostgreSQLSparePtr spare, const QString& sql);

    void BindType(int index, ParameterType type) override;
    void Bind(int index, const QVariant& value) override;
    RowSetPtr SelectSQL() override;
    RowSetPtr SelectSQLInParts() override;
    void ExecuteSQL() override;

private:
    PostgreSQLValues::Parameters Values() const;

    PostgreSQLHandlePtr handle_;
    PostgreSQLSparePtr spare_;
    QString sql_;
    StatementParameters parameters_;
};
