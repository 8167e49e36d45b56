#pragma once

#include "platform/db/postgres/PostgreSQLCursor.h"
#include "platform/db/postgres/PostgreSQLHandle.h"

#include <QVariant>
#include <deque>
#include <memory>

// Internal to platform/db/postgres: the rows of one result as the server sent
// them. Values are made from the server's text only when asked for. Rows are numbered
// from 0 in the result's order.
//
// A result comes whole, or in parts from a cursor (PostgreSQLCursor): then a
// row is fetched when it is first reached, and a forward walk forgets the
// parts behind it, so it holds one part whatever the size of the result.
// RowCount fetches every remaining row and keeps them; reaching a row
// forgotten already reads the whole result again, from the main connection,
// and keeps it all.
class PostgreSQLRows
{
public:
    explicit PostgreSQLRows(PostgreSQLResultPtr whole);
    // Fetches the first part at once.
    explicit PostgreSQLRows(std::unique_ptr<PostgreSQLCursor> cursor);
    ~PostgreSQLRows();
    PostgreSQLRows(const PostgreSQLRows&) = delete;
    PostgreSQLRows& operator=(const PostgreSQLRows&) = delete;

    int ColumnCount() const { return description_ ? PQnfields(description_.get()) : 0; }
    // The result's columns (names, types, the tables they come from), without rows.
    const PGresult* Description() const { return description_.get(); }

    // Whether the row is held now, to be read.
    bool Holds(int row) const;
    // Makes the row held when the result has it; false when it has fewer rows.
    bool Reach(int row);
    // The row when the result has it (now held), else the row count: the
    // position after the last row.
    int ReachOrEnd(int row) { return Reach(row) ? row : end_; }
    // The rows after `row` are no longer needed: parts wholly before it go,
    // unless every row is kept.
    void ForgetBefore(int row);
    // Every row is fetched; the rows passed in a forward walk stay forgotten.
    int RowCount();
    // The rows from `row` on are no longer wanted: those still to fetch are
    // given up and the result ends there, unless every row is kept.
    void EndAt(int row);

    QVariant Value(int row, int column) const;
    void Clear();

private:
    struct Part
    {
        PostgreSQLResultPtr result;
        int first = 0; // the number of its first row
    };

    void Append(PostgreSQLResultPtr part);
    void ReadAllAgain();
    int FirstHeld() const { return parts_.empty() ? end_ : parts_.front().first; }
    const Part& PartOf(int row) const;

    PostgreSQLResultPtr description_;
    std::deque<Part> parts_; // consecutive, in row order
    int end_ = 0;            // the number of the row after the last one fetched
    std::unique_ptr<PostgreSQLCursor> cursor_;
    bool keepAll_ = false;
};
