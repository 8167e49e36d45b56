/*
 * Turns a forward-stepping SQLite statement into a row set that can also count its rows and move
 * backwards. Plain forward reading keeps two one-row buffers, the current row and the one after
 * it. Counting or moving back first gathers the current and all later rows in cache_, whose first
 * row has position cacheBase_; rows before that are reached by running the statement again.
 * Columns are decoded on demand: generation_ rises with each move, and a column whose loadedFor_
 * differs is loaded again. After Close the row set behaves as an empty one, except that reading a
 * value throws.
 */
#include "platform/db/sqlite/SQLiteRowSetCursor.h"

#include "platform/db/ColumnIndexCheck.h"
#include "platform/db/DatabaseException.h"
#include "platform/db/FieldType.h"
#include "platform/db/sqlite/SQLiteFailure.h"
#include "platform/db/sqlite/SQLiteRowValues.h"

#include <algorithm>
#include <sqlite3.h>

namespace {

// The code of a value whose column declares no type we know: by the value's storage class.
int StorageClassType(int storageClass)
{
    switch (storageClass) {
    case SQLITE_INTEGER: return FieldType::Int64;
    case SQLITE_FLOAT: return FieldType::Double;
    case SQLITE_TEXT: return FieldType::Text;
    case SQLITE_BLOB: return FieldType::Blob;
    default: return FieldType::Unknown;
    }
}

// SQLite's names, which are nullptr where it has none.
QString NameText(const char* text)
{
    return text ? QString::fromUtf8(text) : QString();
}

} // namespace

SQLiteRowSetCursor::SQLiteRowSetCursor(SQLiteHandlePtr handle, SQLiteStatementPtr statement)
    : handle_(std::move(handle)), statement_(std::move(statement))
{
    sqlite3_stmt* s = statement_.get();
    const int count = s ? sqlite3_column_count(s) : 0;
    columns_.reserve(static_cast<size_t>(count));
    declaredTypes_.reserve(static_cast<size_t>(count));
    loadedFor_.assign(static_cast<size_t>(count), 0);
    for (int i = 0; i < count; ++i) {
        const QString name = NameText(sqlite3_column_name(s, i));
        const char* declared = sqlite3_column_decltype(s, i);
        const int type = declared ? FieldType::FromDeclaredType(QString::fromUtf8(declared)) : FieldType::Unknown;
        columns_.emplace_back(name, type, QVariant());
        declaredTypes_.push_back(type);
    }
    for (RowStore& store : currentAndNext_)
        store.Reset(count);
    cache_.Reset(count);

    position_ = 0;
    if (!s) {
        exhausted_ = true;
        afterLast_ = true;
        return;
    }
    // Two rows are read ahead of the first request, so a failing query throws from the
    // constructor. With a one-row result the second step already meets the end and resets the
    // statement, before the caller has looked at the row.
    afterLast_ = !Step(currentAndNext_[current_]);
    if (!afterLast_)
        FetchAhead();
}

SQLiteRowSetCursor::~SQLiteRowSetCursor() = default;

sqlite3* SQLiteRowSetCursor::Handle() const
{
    // Checked first because Close gives up handle_, which must not be dereferenced afterwards.
    if (closed_)
        throw DatabaseException(QStringLiteral("The row set is closed."));
    return handle_->Get();
}

bool SQLiteRowSetCursor::Step(RowStore& into)
{
    sqlite3* db = Handle();
    sqlite3_stmt* s = statement_.get();
    const int rc = sqlite3_step(s);
    if (rc == SQLITE_ROW) {
        into.AppendFromStatement(s);
        return true;
    }
    // The end (or a failure): reset at once so that the read lock goes.
    exhausted_ = true;
    // exhausted_ is already set here, even if the reset throws. Callers test it before stepping
    // on, since another sqlite3_step would start the query over from its first row.
    if (rc == SQLITE_DONE) {
        SQLiteSupport::Reset(s);
        return false;
    }
    const DatabaseException error = SQLiteSupport::Failure(SQLiteSupport::ConnectionMessage(db), rc);
    // The reset only repeats the step's failure.
    sqlite3_reset(s);
    throw error;
}

void SQLiteRowSetCursor::FetchAhead()
{
    RowStore& ahead = currentAndNext_[current_ ^ 1];
    ahead.Clear();
    // Cleared before the step, so that a step that throws leaves no row marked as fetched.
    aheadValid_ = false;
    if (!exhausted_)
        aheadValid_ = Step(ahead);
}

