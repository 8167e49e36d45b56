/*
 * Walks over the rows of a query result, makes column values on demand and writes an edited row
 * back to its table. A move to another row raises generation_, which makes the kept column values
 * stale and ends an edit in progress. To save, the caller calls EditRow, assigns to the columns
 * got from Column and calls SaveRow, which updates the table and puts the stored values back into
 * the rows. handle_ also serves as the open flag: Close empties it, and from then on reading or
 * editing throws or does nothing.
 */
#include "platform/db/postgres/PostgreSQLRowSetCursor.h"

#include "platform/db/ColumnIndexCheck.h"
#include "platform/db/DatabaseException.h"
#include "platform/db/postgres/PostgreSQLRowValues.h"
#include "platform/db/postgres/PostgreSQLValues.h"

#include <QStringList>
#include <algorithm>

struct PostgreSQLRowSetCursor::SaveTarget
{
    QString table;                // as SQL names it, quoted where needed
    std::vector<QString> origins; // per result column: its quoted column in the table, empty when none
    std::vector<int> keyColumns;  // result columns that identify the row
};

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
    // generation_ starts at 1 and only grows, so 0 marks a column as not loaded for any row.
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
    // The value is made at the first request on a row and kept until a move or a save makes it
    // stale, so an assigned value survives further calls of Column.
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
    // Staying on the same row must not count as a move, or it would drop an edit and the values
    // assigned.
    if (!handle_ || position == position_)
        return;
    position_ = rows_.ReachOrEnd(std::max(position, 0));
    rows_.ForgetBefore(position_);
    LeftRow();
}

void PostgreSQLRowSetCursor::LeftRow()
{
    ++generation_;
    editing_ = false;
    editKey_.clear();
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
    // Counting reads the whole rest of the result, which is then kept. An empty result gives
    // max(-1, 0) = 0, where AfterLastRow is still true.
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
    // The loop moves position_ itself, without LeftRow, since values are read through
    // PostgreSQLRowValues and not through the columns; LeftRow runs once at the end.
    for (; rows_.Reach(position_); ++position_) {
        rows_.ForgetBefore(position_);
        if (!read(PostgreSQLRowValues(rows_, position_)))
            break;
    }
}

// When rows come in parts the result ends at the current row: stopped at row 1200, the count
// becomes 1200 and row 1200 itself is out. When all rows are kept they stay: stopped at row 10 of
// 50, the position becomes 50 and moving back still works.
void PostgreSQLRowSetCursor::EndAfterLastRow()
{
    rows_.EndAt(position_);
    position_ = rows_.RowCount();
    LeftRow();
}

