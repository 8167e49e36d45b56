#pragma once

#include "platform/db/RowValues.h"

class PostgreSQLRows;

// Internal to platform/db/postgres: one row of a result, read where it is held.
class PostgreSQLRowValues final : public RowValues
{
public:
    PostgreSQLRowValues(const PostgreSQLRows& rows, int row) : rows_(rows), row_(row) {}

    int ColumnCount() const override;
    QVariant Value(int column) const override;

private:
    const PostgreSQLRows& rows_;
    int row_;
};
