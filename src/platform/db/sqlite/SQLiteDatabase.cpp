/*
 * Runs SQL on one SQLite connection for the Database interface. Connect opens the file, and the
 * methods that run SQL throw until it has. ExecuteSQL compiles and runs the statements of its text
 * in turn, while SelectSQL and Prepare pass their work, with a share of the handle, to objects
 * that may outlive the connection held here. Transactions are plain SQL sent through ExecuteSQL.
 * Close ends the connection for those other objects too.
 */
#include "platform/db/sqlite/SQLiteDatabase.h"

#include "platform/db/DatabaseException.h"
#include "platform/db/sqlite/SQLiteHandle.h"
#include "platform/db/sqlite/SQLitePreparedStatement.h"
#include "platform/db/sqlite/SQLiteRowSetCursor.h"
#include "platform/files/FilesInUse.h"

#include <QStringList>
#include <sqlite3.h>

// One open file: the handle, which row sets and prepared statements share, and the path it was
// opened with, which can differ from file_ after SetDatabaseFile.
struct SQLiteDatabase::Connection
{
    SQLiteHandlePtr handle;
    QString file;
    // No output may be saved over a library while it is connected.
    FileInUse inUse;
};

namespace {

// True when the SQL text after a statement holds nothing but blanks and semicolons.
bool OnlyBlanks(const char* text, const char* end)
{
    for (; text < end; ++text) {
        if (*text != ' ' && *text != '\t' && *text != '\n' && *text != '\r' && *text != ';')
            return false;
    }
    return true;
}

[[noreturn]] void ThrowValueCount(qsizetype values, qsizetype placeholders)
{
    throw DatabaseException(QStringLiteral("%1 values were given for %2 placeholders.").arg(values).arg(placeholders),
                            DatabaseError::Kind::BadParameter);
}

// Prepares the statement at text (up to end); *next receives where the next one starts.
SQLiteStatementPtr PrepareAt(sqlite3* db, const char* text, const char* end, const char** next)
{
    sqlite3_stmt* raw = nullptr;
    const int rc = sqlite3_prepare_v2(db, text, static_cast<int>(end - text), &raw, next);
    // Blank text or a lone comment compiles without error to no statement, so the result can be
    // null and callers have to test it.
    SQLiteStatementPtr statement(raw);
    if (rc != SQLITE_OK)
        SQLiteSupport::ThrowError(db, rc);
    return statement;
}

void StepToEnd(sqlite3* db, sqlite3_stmt* statement)
{
    int rc = SQLITE_ROW;
    while ((rc = sqlite3_step(statement)) == SQLITE_ROW) {
    }
    if (rc != SQLITE_DONE)
        SQLiteSupport::ThrowError(db, rc);
}

} // namespace

SQLiteDatabase::SQLiteDatabase() = default;

SQLiteDatabase::SQLiteDatabase(const QString& file, Access access) : file_(file), access_(access)
{
    Connect();
}

SQLiteDatabase::~SQLiteDatabase()
{
    // Nobody is left to hear of a failed close.
    try {
        Close();
    } catch (...) {
    }
}

void SQLiteDatabase::Connect()
{
    // SetDatabaseFile may have changed file_, so an open connection is kept only when it is to the
    // same file. Otherwise the old one closes first, and a failed open then leaves the object
    // unconnected.
    if (IsConnected() && connection_->file == file_)
        return;
    Close();
    SQLiteHandlePtr handle = SQLiteHandle::Open(file_, access_ == Access::ReadOnly);
    connection_.reset(new Connection{std::move(handle), file_, FileInUse(file_)});
}

bool SQLiteDatabase::IsConnected() const
{
    return connection_ && connection_->handle->IsOpen();
}

void SQLiteDatabase::Close()
{
    if (!connection_)
        return;
    // Row sets and statements still alive share the handle: they are told it
    // is closed and refuse to step, but can still be destroyed safely.
    const std::unique_ptr<Connection> closing = std::move(connection_);
    // The local variable lives until the method returns, so the file stays marked as in use until
    // the handle has closed. Should this throw, connection_ is already empty.
    closing->handle->Close();
}

std::shared_ptr<Database> SQLiteDatabase::OpenAnother() const
{
    return std::make_shared<SQLiteDatabase>(file_, access_);
}

// sqlite3_interrupt is safe from any thread while the connection is open.
void SQLiteDatabase::Interrupt() noexcept
{
    if (sqlite3* handle = Handle())
        sqlite3_interrupt(handle);
}

sqlite3* SQLiteDatabase::Handle() const
{
    return IsConnected() ? connection_->handle->Get() : nullptr;
}

QString SQLiteDatabase::ConfigureProcess()
{
    return SQLiteSupport::ConfigureProcess();
}

