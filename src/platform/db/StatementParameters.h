#pragma once

#include <QVariant>
#include <vector>

// The values and bind types a prepared statement was given, by zero-based
// index, checked against the statement's parameters: an index outside them
// or a type that is no bind type throws DatabaseException.
class StatementParameters
{
public:
    struct Parameter
    {
        int Type = 0; // a bind type of PreparedSQLStatement; 0: by the value's own type
        QVariant Value;
    };

    explicit StatementParameters(int count = 0);

    void SetType(int index, int type);
    void SetValue(int index, const QVariant& value);
    int Count() const { return static_cast<int>(parameters_.size()); }
    const std::vector<Parameter>& All() const { return parameters_; }

private:
    Parameter& At(int index);

    std::vector<Parameter> parameters_;
};
