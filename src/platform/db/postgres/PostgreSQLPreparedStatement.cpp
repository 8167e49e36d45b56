#include "platform/db/postgres/PostgreSQLPreparedStatement.h"

#include "platform/db/DatabaseException.h"
#include "platform/db/postgres/ErrorCodes.h"
#include "platform/db/postgres/PlaceholderText.h"
#include "platform/db/postgres/PostgreSQLSelect.h"

PostgreSQLPreparedStatement::PostgreSQLPreparedStatement(PostgreSQLHandlePtr handle, PostgreSQLSparePtr spare,
                                                         const QString& sql)
    : handle_(std::move(handle)), spare_(std::move(spare))
{
    const std::vector<PlaceholderText::Statement> statements = PlaceholderText::Split(sql);
    if (statements.empty())
        throw DatabaseException(QStringLiteral("The SQL text holds no statement."));
    if (statements.size() > 1)
        throw DatabaseException(QStringLiteral("A prepared statement is one statement, but the SQL text holds more."));
    sql_ = statements.front().text;
    parameters_.resize(static_cast<size_t>(statements.front().valueCount));
    PostgreSQLValues::Parameters untyped = Values();
    handle_->Check(sql_, untyped);
}

void PostgreSQLPreparedStatement::CheckIndex(int index) const
{
    const auto count = static_cast<int>(parameters_.size());
    if (index < 0 || index >= count)
        throw DatabaseException(
            QStringLiteral("There is no parameter at index %1; the statement has %2.").arg(index).arg(count),
            ErrorCodes::Range);
}

void PostgreSQLPreparedStatement::BindType(int index, int type)
{
    CheckIndex(index);
    Oid oid = 0;
    switch (type) {
    case SQLITE_INTEGER_TYPE:
    case SQLITE_INT64_TYPE: oid = PostgreSQLValues::TypeOid::Int8; break;
    case SQLITE_DOUBLE_TYPE: oid = PostgreSQLValues::TypeOid::Float8; break;
    case SQLITE_TEXT_TYPE: oid = PostgreSQLValues::TypeOid::Text; break;
    default:
        throw DatabaseException(
            QStringLiteral("%1 is not a bind type (1 integer, 2 double, 3 text, 101 64-bit integer).").arg(type));
    }
    parameters_[static_cast<size_t>(index)].type = oid;
}

void PostgreSQLPreparedStatement::Bind(int index, const QVariant& value)
{
    CheckIndex(index);
    parameters_[static_cast<size_t>(index)].value = value;
}

PostgreSQLValues::Parameters PostgreSQLPreparedStatement::Values() const
{
    PostgreSQLValues::Parameters values;
    for (const Parameter& parameter : parameters_)
        values.Add(parameter.value, parameter.type);
    return values;
}

RowSetPtr PostgreSQLPreparedStatement::SelectSQL()
{
    PostgreSQLValues::Parameters values = Values();
    return SelectRows(handle_, spare_, sql_, values);
}

void PostgreSQLPreparedStatement::ExecuteSQL()
{
    PostgreSQLValues::Parameters values = Values();
    handle_->Run(sql_, values);
}
