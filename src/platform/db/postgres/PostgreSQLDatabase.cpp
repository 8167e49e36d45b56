#include "platform/db/postgres/PostgreSQLDatabase.h"

#include "platform/db/DatabaseException.h"
#include "platform/db/postgres/PlaceholderText.h"
#include "platform/db/postgres/PostgreSQLHandle.h"
#include "platform/db/postgres/PostgreSQLPreparedStatement.h"
#include "platform/db/postgres/PostgreSQLSelect.h"
#include "platform/db/postgres/PostgreSQLSpareConnection.h"

#include <QStringList>

namespace {

[[noreturn]] void ThrowValueCount(qsizetype values, qsizetype placeholders)
{
    throw DatabaseException(QStringLiteral("%1 values were given for %2 placeholders.").arg(values).arg(placeholders),
                            DatabaseError::Kind::BadParameter);
}

PostgreSQLValues::Parameters ParametersOf(const QVariantList& values, qsizetype first, int count)
{
    PostgreSQLValues::Parameters parameters;
    for (int i = 0; i < count; ++i)
        parameters.Add(values.at(first + i));
    return parameters;
}

// The one statement of a select's text, in the server's words, and its values.
QString SelectStatement(const QString& sql, const QVariantList& values, PostgreSQLValues::Parameters& parameters)
{
    const std::vector<PlaceholderText::Statement> statements = PlaceholderText::Split(sql);
    if (statements.empty())
        throw DatabaseException(QStringLiteral("The SQL text holds no statement."));
    if (statements.size() > 1)
        throw DatabaseException(QStringLiteral("SelectSQL runs one statement, but the SQL text holds more."));
    if (statements.front().valueCount != values.size())
        ThrowValueCount(values.size(), statements.front().valueCount);
    parameters = ParametersOf(values, 0, statements.front().valueCount);
    return statements.front().text;
}

} // namespace

PostgreSQLDatabase::PostgreSQLDatabase() = default;

PostgreSQLDatabase::PostgreSQLDatabase(const QString& address) : address_(address)
{
    Connect();
}

PostgreSQLDatabase::~PostgreSQLDatabase() = default;

void PostgreSQLDatabase::Connect()
{
    if (IsConnected() && connectedAddress_ == address_)
        return;
    Close();
    handle_ = PostgreSQLHandle::Open(address_, password_);
    spare_ = std::make_shared<PostgreSQLSpareConnection>(address_, password_);
    connectedAddress_ = address_;
}

bool PostgreSQLDatabase::IsConnected() const
{
    return handle_ && handle_->IsOpen();
}

// Row sets and statements still alive share the handle: they keep their
// rows, but can no longer reach the server.
void PostgreSQLDatabase::Close()
{
    if (handle_)
        handle_->Close();
    handle_.reset();
    if (spare_)
        spare_->Close();
    spare_.reset();
}

std::shared_ptr<Database> PostgreSQLDatabase::OpenAnother() const
{
    auto another = std::make_shared<PostgreSQLDatabase>();
    another->SetAddress(address_);
    another->SetPassword(password_);
    another->Connect();
    if (!schema_.isEmpty())
        another->UseSchema(schema_);
    return another;
}

void PostgreSQLDatabase::Interrupt() noexcept
{
    if (handle_)
        handle_->Cancel();
    if (spare_)
        spare_->Cancel();
}

PostgreSQLHandle& PostgreSQLDatabase::Handle() const
{
    if (!IsConnected())
        throw DatabaseException(QStringLiteral("The database is not connected."));
    return *handle_;
}

void PostgreSQLDatabase::ExecuteSQL(const QString& sql, const QVariantList& values)
{
    PostgreSQLHandle& handle = Handle();
    const std::vector<PlaceholderText::Statement> statements = PlaceholderText::Split(sql);
    qsizetype needed = 0;
    for (const PlaceholderText::Statement& statement : statements)
        needed += statement.valueCount;
    if (needed != values.size())
        ThrowValueCount(values.size(), needed);
    // Several statements run one after another, each taking the values for its own placeholders.
    qsizetype used = 0;
    for (const PlaceholderText::Statement& statement : statements) {
        PostgreSQLValues::Parameters parameters = ParametersOf(values, used, statement.valueCount);
        used += statement.valueCount;
        handle.Run(statement.text, parameters);
    }
}

RowSetPtr PostgreSQLDatabase::SelectSQL(const QString& sql, const QVariantList& values)
{
    Handle();
    PostgreSQLValues::Parameters parameters;
    const QString statement = SelectStatement(sql, values, parameters);
    return SelectRows(handle_, statement, parameters);
}

