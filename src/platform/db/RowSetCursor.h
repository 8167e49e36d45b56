#pragma once

#include "platform/db/DatabaseColumn.h"
#include "platform/db/DatabaseRow.h"
#include "platform/db/RowValues.h"

#include <QString>
#include <functional>
#include <vector>

// What a RowSet does, over one database's result: each database gives its
// own. RowSet documents the behaviour every cursor keeps; ColumnIndex
// answers -1 for an unknown name, Column throws for an unknown index.
class RowSetCursor
{
public:
    virtual ~RowSetCursor() = default;

    virtual int ColumnCount() const = 0;
    virtual QString ColumnName(int index) const = 0;
    virtual int ColumnIndex(const QString& name) const = 0;
    virtual int ColumnType(int index) = 0;
    virtual DatabaseColumn& Column(int index) = 0;
    virtual DatabaseRow CurrentRow() = 0;

    virtual int RowCount() = 0;
    virtual bool AfterLastRow() const = 0;
    virtual void MoveToFirstRow() = 0;
    virtual void MoveToPreviousRow() = 0;
    virtual void MoveToNextRow() = 0;
    virtual void MoveToLastRow() = 0;
    // See RowSet::ReadRemainingRows; `read` answers false to stop.
    virtual void ReadRemainingRows(const std::function<bool(const RowValues&)>& read) = 0;
    // See RowSet::ReadNextRows.
    virtual void ReadNextRows(int count, const std::function<void(const RowValues&)>& read) = 0;

    virtual void Close() noexcept = 0;

protected:
    // A column's value and type as read for a row.
    static void Load(DatabaseColumn& column, QVariant value, int type);
    static DatabaseRow RowOf(std::vector<DatabaseColumn> columns);
};
