#include "platform/db/sqlite/SQLitePreparedStatement.h"

#include "platform/db/DatabaseException.h"
#include "platform/db/sqlite/SQLiteRowSetCursor.h"

#include <sqlite3.h>

SQLitePreparedStatement::SQLitePreparedStatement(SQLiteHandlePtr handle, const QString& sql)
    : handle_(std::move(handle)), sql_(sql.toUtf8())
{
    statement_ = SQLiteSupport::Prepare(handle_->Get(), sql_);
    if (!statement_)
        throw DatabaseException(QStringLiteral("The SQL text holds no statement."));
    parameterCount_ = sqlite3_bind_parameter_count(statement_.get());
    parameters_.resize(static_cast<size_t>(parameterCount_));
}

void SQLitePreparedStatement::CheckIndex(int index) const
{
    if (index < 0 || index >= parameterCount_)
        throw DatabaseException(
            QStringLiteral("There is no parameter at index %1; the statement has %2.").arg(index).arg(parameterCount_),
            SQLITE_RANGE);
}

void SQLitePreparedStatement::BindType(int index, int type)
{
    CheckIndex(index);
    switch (type) {
    case SQLITE_INTEGER_TYPE:
    case SQLITE_DOUBLE_TYPE:
    case SQLITE_TEXT_TYPE:
    case SQLITE_INT64_TYPE: parameters_[static_cast<size_t>(index)].type = type; break;
    default:
        throw DatabaseException(
            QStringLiteral("%1 is not a bind type (1 integer, 2 double, 3 text, 101 64-bit integer).").arg(type));
    }
}

void SQLitePreparedStatement::Bind(int index, const QVariant& value)
{
    CheckIndex(index);
    parameters_[static_cast<size_t>(index)].value = value;
}

SQLiteStatementPtr SQLitePreparedStatement::TakeBoundStatement()
{
    sqlite3* db = handle_->Get();
    SQLiteStatementPtr statement = std::move(statement_);
    if (!statement)
        statement = SQLiteSupport::Prepare(db, sql_);
    SQLiteSupport::Reset(statement.get());
    sqlite3_clear_bindings(statement.get());
    for (int i = 0; i < parameterCount_; ++i) {
        const Parameter& parameter = parameters_[static_cast<size_t>(i)];
        sqlite3_stmt* s = statement.get();
        const int position = i + 1;
        if (!parameter.value.isValid() || parameter.value.isNull() || parameter.type == 0) {
            SQLiteSupport::BindValue(db, s, position, parameter.value);
            continue;
        }
        int rc = SQLITE_OK;
        switch (parameter.type) {
        // SQLite's integers are 64-bit whatever the bind type says; an ISBN
        // bound as type 1 must not lose its upper digits.
        case SQLITE_INTEGER_TYPE:
        case SQLITE_INT64_TYPE: rc = sqlite3_bind_int64(s, position, parameter.value.toLongLong()); break;
        case SQLITE_DOUBLE_TYPE: rc = sqlite3_bind_double(s, position, parameter.value.toDouble()); break;
        default: {
            const QByteArray text = parameter.value.toString().toUtf8();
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
        const DatabaseException error(QString::fromUtf8(sqlite3_errmsg(db)), rc & 0xff);
        // The reset only repeats the step's failure.
        sqlite3_reset(statement.get());
        throw error;
    }
    SQLiteSupport::Reset(statement.get());
    statement_ = std::move(statement);
}