void PostgreSQLRowSetCursor::ReadNextRows(int count, const std::function<void(const RowValues&)>& read)
{
    if (!handle_)
        return;
    try {
        // From row 10 with a count of 3 this reads rows 10 to 12 and leaves row 13 as the current
        // one, so the next call goes on there.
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

// Finds the one table the columns come from and the result columns holding its primary key. The
// answer is stored in target_ only when everything fits, so after a failure the next call tries
// again.
const PostgreSQLRowSetCursor::SaveTarget& PostgreSQLRowSetCursor::Target()
{
    if (target_)
        return *target_;
    Oid table = InvalidOid;
    for (int i = 0; i < ColumnCount(); ++i) {
        const Oid columnTable = PQftable(rows_.Description(), i);
        // An expression such as count(*) has no table and is passed over; it can be read but not
        // saved.
        if (columnTable == InvalidOid)
            continue;
        if (table != InvalidOid && columnTable != table)
            throw DatabaseException(
                QStringLiteral("The row cannot be saved: its columns come from more than one table."));
        table = columnTable;
    }
    if (table == InvalidOid)
        throw DatabaseException(QStringLiteral("The row cannot be saved: it does not come from a table."));

    PostgreSQLValues::Parameters tableValue;
    tableValue.Add(QString::number(table));
    // The left join keeps the columns of a table without a primary key, where COALESCE turns the
    // missing index into false, so the table's name is known for the message below.
    const PostgreSQLResultPtr columns =
        handle_->Run(QStringLiteral("SELECT a.attnum, quote_ident(a.attname), "
                                    "COALESCE(a.attnum = ANY(i.indkey), false), a.attrelid::regclass::text "
                                    "FROM pg_attribute a LEFT JOIN pg_index i "
                                    "ON i.indrelid = a.attrelid AND i.indisprimary "
                                    "WHERE a.attrelid = $1 AND a.attnum > 0 AND NOT a.attisdropped"),
                     tableValue);
    auto target = std::make_unique<SaveTarget>();
    target->origins.resize(columns_.size());
    int keyCount = 0;
    for (int row = 0; row < PQntuples(columns.get()); ++row) {
        const int number = QByteArray(PQgetvalue(columns.get(), row, 0)).toInt();
        const QString name = QString::fromUtf8(PQgetvalue(columns.get(), row, 1));
        const bool key = PQgetvalue(columns.get(), row, 2)[0] == 't';
        target->table = QString::fromUtf8(PQgetvalue(columns.get(), row, 3));
        keyCount += key ? 1 : 0;
        bool keyFound = false;
        for (int i = 0; i < ColumnCount(); ++i) {
            if (PQftable(rows_.Description(), i) != table || PQftablecol(rows_.Description(), i) != number)
                continue;
            // A column selected twice gets the name in both places, but only the first counts as a
            // key column, so that the size of keyColumns can be compared with keyCount.
            target->origins[static_cast<size_t>(i)] = name;
            if (key && !keyFound)
                target->keyColumns.push_back(i);
            keyFound = keyFound || key;
        }
    }
    // Part of a key could match several rows: with the key (a, b) and only a selected, keyCount is
    // 2 and keyColumns holds 1, so this throws.
    if (keyCount == 0 || static_cast<int>(target->keyColumns.size()) != keyCount)
        throw DatabaseException(
            QStringLiteral("The row cannot be saved: the select does not include the primary key of table %1.")
                .arg(target->table));
    target_ = std::move(target);
    return *target_;
}

void PostgreSQLRowSetCursor::EditRow()
{
    if (!handle_)
        throw DatabaseException(QStringLiteral("The row set is closed."));
    if (AfterLastRow())
        throw DatabaseException(QStringLiteral("There is no current row to edit."));
    const SaveTarget& target = Target();
    // The row is found again by its key as read, even when the key itself is edited.
    editKey_.clear();
    // Kept in the order of keyColumns, which SaveRow relies on. Value gives a key saved earlier on
    // this row first, so a row whose key was changed is found by the new one.
    for (int key : target.keyColumns)
        editKey_.push_back(rows_.Value(position_, key));
    for (DatabaseColumn& column : columns_)
        column.ClearChanged();
    editing_ = true;
}

// The columns assigned since EditRow, one per table column (the last assignment wins).
std::vector<int> PostgreSQLRowSetCursor::AssignedColumns(const SaveTarget& target) const
{
    std::vector<int> assigned;
    // Goes from the right, so of two result columns for one table column, both assigned, the
    // rightmost is kept.
    for (int i = ColumnCount() - 1; i >= 0; --i) {
        const auto index = static_cast<size_t>(i);
        // A column not loaded for this row may still carry the mark of an earlier one.
        if (loadedFor_[index] != generation_ || !columns_[index].Changed())
            continue;
        const QString& origin = target.origins[index];
        if (origin.isEmpty())
            throw DatabaseException(QStringLiteral("The column %1 cannot be saved: it is not a column of table %2.")
                                        .arg(columns_[index].Name(), target.table));
        const bool seen = std::any_of(assigned.begin(), assigned.end(),
                                      [&](int other) { return target.origins[static_cast<size_t>(other)] == origin; });
        if (!seen)
            assigned.push_back(i);
    }
    return assigned;
}

void PostgreSQLRowSetCursor::SaveRow()
{
    if (!handle_)
        throw DatabaseException(QStringLiteral("The row set is closed."));
    if (!editing_)
        throw DatabaseException(QStringLiteral("The row cannot be saved: EditRow was not called."));
    const SaveTarget& target = Target();
    const std::vector<int> assigned = AssignedColumns(target);
    if (assigned.empty()) {
        editing_ = false;
        return;
    }
    QStringList sets;
    QStringList returning;
    QStringList keys;
    PostgreSQLValues::Parameters values;
    // With columns id, name, price and the last two assigned, assigned is {2, 1} and the statement
    // reads SET price = $1, name = $2 WHERE id = $3 RETURNING price, name.
    for (int i : assigned) {
        const QString& name = target.origins[static_cast<size_t>(i)];
        values.Add(columns_[static_cast<size_t>(i)].Value());
        sets << QStringLiteral("%1 = $%2").arg(name).arg(values.Count());
        returning << name;
    }
    for (size_t k = 0; k < target.keyColumns.size(); ++k) {
        values.Add(editKey_[k]);
        keys << QStringLiteral("%1 = $%2")
                    .arg(target.origins[static_cast<size_t>(target.keyColumns[k])])
                    .arg(values.Count());
    }
    // RETURNING gives the values as stored (after the column's type), which become the row's.
    const PostgreSQLResultPtr updated =
        handle_->Run(QStringLiteral("UPDATE %1 SET %2 WHERE %3 RETURNING %4")
                         .arg(target.table, sets.join(QStringLiteral(", ")), keys.join(QStringLiteral(" AND ")),
                              returning.join(QStringLiteral(", "))),
                     values);
    // Another session may have deleted the row or changed its key; editing_ and the assigned
    // values stay as they were.
    if (PQntuples(updated.get()) == 0)
        throw DatabaseException(QStringLiteral("The row to save was not found in table %1.").arg(target.table));
    for (size_t returned = 0; returned < assigned.size(); ++returned) {
        const QString& origin = target.origins[static_cast<size_t>(assigned[returned])];
        const QVariant stored = PostgreSQLValues::ValueOf(updated.get(), 0, static_cast<int>(returned));
        // Each result column of the same table column takes the stored value, and the 0 makes
        // Column load it again.
        for (int i = 0; i < ColumnCount(); ++i) {
            if (target.origins[static_cast<size_t>(i)] == origin) {
                rows_.SetSaved(position_, i, stored);
                loadedFor_[static_cast<size_t>(i)] = 0;
            }
        }
    }
    for (DatabaseColumn& column : columns_)
        column.ClearChanged();
    editing_ = false;
    editKey_.clear();
}

void PostgreSQLRowSetCursor::Close() noexcept
{
    // Without rows AfterLastRow is true; columns_ stays, so names and types can still be asked
    // for.
    rows_.Clear();
    position_ = 0;
    LeftRow();
    handle_.reset();
}
