#include "platform/db/StatementParameters.h"

#include "platform/db/DatabaseException.h"
#include "platform/db/PreparedSQLStatement.h"

StatementParameters::StatementParameters(int count) : parameters_(static_cast<std::size_t>(count)) {}

StatementParameters::Parameter& StatementParameters::At(int index)
{
    if (index < 0 || index >= Count())
        throw DatabaseException(
            QStringLiteral("There is no parameter at index %1; the statement has %2.").arg(index).arg(Count()),
            DatabaseError::Kind::BadParameter);
    return parameters_[static_cast<std::size_t>(index)];
}

void StatementParameters::SetType(int index, int type)
{
    Parameter& parameter = At(index);
    switch (type) {
    case PreparedSQLStatement::SQLITE_INTEGER_TYPE:
    case PreparedSQLStatement::SQLITE_DOUBLE_TYPE:
    case PreparedSQLStatement::SQLITE_TEXT_TYPE:
    case PreparedSQLStatement::SQLITE_INT64_TYPE: parameter.Type = type; break;
    default:
        throw DatabaseException(
            QStringLiteral("%1 is not a bind type (1 integer, 2 double, 3 text, 101 64-bit integer).").arg(type));
    }
}

void StatementParameters::SetValue(int index, const QVariant& value)
{
    At(index).Value = value;
}