// Gathers the rows in result order: current, fetched ahead, then those still to be stepped. With
// the current row at position 4 of 10, cache_ gets rows 4 to 9, cacheBase_ becomes 4 and the total
// is 4 + 6 = 10. The current row stays the same, so generation_ does not change and loaded columns
// remain valid.
void SQLiteRowSetCursor::CacheRest()
{
    if (cached_ || closed_)
        return;
    cache_.Clear();
    if (!afterLast_)
        cache_.AppendRow(currentAndNext_[current_], 0);
    if (aheadValid_)
        cache_.AppendRow(currentAndNext_[current_ ^ 1], 0);
    while (!exhausted_ && Step(cache_)) {
    }
    cacheBase_ = position_;
    cached_ = true;
    aheadValid_ = false;
    for (RowStore& store : currentAndNext_)
        store.Reset(ColumnCount());
}

// Runs the statement from the start with the same bindings and caches the whole result, so that
// cacheBase_ is 0. Callers run CacheRest first, which sets cached_, and MovedTo afterwards. The
// rows come from a new run and can differ from those seen before if the data has changed.
void SQLiteRowSetCursor::ReadAllAgain()
{
    Handle();
    SQLiteSupport::Reset(statement_.get());
    exhausted_ = false;
    cache_.Clear();
    cacheBase_ = 0;
    while (Step(cache_)) {
    }
    ++generation_;
}

void SQLiteRowSetCursor::MovedTo(int position)
{
    // A position equal to total means after the last row: with 3 rows, both 3 and 7 end as 3. An
    // empty result gives position 0 and afterLast_ together. Positions below cacheBase_ are not
    // caught here, so callers read all again before asking for one.
    const int total = cacheBase_ + cache_.RowCount();
    position_ = std::clamp(position, 0, total);
    afterLast_ = position_ >= total;
    ++generation_;
}

const RowStore& SQLiteRowSetCursor::CurrentStore() const
{
    return cached_ ? cache_ : currentAndNext_[current_];
}

int SQLiteRowSetCursor::CurrentStoreRow() const
{
    // With cacheBase_ 4 and position_ 6 this is row 2 of the cache; a buffer holds a single row,
    // 0.
    return cached_ ? position_ - cacheBase_ : 0;
}

QString SQLiteRowSetCursor::ColumnName(int index) const
{
    CheckColumnIndex(index, ColumnCount());
    return columns_[static_cast<size_t>(index)].Name();
}

int SQLiteRowSetCursor::ColumnIndex(const QString& name) const
{
    // A caller passing the same string again is recognized by its buffer and length, without
    // comparing characters; equal text in another buffer is found by the second loop.
    for (const Lookup& lookup : lookups_) {
        if (lookup.name.constData() == name.constData() && lookup.name.size() == name.size())
            return lookup.index;
    }
    for (const Lookup& lookup : lookups_) {
        if (lookup.name == name)
            return lookup.index;
    }
    // Names compare without regard to case; the first column of that name wins.
    int index = -1;
    for (int i = 0; i < ColumnCount(); ++i) {
        if (columns_[static_cast<size_t>(i)].Name().compare(name, Qt::CaseInsensitive) == 0) {
            index = i;
            break;
        }
    }
    constexpr size_t MaximumLookups = 256; // a caller trying endless names must not grow the list
    // Names that match no column are remembered too, with -1. Once the list is full, further names
    // still work but are searched for each time.
    if (lookups_.size() < MaximumLookups)
        lookups_.push_back({name, index});
    return index;
}

int SQLiteRowSetCursor::ColumnType(int index)
{
    CheckColumnIndex(index, ColumnCount());
    const int declared = declaredTypes_[static_cast<size_t>(index)];
    // A column without a known declared type takes the type of its current value, which can differ
    // from row to row. Where there is no row to look at, the answer is Unknown rather than the
    // exception Column would throw.
    if (declared != FieldType::Unknown || afterLast_ || closed_)
        return declared;
    return Column(index).Type();
}

