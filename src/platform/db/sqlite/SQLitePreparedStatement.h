#pragma once

#include "platform/db/PreparedSQLStatement.h"
#include "platform/db/StatementParameters.h"
#include "platform/db/sqlite/SQLiteHandle.h"

#include <QByteArray>
#include <vector>

// Internal to platform/db/sqlite: PreparedSQLStatement over SQLite. The SQL is
// prepared (and checked) at once; bind types and values are kept and bound
// on each run, so one statement can run again with other values. Every
// SelectSQL gives a row set of its own.
class SQLitePreparedStatement : public PreparedSQLStatement
{
public:
    SQLitePreparedStatement(SQLiteHandlePtr handle, const QString& sql);

    void BindType(int index, ParameterType type) override;
    void Bind(int index, const QVariant& value) override;
    RowSetPtr SelectSQL() override;
    void ExecuteSQL() override;

private:
    SQLiteStatementPtr TakeBoundStatement();

    SQLiteHandlePtr handle_;
    QByteArray sql_;
    SQLiteStatementPtr statement_; // kept for the next run; a SelectSQL hands it to its row set
    StatementParameters parameters_;
};
