#pragma once

#include "platform/db/DatabaseColumn.h"
#include "platform/db/DatabaseRow.h"
#include "platform/db/RowValues.h"

#include <QString>
#include <functional>
#include <iterator>
#include <memory>
#include <type_traits>

class RowSetCursor;

// The rows a SELECT returned, positioned on one current row. Reading goes
// forward as the rows come: on SQLite as the statement steps, on a server
// (PostgreSQL) a part of many rows at a time through a cursor, so a forward
// walk never holds a large result in memory and its first rows come before
// the last ones are made. RowCount and MoveToLastRow read the rest in at
// once; moving back to a row a forward walk has passed reads the whole result
// again. (On a server, a select inside a transaction comes whole, as it must
// see the transaction's own changes.)
//
// Column(name) and ColumnAt(index) give the current row's value (ColumnAt is
// zero-based up to LastColumnIndex). An unknown name or index throws
// DatabaseException. A value assigned to a column stays in the row set until
// it moves; it is written to the table only by Database::UpdateRow.
//
// Positions: MoveToNextRow on the last row leaves the row set after the last
// row (AfterLastRow); MoveToPreviousRow on the first row stays there, and
// from after the last row it goes to the last row. A reference returned by
// Column or ColumnAt shows the current row: read it again after a move.
// Reading values of the current row needs no open database; stepping does.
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
    // Hands `read` every row from the current one to the last, in order, and
    // leaves the row set after the last row. The fastest way through many
    // rows: values are read where the database holds them, nothing is copied or
    // made that `read` does not ask for. A `read` that returns a bool stops
    // the reading by returning false. Stopped, or should `read` throw, the
    // rows not yet read are given up and the row set is after its last row.
    template <typename Reader>
    void ReadRemainingRows(Reader&& read)
    {
        if constexpr (std::is_void_v<std::invoke_result_t<Reader&, const RowValues&>>)
            ReadRows([&read](const RowValues& row) {
                read(row);
                return true;
            });
        else
            ReadRows(read);
    }

    // Hands `read` at most `count` rows from the current one, in order, as
    // fast as ReadRemainingRows does, but leaves the row set on the row after
    // the last one handed (after the last row when none is left), so that
    // reading can go on from there later: a long result taken a part at a
    // time. Should the reading fail, or `read` throw, the rows not yet read
    // are given up and the row set is after its last row.
    void ReadNextRows(int count, const std::function<void(const RowValues&)>& read);

    // Releases the statement and the rows; the row set is then empty
    // (AfterLastRow, RowCount 0) and its values can no longer be read.
    void Close();

    // A copy of the current row's values (throws when there is none).
    DatabaseRow CurrentRow();

    // Iteration over the rows as DatabaseRow copies, forward from the current
    // row, moving the row set as MoveToNextRow does:
    //     for (const DatabaseRow& row : *rowSet) ...
    // A faster way through many rows is ColumnAt/Column with MoveToNextRow,
    // which makes only the values that are read; the fastest is
    // ReadRemainingRows.
    class Iterator
    {
    public:
        using iterator_category = std::input_iterator_tag;
        using value_type = DatabaseRow;
        using difference_type = std::ptrdiff_t;
        using pointer = const DatabaseRow*;
        using reference = const DatabaseRow&;

        Iterator() = default; // the end
        explicit Iterator(RowSet* rows);
        reference operator*() const { return row_; }
        pointer operator->() const { return &row_; }
        Iterator& operator++();
        bool operator==(const Iterator& other) const { return rows_ == other.rows_; }

    private:
        RowSet* rows_ = nullptr;
        DatabaseRow row_;
    };
    Iterator begin() { return Iterator(this); }
    Iterator end() { return Iterator(); }

private:
    // See ReadRemainingRows; `read` answers false to stop.
    void ReadRows(const std::function<bool(const RowValues&)>& read);

    std::unique_ptr<RowSetCursor> cursor_;
};

using RowSetPtr = std::shared_ptr<RowSet>;