DatabaseColumn& SQLiteRowSetCursor::Column(int index)
{
    CheckColumnIndex(index, ColumnCount());
    if (closed_)
        throw DatabaseException(QStringLiteral("The row set is closed."));
    if (afterLast_)
        throw DatabaseException(QStringLiteral("There is no current row."));
    const auto i = static_cast<size_t>(index);
    DatabaseColumn& column = columns_[i];
    // Loads at most once per row. The reference returned is to the one object kept for this
    // column, so a load after a move overwrites it.
    if (loadedFor_[i] != generation_) {
        const RowStore& store = CurrentStore();
        const int row = CurrentStoreRow();
        // The declared type wins over the storage class. An expression such as COUNT(*) declares
        // none, so its integer value becomes Int64.
        Load(column, store.Value(row, index),
             declaredTypes_[i] != FieldType::Unknown ? declaredTypes_[i]
                                                     : StorageClassType(store.At(row, index).storageClass));
        loadedFor_[i] = generation_;
    }
    return column;
}

DatabaseRow SQLiteRowSetCursor::CurrentRow()
{
    std::vector<DatabaseColumn> columns;
    columns.reserve(columns_.size());
    for (int i = 0; i < ColumnCount(); ++i)
        columns.push_back(Column(i));
    return RowOf(std::move(columns));
}

int SQLiteRowSetCursor::RowCount()
{
    if (closed_)
        return 0;
    // Counting holds all the remaining rows in memory; the current row stays where it is.
    CacheRest();
    return cacheBase_ + cache_.RowCount();
}

void SQLiteRowSetCursor::MoveToNextRow()
{
    if (closed_ || afterLast_)
        return;
    if (cached_) {
        MovedTo(position_ + 1);
        return;
    }
    ++position_;
    ++generation_;
    // No row was fetched ahead, so the row just left was the last, and position_ now equals the
    // number of rows.
    if (!aheadValid_) {
        afterLast_ = true;
        return;
    }
    // The row fetched ahead becomes current without a copy, and the other buffer is filled anew.
    // If that fetch throws, the row set already stands on its new row.
    current_ ^= 1;
    FetchAhead();
}

void SQLiteRowSetCursor::MoveToFirstRow()
{
    if (closed_ || position_ == 0)
        return;
    CacheRest();
    if (cacheBase_ > 0)
        ReadAllAgain();
    MovedTo(0);
}

void SQLiteRowSetCursor::MoveToPreviousRow()
{
    // On the first row there is no row before it: the row set stays there.
    if (closed_ || position_ == 0)
        return;
    const int target = position_ - 1;
    CacheRest();
    // Moving back from row 5 while uncached sets cacheBase_ to 5, so row 4 needs a new run; later
    // moves back are served from the cache.
    if (target < cacheBase_)
        ReadAllAgain();
    MovedTo(target);
}

void SQLiteRowSetCursor::MoveToLastRow()
{
    if (closed_)
        return;
    CacheRest();
    int total = cacheBase_ + cache_.RowCount();
    // True when the cache is empty because the rows were already passed. After stepping over 3
    // rows, cacheBase_ and total are both 3, and row 2 is not held. The total is taken again
    // because the new run may return another number of rows.
    if (total > 0 && total - 1 < cacheBase_) {
        ReadAllAgain();
        total = cache_.RowCount();
    }
    if (!afterLast_ && position_ == total - 1)
        return;
    MovedTo(total > 0 ? total - 1 : 0);
}

void SQLiteRowSetCursor::ReadRemainingRows(const std::function<bool(const RowValues&)>& read)
{
    if (closed_ || afterLast_)
        return;
    // However the reading ends, by the last row, by read returning false or by an exception, the
    // row set finishes after its last row.
    try {
        ReadEachRemainingRow(read);
    } catch (...) {
        // The failure that stopped the reading is the one to report.
        try {
            EndAfterLastRow();
        } catch (const DatabaseException&) {
        }
        throw;
    }
    EndAfterLastRow();
}

void SQLiteRowSetCursor::ReadNextRows(int count, const std::function<void(const RowValues&)>& read)
{
    if (closed_ || afterLast_ || count <= 0)
        return;
    try {
        ReadNextRowsStraight(position_ + count, read);
    } catch (...) {
        // As ReadRemainingRows: the failure that stopped the reading is the one to report.
        try {
            EndAfterLastRow();
        } catch (const DatabaseException&) {
        }
        throw;
    }
}

