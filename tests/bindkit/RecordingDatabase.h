#pragma once

#include "library/SearchQuery.h"
#include "platform/db/sqlite/SQLiteDatabase.h"

#include <QStringList>
#include <memory>
#include <vector>

// A database that passes every call on to a real SQLite database and keeps
// what reached it: the texts run directly, and each prepared statement with
// the values bound to it, each with the type it was announced with.
class RecordingDatabase : public Database
{
public:
    struct Statement
    {
        QString SQL;
        std::vector<BoundValue> Values;
    };

    explicit RecordingDatabase(const QString& file);

    QStringList SelectedSQL;
    std::vector<Statement> Prepared;

    void Connect() override;
    bool IsConnected() const override;
    void Close() override;
    void ExecuteSQL(const QString& sql, const QVariantList& values = {}) override;
    RowSetPtr SelectSQL(const QString& sql, const QVariantList& values = {}) override;
    std::unique_ptr<PreparedSQLStatement> Prepare(const QString& sql) override;
    RowSetPtr TableColumns(const QString& table) override;
    void BeginTransaction() override;
    void BeginWritingTransaction(const QString& table) override;
    void CommitTransaction() override;
    void RollbackTransaction() override;

private:
    SQLiteDatabase database_;
};