RowSetPtr PostgreSQLDatabase::SelectSQLInParts(const QString& sql, const QVariantList& values)
{
    Handle();
    PostgreSQLValues::Parameters parameters;
    const QString statement = SelectStatement(sql, values, parameters);
    return SelectRowsInParts(handle_, spare_, statement, parameters);
}

std::unique_ptr<PreparedSQLStatement> PostgreSQLDatabase::Prepare(const QString& sql)
{
    Handle();
    return std::make_unique<PostgreSQLPreparedStatement>(handle_, spare_, sql);
}

// The table name is bound as a value, quoted as every statement quotes it.
RowSetPtr PostgreSQLDatabase::TableColumns(const QString& table)
{
    const QString sql =
        QStringLiteral("SELECT a.attname AS \"ColumnName\", %1 AS \"FieldType\", "
                       "COALESCE(a.attnum = ANY(i.indkey), false) AS \"IsPrimary\", a.attnotnull AS \"NotNull\", "
                       "COALESCE(substring(format_type(a.atttypid, a.atttypmod) FROM '\\((\\d+)'), '0')::integer "
                       "AS \"Length\" "
                       "FROM pg_attribute a LEFT JOIN pg_index i ON i.indrelid = a.attrelid AND i.indisprimary "
                       "WHERE a.attrelid = to_regclass($1) AND a.attnum > 0 AND NOT a.attisdropped "
                       "ORDER BY a.attnum")
            .arg(PostgreSQLValues::FieldTypeSQL(QStringLiteral("a.atttypid")));
    RowSetPtr columns = SelectSQL(sql, {QuotedTableName(table)});
    if (columns->AfterLastRow())
        throw DatabaseException(QStringLiteral("no such table: %1").arg(table), DatabaseError::Kind::Other);
    return columns;
}

// The server only warns of a transaction begun twice or ended when none is
// open; the contract fails, as SQLite does.
void PostgreSQLDatabase::BeginTransaction()
{
    if (Handle().TransactionStatus() != PQTRANS_IDLE)
        throw DatabaseException(QStringLiteral("cannot start a transaction within a transaction"),
                                DatabaseError::Kind::Other);
    Handle().Begin();
}

// SHARE ROW EXCLUSIVE conflicts with itself and with every change of the
// table, and lets readers go on.
void PostgreSQLDatabase::BeginWritingTransaction(const QString& table)
{
    BeginTransaction();
    try {
        ExecuteSQL(QStringLiteral("LOCK TABLE %1 IN SHARE ROW EXCLUSIVE MODE").arg(QuotedTableName(table)));
    } catch (const DatabaseException&) {
        // No transaction object owns it yet: nobody else would end it.
        RollbackTransaction();
        throw;
    }
}

void PostgreSQLDatabase::CommitTransaction()
{
    if (Handle().TransactionStatus() == PQTRANS_IDLE)
        throw DatabaseException(QStringLiteral("cannot commit - no transaction is active"), DatabaseError::Kind::Other);
    ExecuteSQL(QStringLiteral("COMMIT"));
}

void PostgreSQLDatabase::RollbackTransaction()
{
    // A lost connection took the transaction with it: nothing is left to undo.
    if (Handle().LostInTransaction()) {
        Handle().ForgetLostTransaction();
        return;
    }
    if (Handle().TransactionStatus() == PQTRANS_IDLE)
        throw DatabaseException(QStringLiteral("cannot rollback - no transaction is active"),
                                DatabaseError::Kind::Other);
    ExecuteSQL(QStringLiteral("ROLLBACK"));
}

bool PostgreSQLDatabase::UseSchema(const QString& schema)
{
    const QString quoted = QuotedName(schema);
    Handle().SetSearchPath(quoted);
    spare_->SetSearchPath(quoted);
    schema_ = schema;
    return true;
}

bool PostgreSQLDatabase::WatchTable(const QString& table, std::function<void()> changed)
{
    // The trigger's notification names the table without its schema.
    const QString name = table.mid(table.indexOf(u'.') + 1);
    Handle().Listen(QStringLiteral("tomekeep_changes"), [name, changed](const QString& payload) {
        if (payload.compare(name, Qt::CaseInsensitive) == 0)
            changed();
    });
    return true;
}

// The server keeps an unquoted name in lower case (ASCII letters only), and a
// quoted one as written: the name is folded as the server would fold it
// unquoted, so "Books" finds the table init made.
QString PostgreSQLDatabase::QuotedName(const QString& name) const
{
    QString folded = name;
    for (QChar& c : folded) {
        if (c >= u'A' && c <= u'Z')
            c = QChar(c.unicode() + (u'a' - u'A'));
    }
    return Database::QuotedName(folded);
}