// As ReadEachRemainingRow up to row `end`; the row after the last one
// handed is then stepped into the buffers, so that reading goes on there.
void SQLiteRowSetCursor::ReadNextRowsStraight(int end, const std::function<void(const RowValues&)>& read)
{
    if (cached_) {
        for (; position_ < end && position_ < cacheBase_ + cache_.RowCount(); ++position_)
            read(SQLiteRowValues(cache_, position_ - cacheBase_));
        MovedTo(position_);
        return;
    }
    read(SQLiteRowValues(currentAndNext_[current_], 0));
    // One row wanted, or none after this one: an ordinary move gives the right state.
    if (end == position_ + 1 || !aheadValid_) {
        MoveToNextRow();
        return;
    }
    read(SQLiteRowValues(currentAndNext_[current_ ^ 1], 0));
    position_ += 2;
    sqlite3* db = Handle();
    sqlite3_stmt* s = statement_.get();
    // Stays SQLITE_ROW when the loop does not run, so that neither branch below applies. From
    // position 0 with 5 rows wanted, rows 0 and 1 come from the buffers and 2 to 4 from the loop;
    // row 5 then becomes current and row 6 is fetched ahead.
    int rc = SQLITE_ROW;
    while (position_ < end && !exhausted_ && (rc = sqlite3_step(s)) == SQLITE_ROW) {
        read(SQLiteRowValues(s));
        ++position_;
    }
    if (rc == SQLITE_DONE) {
        exhausted_ = true;
        SQLiteSupport::Reset(s);
    } else if (rc != SQLITE_ROW) {
        // exhausted_ is still false, so EndAfterLastRow, called by ReadNextRows, resets the
        // statement.
        SQLiteSupport::ThrowError(db, rc);
    }
    ++generation_;
    for (RowStore& store : currentAndNext_)
        store.Clear();
    aheadValid_ = false;
    afterLast_ = exhausted_ || !Step(currentAndNext_[current_]);
    if (!afterLast_)
        FetchAhead();
}

// The rows held in the buffers are read from them; the rest straight from
// the statement as it steps, copied nowhere. Returns when `read` stops it.
void SQLiteRowSetCursor::ReadEachRemainingRow(const std::function<bool(const RowValues&)>& read)
{
    if (cached_) {
        for (; position_ < cacheBase_ + cache_.RowCount(); ++position_)
            if (!read(SQLiteRowValues(cache_, position_ - cacheBase_)))
                return;
        return;
    }
    if (!read(SQLiteRowValues(currentAndNext_[current_], 0)))
        return;
    ++position_;
    if (!aheadValid_)
        return;
    if (!read(SQLiteRowValues(currentAndNext_[current_ ^ 1], 0)))
        return;
    ++position_;
    sqlite3* db = Handle();
    sqlite3_stmt* s = statement_.get();
    // Starts as SQLITE_DONE so that an already exhausted statement, for which the loop does not
    // run, is no failure. At the end exhausted_ is left unset, which leaves the reset to
    // EndAfterLastRow.
    int rc = SQLITE_DONE;
    while (!exhausted_ && (rc = sqlite3_step(s)) == SQLITE_ROW) {
        if (!read(SQLiteRowValues(s)))
            return;
        ++position_;
    }
    if (rc != SQLITE_DONE)
        SQLiteSupport::ThrowError(db, rc);
}

// Rows not read are given up as at the end of the result, so the read lock
// goes at once. The row set is after its last row even when ending the
// statement fails.
void SQLiteRowSetCursor::EndAfterLastRow()
{
    // Worked out before exhausted_ changes below. The reset itself comes last because it can
    // throw, and the state must be complete by then.
    const bool stepping = !cached_ && !exhausted_ && statement_;
    if (cached_) {
        position_ = cacheBase_ + cache_.RowCount();
    } else {
        exhausted_ = true;
        aheadValid_ = false;
        for (RowStore& store : currentAndNext_)
            store.Clear();
    }
    afterLast_ = true;
    ++generation_;
    if (stepping)
        SQLiteSupport::Reset(statement_.get());
}

void SQLiteRowSetCursor::Close() noexcept
{
    closed_ = true;
    // The statement is finalized before handle_ is given up, as this may be the last share of the
    // connection. Column names stay available, and closing again does no harm.
    statement_.reset();
    for (RowStore& store : currentAndNext_)
        store.Reset(ColumnCount());
    cache_.Reset(ColumnCount());
    cached_ = false;
    aheadValid_ = false;
    exhausted_ = true;
    afterLast_ = true;
    position_ = 0;
    handle_.reset();
}
