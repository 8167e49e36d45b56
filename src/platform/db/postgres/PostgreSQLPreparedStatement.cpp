/*
 * Checks one SQL statement against the server when it is made, then runs it as often as asked with
 * whatever values are bound at that moment. The constructor splits the text and keeps the single
 * statement; BindType and Bind only change the stored parameters, and each run builds a fresh
 * value list from them and hands it over with the SQL text. Bound values therefore stay for the
 * next run until they are replaced.
 */
#include "platform/db/postgres/PostgreSQLPreparedStatement.h"

#include "platform/db/DatabaseException.h"
#include "platform/db/postgres/PlaceholderText.h"
#include "platform/db/postgres/PostgreSQLSelect.h"

namespace {

// 0 leaves the type to the server.
Oid TypeOidOf(const std::optional<ParameterType>& bindType)
{
    if (!bindType)
        return 0;
    switch (*bindType) {
    case ParameterType::Integer:
    case ParameterType::Int64: return PostgreSQLValues::TypeOid::Int8;
    case ParameterType::Double: return PostgreSQLValues::TypeOid::Float8;
    case ParameterType::Text: return PostgreSQLValues::TypeOid::Text;
    }
    return 0;
}

} // namespace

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
    parameters_ = StatementParameters(static_cast<int>(statements.front().valueCount));
    // No bind type can be set yet, so the check goes out with type 0 for each value and the server
    // works the types out; a statement it refuses makes the constructor throw.
    PostgreSQLValues::Parameters untyped = Values();
    handle_->Check(sql_, untyped);
}

void PostgreSQLPreparedStatement::BindType(int index, ParameterType type)
{
    parameters_.SetType(index, type);
}

void PostgreSQLPreparedStatement::Bind(int index, const QVariant& value)
{
    parameters_.SetValue(index, value);
}

// Without a bind type the server takes the type from where the value is used.
PostgreSQLValues::Parameters PostgreSQLPreparedStatement::Values() const
{
    PostgreSQLValues::Parameters values;
    // Goes in index order, since the place in the list is what ties a value to its $n.
    for (const StatementParameters::Parameter& parameter : parameters_.All())
        values.Add(parameter.Value, TypeOidOf(parameter.Type));
    return values;
}

RowSetPtr PostgreSQLPreparedStatement::SelectSQL()
{
    PostgreSQLValues::Parameters values = Values();
    return SelectRows(handle_, sql_, values);
}

RowSetPtr PostgreSQLPreparedStatement::SelectSQLInParts()
{
    PostgreSQLValues::Parameters values = Values();
    return SelectRowsInParts(handle_, spare_, sql_, values);
}

void PostgreSQLPreparedStatement::ExecuteSQL()
{
    PostgreSQLValues::Parameters values = Values();
    handle_->Run(sql_, values);
}
