#pragma once

#include "DatabaseColumn.h"

#include <QString>
#include <memory>

struct sqlite3;
struct sqlite3_stmt;

class RowSetCursor;

// The rows a SELECT returned, positioned on one current row. Reading goes
// forward from the statement as it steps; RowCount and the backward moves
// read the remaining rows in once, so a forward walk over a large result never
// holds it all in memory.
//
// Column(name) and ColumnAt(index) give the current row's value (ColumnAt is
// zero-based up to LastColumnIndex). An unknown name or index throws
// DatabaseException. Between EditRow and SaveRow assignments to the columns
// are kept and SaveRow writes them back to the current row of the table the
// select read, by that row's key.
class RowSet
{
public:
    explicit RowSet(std::unique_ptr<RowSetCursor> cursor);
    ~RowSet();
    RowSet(const RowSet&) = delete;
    RowSet& operator=(const RowSet&) = delete;

    DatabaseColumn& Column(const QString& name);
    DatabaseColumn& ColumnAt(int index);
    int ColumnType(int index) const;
    QString ColumnName(int index) const;
    int LastColumnIndex() const;
    int ColumnIndex(const QString& name) const; // -1 when absent

    int RowCount();
    bool AfterLastRow() const;
    void MoveToFirstRow();
    void MoveToPreviousRow();
    void MoveToNextRow();
    void MoveToLastRow();

    void EditRow();
    void SaveRow();
    void Close();

private:
    std::unique_ptr<RowSetCursor> cursor_;
};

using RowSetPtr = std::shared_ptr<RowSet>;
