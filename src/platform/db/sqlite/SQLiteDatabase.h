#pragma once

#include "platform/db/Database.h"

#include <QString>
#include <memory>

struct sqlite3;

// SQLite over its C API. Every connection waits for a busy file instead of
// failing at once, and replaces SQLite's ASCII-only LOWER with one that folds
// all of Unicode, so that a search for "über" finds "Über".
class SQLiteDatabase : public Database
{
public:
    // What a connection may do with its file. A file the program only reads
    // (a library whose books are imported) is opened read-only: SQLite then
    // refuses every change, to its pages and to its journals alike.
    enum class Access { ReadWrite, ReadOnly };

    SQLiteDatabase();
    // A database made with a file is connected at once (throws when it cannot be).
    explicit SQLiteDatabase(const QString& file, Access access = Access::ReadWrite);
    ~SQLiteDatabase() override;

    const QString& DatabaseFile() const { return file_; }
    void SetDatabaseFile(const QString& file) { file_ = file; }

    void Connect() override;
    bool IsConnected() const override;
    void Close() override;
    // The same file with the same access.
    std::shared_ptr<Database> OpenAnother() const override;
    void Interrupt() noexcept override;

    void ExecuteSQL(const QString& sql, const QVariantList& values = {}) override;
    RowSetPtr SelectSQL(const QString& sql, const QVariantList& values = {}) override;
    std::unique_ptr<PreparedSQLStatement> Prepare(const QString& sql) override;
    RowSetPtr TableColumns(const QString& table) override;
    void BeginTransaction() override;
    void BeginWritingTransaction(const QString& table) override;
    void CommitTransaction() override;
    void RollbackTransaction() override;

    // The raw handle, for SQLite-only work such as the online backup.
    sqlite3* Handle() const;

    // SQLite's set-up for the process, which every connection makes before
    // it opens, happens once: this makes it if it has not happened yet and
    // answers what of it failed, empty when nothing did.
    static QString ConfigureProcess();

private:
    QString file_;
    Access access_ = Access::ReadWrite;
    struct Connection;
    std::unique_ptr<Connection> connection_;
};