void SQLiteDatabase::ExecuteSQL(const QString& sql, const QVariantList& values)
{
    if (!IsConnected())
        throw DatabaseException(QStringLiteral("The database is not connected."));
    sqlite3* db = connection_->handle->Get();
    const QByteArray text = sql.toUtf8();
    const char* next = text.constData();
    const char* end = text.constData() + text.size();
    qsizetype used = 0;
    // Several statements run one after another, each taking the values for its own placeholders.
    while (next < end) {
        const char* current = next;
        SQLiteStatementPtr statement = PrepareAt(db, current, end, &next);
        if (!statement)
            continue;
        // SQLite answers the highest placeholder number, so ?1 used twice needs one value. Given
        // three values, a first statement with two placeholders takes values 0 and 1, and the next
        // statement takes value 2.
        const int placeholders = sqlite3_bind_parameter_count(statement.get());
        if (used + placeholders > values.size())
            ThrowValueCount(values.size(), used + placeholders);
        // Surplus values are noticed before the last statement runs. When a comment follows that
        // statement, the check after the loop finds them instead, once the statements have run.
        if (OnlyBlanks(next, end) && used + placeholders != values.size())
            ThrowValueCount(values.size(), used + placeholders);
        for (int i = 1; i <= placeholders; ++i)
            SQLiteSupport::BindValue(db, statement.get(), i, values.at(used++));
        StepToEnd(db, statement.get());
    }
    if (used != values.size())
        ThrowValueCount(values.size(), used);
}

RowSetPtr SQLiteDatabase::SelectSQL(const QString& sql, const QVariantList& values)
{
    if (!IsConnected())
        throw DatabaseException(QStringLiteral("The database is not connected."));
    sqlite3* db = connection_->handle->Get();
    const QByteArray text = sql.toUtf8();
    const char* end = text.constData() + text.size();
    const char* next = nullptr;
    SQLiteStatementPtr statement = PrepareAt(db, text.constData(), end, &next);
    if (!statement)
        throw DatabaseException(QStringLiteral("The SQL text holds no statement."));
    // What follows the statement is compiled as well: a trailing comment gives null and is let
    // through, a second statement is refused.
    if (!OnlyBlanks(next, end) && PrepareAt(db, next, end, &next))
        throw DatabaseException(QStringLiteral("SelectSQL runs one statement, but the SQL text holds more."));
    const int placeholders = sqlite3_bind_parameter_count(statement.get());
    if (placeholders != values.size())
        ThrowValueCount(values.size(), placeholders);
    for (int i = 0; i < placeholders; ++i)
        SQLiteSupport::BindValue(db, statement.get(), i + 1, values.at(i));
    return std::make_shared<RowSet>(std::make_unique<SQLiteRowSetCursor>(connection_->handle, std::move(statement)));
}

std::unique_ptr<PreparedSQLStatement> SQLiteDatabase::Prepare(const QString& sql)
{
    if (!IsConnected())
        throw DatabaseException(QStringLiteral("The database is not connected."));
    return std::make_unique<SQLitePreparedStatement>(connection_->handle, sql);
}

RowSetPtr SQLiteDatabase::TableColumns(const QString& table)
{
    if (!IsConnected())
        throw DatabaseException(QStringLiteral("The database is not connected."));
    // The table name is bound as a value, never spliced into the SQL.
    const SQLiteSupport::TableName name = SQLiteSupport::SplitTableName(connection_->handle->Get(), table);
    QVariantList values{name.table};
    if (!name.schema.isEmpty())
        values << name.schema;
    // Only a list of placeholders replaces %1: ?1 is the table and ?2 the schema, in the order of
    // values. RegisterFunctions adds the two tomekeep_ functions to each connection it is given,
    // and this text depends on their names.
    const QString sql = QStringLiteral("SELECT name AS \"ColumnName\", tomekeep_field_type(type) AS \"FieldType\", "
                                       "pk > 0 AS \"IsPrimary\", \"notnull\" <> 0 AS \"NotNull\", "
                                       "tomekeep_declared_length(type) AS \"Length\", CAST(cid AS TEXT) AS \"cid\" "
                                       "FROM pragma_table_info(%1) ORDER BY pragma_table_info.cid")
                            .arg(name.schema.isEmpty() ? QStringLiteral("?1") : QStringLiteral("?1, ?2"));
    RowSetPtr columns = SelectSQL(sql, values);
    if (columns->AfterLastRow())
        throw DatabaseException(QStringLiteral("no such table: %1").arg(table), DatabaseError::Kind::Other);
    return columns;
}

void SQLiteDatabase::BeginTransaction()
{
    ExecuteSQL(QStringLiteral("BEGIN"));
}

// SQLite locks the whole file, not one table.
void SQLiteDatabase::BeginWritingTransaction(const QString&)
{
    // The write lock is taken at once, so a busy file fails here and not halfway through the
    // changes.
    ExecuteSQL(QStringLiteral("BEGIN IMMEDIATE"));
}

void SQLiteDatabase::CommitTransaction()
{
    // A COMMIT that finds the file busy leaves the transaction open, so it can be tried again or
    // rolled back.
    ExecuteSQL(QStringLiteral("COMMIT"));
}

void SQLiteDatabase::RollbackTransaction()
{
    ExecuteSQL(QStringLiteral("ROLLBACK"));
}
