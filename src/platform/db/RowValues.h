#pragma once

#include <QString>
#include <QVariant>

// One row's values read where the database or the row set holds them,
// without making a DatabaseColumn for each: the fast way through many rows
// (see RowSet::ReadRemainingRows). A RowValues is valid only while the row
// set hands it out. Indexes are zero-based; an index outside the row throws
// DatabaseException.
class RowValues
{
public:
    virtual int ColumnCount() const = 0;
    // The value as DatabaseColumn::Value gives it.
    virtual QVariant Value(int column) const = 0;
    // The value as text, as DatabaseColumn::StringValue gives it.
    QString Text(int column) const;

protected:
    RowValues() = default;
    ~RowValues() = default;
    RowValues(const RowValues&) = default;
    RowValues& operator=(const RowValues&) = default;

    // Throws DatabaseException when column is not an index of this row.
    void CheckColumn(int column) const;
};
