#pragma once

#include "platform/db/postgres/PostgreSQLHandle.h"

#include <QVariant>
#include <map>
#include <utility>

// Internal to platform/db/postgres: the rows of one result as the server sent
// them, with the values saved back since (SaveRow) laid over them. Values
// are made from the server's text only when asked for.
class PostgreSQLRows
{
public:
    explicit PostgreSQLRows(PostgreSQLResultPtr result) : result_(std::move(result)) {}

    int RowCount() const { return result_ ? PQntuples(result_.get()) : 0; }
    int ColumnCount() const { return result_ ? PQnfields(result_.get()) : 0; }
    const PGresult* Result() const { return result_.get(); }

    QVariant Value(int row, int column) const;
    void SetSaved(int row, int column, QVariant value) { saved_[{row, column}] = std::move(value); }
    void Clear()
    {
        result_.reset();
        saved_.clear();
    }

private:
    PostgreSQLResultPtr result_;
    std::map<std::pair<int, int>, QVariant> saved_;
};
