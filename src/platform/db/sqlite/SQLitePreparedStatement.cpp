/*
 * Runs one SQL text repeatedly with parameters that are kept apart from the SQLite statement.
 * Binding only records types and values in parameters_; a run takes the statement out of
 * statement_, binds everything anew and steps it. ExecuteSQL puts the statement back after
 * success, while SelectSQL gives it to the row set, so that the next run prepares sql_ again.
 */
#include "platform/db/sqlite/SQLitePreparedStatement.h"

#include "platform/db/DatabaseException.h"
#include "platform/db/sqlite/SQLiteFailure.h"
#include "platform/db/sqlite/SQLiteRowSetCursor.h"

#include <sqlite3.h>

SQLitePreparedStatement::SQLitePreparedStatement(SQLiteHandlePtr handle, const QString& sql)
    : handle_(std::move(handle)), sql_(sql.toUtf8())
{
    statement_ = SQLiteSupport::Prepare(handle_->Get(), sql_);
    if (!statement_)
        throw DatabaseException(QStringLiteral("The SQL text holds no statement."));
    parameters_ = StatementParameters(sqlite3_bind_parameter_count(statement_.get()));
}

void SQLitePreparedStatement::BindType(int index, ParameterType type)
{
    parameters_.SetType(index, type);
}

void SQLitePreparedStatement::Bind(int index, const QVariant& value)
{
    parameters_.SetValue(index, value);
}

SQLiteStatementPtr SQLitePreparedStatement::TakeBoundStatement()
{
    sqlite3* db = handle_->Get();
    SQLiteStatementPtr statement = std::move(statement_);
    // Empty after a SelectSQL, and after a run that threw, which finalized the statement on its
    // way out.
    if (!statement)
        statement = SQLiteSupport::Prepare(db, sql_);
    // SQLite refuses to bind to a statement that is still stepping, so the reset has to come
    // first.
    SQLiteSupport::Reset(statement.get());
    sqlite3_clear_bindings(statement.get());
    for (int i = 0; i < parameters_.Count(); ++i) {
        const StatementParameters::Parameter& parameter = parameters_.All()[static_cast<size_t>(i)];
        sqlite3_stmt* s = statement.get();
        const int position = i + 1;
        // Nulls and parameters without a bind type go by the QVariant's own type instead.
        if (!parameter.Value.isValid() || parameter.Value.isNull() || !parameter.Type) {
            SQLiteSupport::BindValue(db, s, position, parameter.Value);
            continue;
        }
        int rc = SQLITE_OK;
        switch (*parameter.Type) {
        // SQLite's integers are 64-bit whatever the bind type says; an ISBN
        // bound as Integer must not lose its upper digits.
        case ParameterType::Integer:
        case ParameterType::Int64: rc = sqlite3_bind_int64(s, position, parameter.Value.toLongLong()); break;
        case ParameterType::Double: rc = sqlite3_bind_double(s, position, parameter.Value.toDouble()); break;
        case ParameterType::Text: {
            const QByteArray text = parameter.Value.toString().toUtf8();
            // SQLite binds NULL for a null pointer, so "" keeps an empty text a text.
            // SQLITE_TRANSIENT makes SQLite copy the bytes, since text is gone at the end of this
            // block.
            rc = sqlite3_bind_text64(s, position, text.isNull() ? "" : text.constData(),
                                     static_cast<sqlite3_uint64>(text.size()), SQLITE_TRANSIENT, SQLITE_UTF8);
        }
        }
        SQLiteSupport::Check(db, rc);
    }
    return statement;
}

RowSetPtr SQLitePreparedStatement::SelectSQL()
{
    return std::make_shared<RowSet>(std::make_unique<SQLiteRowSetCursor>(handle_, TakeBoundStatement()));
}

void SQLitePreparedStatement::ExecuteSQL()
{
    SQLiteStatementPtr statement = TakeBoundStatement();
    sqlite3* db = handle_->Get();
    int rc = SQLITE_ROW;
    while ((rc = sqlite3_step(statement.get())) == SQLITE_ROW) {
    }
    if (rc != SQLITE_DONE) {
        // Built before the reset, which may change the connection's message.
        const DatabaseException error = SQLiteSupport::Failure(SQLiteSupport::ConnectionMessage(db), rc);
        // The reset only repeats the step's failure.
        sqlite3_reset(statement.get());
        throw error;
    }
    SQLiteSupport::Reset(statement.get());
    statement_ = std::move(statement);
}
