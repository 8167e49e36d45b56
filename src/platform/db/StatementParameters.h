#pragma once

#include "platform/db/ParameterType.h"

#include <QVariant>
#include <optional>
#include <vector>

// The values and bind types a prepared statement was given, by zero-based
// index, checked against the statement's parameters: an index outside them
// throws DatabaseException.
class StatementParameters
{
public:
    struct Parameter
    {
        std::optional<ParameterType> Type; // none: bound by the value's own type
        QVariant Value;
    };

    explicit StatementParameters(int count = 0);

    void SetType(int index, ParameterType type);
    void SetValue(int index, const QVariant& value);
    int Count() const { return static_cast<int>(parameters_.size()); }
    const std::vector<Parameter>& All() const { return parameters_; }

private:
    Parameter& At(int index);

    std::vector<Parameter> parameters_;
};
