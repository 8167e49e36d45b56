/*
 * Presents one query result as a row set with a current position, making column values from the
 * server's text only on demand. rows_ holds the rows and may fetch and forget them in parts as the
 * position advances, while columns_ is described once and reused for every row. Leaving a row
 * raises generation_, and Column loads a value again only when its entry in loadedFor_ differs
 * from that number. A null handle_ marks the row set closed: moves and reads then do nothing, and
 * Column throws.
 */
#include "platform/db/postgres/PostgreSQLRowSetCursor.h"

#include "platform/db/ColumnIndexCheck.h"
#include "platform/db/DatabaseException.h"
#include "platform/db/postgres/PostgreSQLRowValues.h"
#include "platform/db/postgres/PostgreSQLValues.h"

#include <algorithm>

PostgreSQLRowSetCursor::PostgreSQLRowSetCursor(PostgreSQLHandlePtr handle, PostgreSQLResultPtr whole)
    : handle_(std::move(handle)), rows_(std::move(whole))
{
    DescribeColumns();
}

PostgreSQLRowSetCursor::PostgreSQLRowSetCursor(PostgreSQLHandlePtr handle, std::unique_ptr<PostgreSQLCursor> cursor)
    : handle_(std::move(handle)), rows_(std::move(cursor))
{
    DescribeColumns();
}

void PostgreSQLRowSetCursor::DescribeColumns()
{
    const int count = rows_.ColumnCount();
    columns_.reserve(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i)
        columns_.emplace_back(QString::fromUtf8(PQfname(rows_.Description(), i)),
                              PostgreSQLValues::FieldTypeOf(PQftype(rows_.Description(), i)), QVariant());
    // generation_ starts at 1, so 0 marks a column whose value has not been made for any row.
    loadedFor_.assign(static_cast<size_t>(count), 0);
}

PostgreSQLRowSetCursor::~PostgreSQLRowSetCursor() = default;

QString PostgreSQLRowSetCursor::ColumnName(int index) const
{
    CheckColumnIndex(index, ColumnCount());
    return columns_[static_cast<size_t>(index)].Name();
}

// Names compare without regard to case; the first column of that name wins.
int PostgreSQLRowSetCursor::ColumnIndex(const QString& name) const
{
    for (int i = 0; i < ColumnCount(); ++i) {
        if (columns_[static_cast<size_t>(i)].Name().compare(name, Qt::CaseInsensitive) == 0)
            return i;
    }
    return -1;
}

int PostgreSQLRowSetCursor::ColumnType(int index)
{
    CheckColumnIndex(index, ColumnCount());
    return columns_[static_cast<size_t>(index)].Type();
}

DatabaseColumn& PostgreSQLRowSetCursor::Column(int index)
{
    CheckColumnIndex(index, ColumnCount());
    if (!handle_)
        throw DatabaseException(QStringLiteral("The row set is closed."));
    if (AfterLastRow())
        throw DatabaseException(QStringLiteral("There is no current row."));
    const auto i = static_cast<size_t>(index);
    DatabaseColumn& column = columns_[i];
    // On a new row set 0 differs from 1 and the value is made; a second call finds 1 and 1 and
    // returns the same column. After a move generation_ is 2, so the column is filled again in
    // place, and a reference handed out earlier then shows the new row's value.
    if (loadedFor_[i] != generation_) {
        Load(column, rows_.Value(position_, index), column.Type());
        loadedFor_[i] = generation_;
    }
    return column;
}

DatabaseRow PostgreSQLRowSetCursor::CurrentRow()
{
    std::vector<DatabaseColumn> columns;
    columns.reserve(columns_.size());
    for (int i = 0; i < ColumnCount(); ++i)
        columns.push_back(Column(i));
    return RowOf(std::move(columns));
}

void PostgreSQLRowSetCursor::MovedTo(int position)
{
    if (!handle_ || position == position_)
        return;
    // A negative position becomes 0 and one past the end the row count: 5 in a result of 3 rows
    // gives 3. Reaching comes before forgetting, so when a fetch throws, position_ is unchanged
    // and no part has been dropped.
    position_ = rows_.ReachOrEnd(std::max(position, 0));
    rows_.ForgetBefore(position_);
    LeftRow();
}

void PostgreSQLRowSetCursor::LeftRow()
{
    ++generation_;
}

// On the first row there is no row before it: the row set stays there.
void PostgreSQLRowSetCursor::MoveToPreviousRow()
{
    if (position_ > 0)
        MovedTo(position_ - 1);
}

void PostgreSQLRowSetCursor::MoveToNextRow()
{
    if (!AfterLastRow())
        MovedTo(position_ + 1);
}

void PostgreSQLRowSetCursor::MoveToLastRow()
{
    // RowCount fetches all that remains, so the last row is held before the move. An empty result
    // gives 0, not -1.
    MovedTo(std::max(rows_.RowCount() - 1, 0));
}

void PostgreSQLRowSetCursor::ReadRemainingRows(const std::function<bool(const RowValues&)>& read)
{
    if (!handle_)
        return;
    // Stopped or failed, the rows not yet read are given up all the same.
    struct AtEnd
    {
        PostgreSQLRowSetCursor& cursor;
        ~AtEnd() { cursor.EndAfterLastRow(); }
    } atEnd{*this};
    for (; rows_.Reach(position_); ++position_) {
        rows_.ForgetBefore(position_);
        if (!read(PostgreSQLRowValues(rows_, position_)))
            break;
    }
}

void PostgreSQLRowSetCursor::EndAfterLastRow()
{
    // EndAt comes first, because RowCount alone would fetch every remaining row. Stopped at row
    // 1200 of a result read in parts, the result ends there and position_ is 1200; a whole result
    // of 50 rows stopped at 10 keeps its rows and position_ becomes 50.
    rows_.EndAt(position_);
    position_ = rows_.RowCount();
    LeftRow();
}

void PostgreSQLRowSetCursor::ReadNextRows(int count, const std::function<void(const RowValues&)>& read)
{
    if (!handle_)
        return;
    try {
        // The position is left on the first unread row, so the next call goes on from there: with
        // 5 rows left and a count of 3, the calls read 3, then 2, then none.
        for (int i = 0; i < count && !AfterLastRow(); ++i) {
            read(PostgreSQLRowValues(rows_, position_));
            MovedTo(position_ + 1);
        }
    } catch (...) {
        // As ReadRemainingRows: the rows not yet read are given up.
        EndAfterLastRow();
        throw;
    }
}

// columns_ stays filled, so names and types can still be asked for after closing.
void PostgreSQLRowSetCursor::Close() noexcept
{
    rows_.Clear();
    position_ = 0;
    LeftRow();
    handle_.reset();
}
