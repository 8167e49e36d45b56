#pragma once

#include "platform/db/DatabaseRow.h"
#include "platform/db/PreparedSQLStatement.h"
#include "platform/db/RowSet.h"

#include <QString>
#include <QVariantList>
#include <functional>
#include <memory>

// The connection contract every database of the program speaks. SQL text
// reaches the database as given; values are bound to the "?" placeholders in
// order. Every failure throws DatabaseException.
class Database
{
public:
    // The SQL a database speaks beyond what both share: the few statements
    // that only one of them takes (a trigger, a foreign key's action) are
    // chosen by it.
    enum class Dialect { SQLite, PostgreSQL };

    virtual ~Database() = default;

    virtual Dialect SQLDialect() const;

    virtual void Connect() = 0;
    // The Boolean form of Connect: false instead of an exception.
    bool TryConnect();
    virtual bool IsConnected() const = 0;
    virtual void Close() = 0;
    // A new connection to the same database, set up as this one is (its own
    // SQL functions, the schema it uses, the password that served), for work
    // on another thread; nullptr where the database cannot make one, and the
    // caller then works on this one. Throws DatabaseException when it cannot
    // be opened.
    virtual std::shared_ptr<Database> OpenAnother() const;
    // Abandons the statement the connection runs now, from any thread: it
    // fails with DatabaseError::Kind::Interrupted. A statement ending at that
    // moment may still end as usual, and one begun just after may fail too.
    // Not while the connection is being closed; nothing happens where the
    // database cannot interrupt.
    virtual void Interrupt() noexcept;

    virtual void ExecuteSQL(const QString& sql, const QVariantList& values = {}) = 0;
    virtual RowSetPtr SelectSQL(const QString& sql, const QVariantList& values = {}) = 0;
    // The same for a long result that the caller reads in parts while it
    // goes on with other work (a list, an export): a server reads it on a
    // connection of its own, so that the main one stays free. Only for a
    // statement that changes nothing and locks no rows.
    virtual RowSetPtr SelectSQLInParts(const QString& sql, const QVariantList& values = {});
    virtual std::unique_ptr<PreparedSQLStatement> Prepare(const QString& sql) = 0;

    // One row per column: ColumnName, FieldType, IsPrimary, NotNull, Length (and cid on SQLite).
    virtual RowSetPtr TableColumns(const QString& table) = 0;

    // Inserts the row, its columns by name (a row without columns takes
    // every column's default), and answers the new row's key: the value its
    // first primary-key column took, nil for a table without a key.
    QVariant AddRow(const QString& table, const DatabaseRow& row);
    // The key the last AddRow answered, as a number.
    qint64 LastRowID() const;
    // Writes the columns of `values`, and only those, into the row of the
    // table whose columns hold the values of `key`; throws when no row does.
    void UpdateRow(const QString& table, const DatabaseRow& key, const DatabaseRow& values);

    virtual void BeginTransaction() = 0;
    // A transaction that holds the right to write the table from its start:
    // what it reads stays true until it ends, since any other writer of the
    // table waits for it (SQLite's BEGIN IMMEDIATE, a lock on a server).
    virtual void BeginWritingTransaction(const QString& table) = 0;
    virtual void CommitTransaction() = 0;
    virtual void RollbackTransaction() = 0;

    // Calls `changed` from the event loop whenever another connection has
    // changed the table, where the database tells of it (a server does);
    // answers false where it cannot (a library file).
    virtual bool WatchTable(const QString& table, std::function<void()> changed);

    // A name from the program's settings (a table, a column) quoted for this
    // database's SQL, so that a name like a keyword or with odd characters
    // still reads and can never change the statement. It names what the same
    // name written unquoted would.
    virtual QString QuotedName(const QString& name) const;
    // Makes the schema the one that unqualified table names are found in,
    // where the database has such schemas (a server); answers false where
    // it has none, and a table name keeps its schema there ("main.Books").
    virtual bool UseSchema(const QString& schema);
    // The same for a table name, which may carry a schema ("main.Books").
    QString QuotedTableName(const QString& table) const;
    // Whether the table is there, told by its columns (SQLite fails for a
    // missing table, a server finds none). A lost connection is no answer:
    // it throws as any other statement does.
    bool HasTable(const QString& table);

private:
    // The table's first primary-key column; empty when it has none.
    QString PrimaryKeyOf(const QString& table);

    qint64 lastRowID_ = 0;
};

using DatabasePtr = std::shared_ptr<Database>;
