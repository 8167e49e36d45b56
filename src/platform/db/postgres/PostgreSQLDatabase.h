#pragma once

#include "platform/db/Database.h"

#include <QString>
#include <memory>

class PostgreSQLHandle;
class PostgreSQLSpareConnection;

// A PostgreSQL server's database over libpq. The address is a postgresql://
// URI (or libpq's key=value form) without a password: libpq takes that from
// ~/.pgpass or PGPASSWORD unless one is set (SetPassword), and TLS follows
// its sslmode. Values are always bound; the SQL takes "?" as on SQLite (or
// $1 ... $n). Inside a transaction a failing statement undoes only itself,
// as on SQLite. A failure is of kind Constraint for a broken constraint,
// NoConnection when no connection could be made, NeedsPassword when the
// server wants a password it was not given (or refused the one given),
// BadParameter for a wrong number of values, Other otherwise; its database
// code is the server's SQLSTATE.
class PostgreSQLDatabase : public Database
{
public:
    PostgreSQLDatabase();
    // A database made with an address is connected at once (throws when it cannot be).
    explicit PostgreSQLDatabase(const QString& address);
    ~PostgreSQLDatabase() override;

    const QString& Address() const { return address_; }
    void SetAddress(const QString& address) { address_ = address; }
    // A password the user typed, kept in memory only and used instead of
    // libpq's own sources.
    void SetPassword(const QString& password) { password_ = password; }

    void Connect() override;
    bool IsConnected() const override;
    void Close() override;
    // The same address, password and schema.
    std::shared_ptr<Database> OpenAnother() const override;
    // Cancels on both connections: a long result is read on the spare one.
    void Interrupt() noexcept override;

    void ExecuteSQL(const QString& sql, const QVariantList& values = {}) override;
    RowSetPtr SelectSQL(const QString& sql, const QVariantList& values = {}) override;
    RowSetPtr SelectSQLInParts(const QString& sql, const QVariantList& values = {}) override;
    std::unique_ptr<PreparedSQLStatement> Prepare(const QString& sql) override;
    RowSetPtr TableColumns(const QString& table) override;
    void BeginTransaction() override;
    void BeginWritingTransaction(const QString& table) override;
    void CommitTransaction() override;
    void RollbackTransaction() override;
    Dialect SQLDialect() const override { return Dialect::PostgreSQL; }
    QString QuotedName(const QString& name) const override;
    // Told by the trigger that `init` puts on Books (resources/books-postgres.sql).
    bool WatchTable(const QString& table, std::function<void()> changed) override;
    // On every connection of the database, those made again included. The
    // schema is quoted, so that no name can add SQL of its own.
    bool UseSchema(const QString& schema) override;

private:
    PostgreSQLHandle& Handle() const;

    QString address_;
    QString password_;
    QString connectedAddress_;
    QString schema_; // as UseSchema was given it
    std::shared_ptr<PostgreSQLHandle> handle_;
    // Where long results are read in parts (see PostgreSQLSelect.h).
    std::shared_ptr<PostgreSQLSpareConnection> spare_;
};
