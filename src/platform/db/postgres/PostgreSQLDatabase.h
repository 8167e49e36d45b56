#pragma once

#include "platform/db/Database.h"

#include <QString>
#include <memory>

class PostgreSQLHandle;

// A PostgreSQL server's database over libpq. The address is a postgresql://
// URI (or libpq's key=value form) without a password: libpq takes that from
// ~/.pgpass or PGPASSWORD, and TLS follows its sslmode. Values are always
// bound; the SQL takes "?" as on SQLite (or $1 ... $n). Inside a
// transaction a failing statement undoes only itself, as on SQLite.
// ErrorNumber speaks SQLite's codes: 19 for a broken constraint, 14 when no
// connection could be made, 25 for a wrong number of values, 1 otherwise.
class PostgreSQLDatabase : public Database
{
public:
    PostgreSQLDatabase();
    // A database made with an address is connected at once (throws when it cannot be).
    explicit PostgreSQLDatabase(const QString& address);
    ~PostgreSQLDatabase() override;

    const QString& Address() const { return address_; }
    void SetAddress(const QString& address) { address_ = address; }

    void Connect() override;
    bool IsConnected() const override;
    void Close() override;

    void ExecuteSQL(const QString& sql, const QVariantList& values = {}) override;
    RowSetPtr SelectSQL(const QString& sql, const QVariantList& values = {}) override;
    std::unique_ptr<PreparedSQLStatement> Prepare(const QString& sql) override;
    RowSetPtr TableColumns(const QString& table) override;
    void AddRow(const QString& table, const DatabaseRow& row) override;
    qint64 LastRowID() const override;
    void BeginTransaction() override;
    void CommitTransaction() override;
    void RollbackTransaction() override;

private:
    PostgreSQLHandle& Handle() const;

    QString address_;
    QString connectedAddress_;
    std::shared_ptr<PostgreSQLHandle> handle_;
};
