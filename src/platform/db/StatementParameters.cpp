/*
 * Keeps a statement's values and types in a vector sized once, at construction. Both setters reach
 * their slot through At, so a bad index throws before anything is stored.
 */
#include "platform/db/StatementParameters.h"

#include "platform/db/DatabaseException.h"

StatementParameters::StatementParameters(int count) : parameters_(static_cast<std::size_t>(count)) {}

StatementParameters::Parameter& StatementParameters::At(int index)
{
    // With two parameters, 0 and 1 pass while -1 and 2 throw.
    if (index < 0 || index >= Count())
        throw DatabaseException(
            QStringLiteral("There is no parameter at index %1; the statement has %2.").arg(index).arg(Count()),
            DatabaseError::Kind::BadParameter);
    return parameters_[static_cast<std::size_t>(index)];
}

void StatementParameters::SetType(int index, ParameterType type)
{
    At(index).Type = type;
}

void StatementParameters::SetValue(int index, const QVariant& value)
{
    At(index).Value = value;
}
