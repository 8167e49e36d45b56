/*
 * Turns the rows of a stepped SQLite statement into column values and writes edited values back
 * with an UPDATE. Single values are read through CurrentStore and CurrentStoreRow, which hide
 * whether the row lies in a streaming buffer or in the cache; once cached_ is set, the cursor
 * stays on the cache until Close. generation_ stands for the current row: raising it makes the
 * loaded column values stale, so a move need not touch the columns. A move to another row also
 * drops an edit, so EditRow, the assignments and SaveRow must happen on the same row.
 */
#include "platform/db/sqlite/SQLiteRowSetCursor.h"

#include "platform/db/ColumnIndexCheck.h"
#include "platform/db/DatabaseException.h"
#include "platform/db/FieldType.h"
#include "platform/db/sqlite/SQLiteFailure.h"
#include "platform/db/sqlite/SQLiteRowValues.h"

#include <QStringList>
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

bool IsRowidName(const QString& name)
{
    return name.compare(QLatin1String("rowid"), Qt::CaseInsensitive) == 0
           || name.compare(QLatin1String("oid"), Qt::CaseInsensitive) == 0
           || name.compare(QLatin1String("_rowid_"), Qt::CaseInsensitive) == 0;
}

} // namespace

// Where SaveRow writes, worked out once by Target and kept in target_. origins runs parallel to
// columns_, and keyColumns holds indexes into both.
struct SQLiteRowSetCursor::SaveTarget
{
    QString qualifiedTable; // "schema"."table", quoted
    QString table;
    std::vector<QString> origins; // per result column: its column in the table, empty when none
    std::vector<int> keyColumns;  // result columns that identify the row
};

SQLiteRowSetCursor::SQLiteRowSetCursor(SQLiteHandlePtr handle, SQLiteStatementPtr statement)
    : handle_(std::move(handle)), statement_(std::move(statement))
{
    sqlite3_stmt* s = statement_.get();
    const int count = s ? sqlite3_column_count(s) : 0;
    columns_.reserve(static_cast<size_t>(count));
    declaredTypes_.reserve(static_cast<size_t>(count));
    // generation_ starts at 1, so 0 marks a column as not loaded; SaveRow uses the same 0 to force
    // a reload.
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
    afterLast_ = !Step(currentAndNext_[current_]);
    if (!afterLast_)
        FetchAhead();
}

SQLiteRowSetCursor::~SQLiteRowSetCursor() = default;

sqlite3* SQLiteRowSetCursor::Handle() const
{
    if (closed_)
        throw DatabaseException(QStringLiteral("The row set is closed."));
    return handle_->Get();
}

// Appends the next row to `into` and returns true, or returns false at the end. Not to be called
// with exhausted_ set: the statement has been reset by then, and stepping it would run the query
// again from its first row. Callers test the flag first, apart from the constructor and
// ReadAllAgain, which start a run.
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
    if (rc == SQLITE_DONE) {
        SQLiteSupport::Reset(s);
        return false;
    }
    // Built before the reset, so that it carries the message the connection holds for the step
    // itself.
    const DatabaseException error = SQLiteSupport::Failure(QString::fromUtf8(sqlite3_errmsg(db)), rc);
    // The reset only repeats the step's failure.
    sqlite3_reset(s);
    throw error;
}

void SQLiteRowSetCursor::FetchAhead()
{
    // current_ is 0 or 1, so ^ 1 picks the other buffer. aheadValid_ is lowered before the step,
    // so a step that throws leaves no row marked as ready.
    RowStore& ahead = currentAndNext_[current_ ^ 1];
    ahead.Clear();
    aheadValid_ = false;
    if (!exhausted_)
        aheadValid_ = Step(ahead);
}

// Switches from the buffers to the cache without moving. Rows are appended in result order:
// current, next, then what the statement still gives. On row 2 of five, counting from 0, the cache
// gets rows 2, 3 and 4 and cacheBase_ becomes 2. generation_ stays as it is, so loaded values and
// an edit in progress outlive the switch.
void SQLiteRowSetCursor::CacheRest()
{
    if (cached_ || closed_)
        return;
    cache_.Clear();
    // After the last row the current buffer can still hold the row just passed, which must not be
    // counted again.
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

// Runs the query again with the bindings it still has, as a reset keeps them, and fills the cache
// from row 0. The data may have changed since the first run, so the row count can differ; callers
// go on to MovedTo, which clamps the position.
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

// For the cached state only, as the total comes from the cache. A position equal to the total is
// kept and means after the last row: with five rows, 4 is the last row and 5 is past it.
void SQLiteRowSetCursor::MovedTo(int position)
{
    const int total = cacheBase_ + cache_.RowCount();
    position_ = std::clamp(position, 0, total);
    afterLast_ = position_ >= total;
    ++generation_;
    editing_ = false;
    editKey_.clear();
}

const RowStore& SQLiteRowSetCursor::CurrentStore() const
{
    return cached_ ? cache_ : currentAndNext_[current_];
}

int SQLiteRowSetCursor::CurrentStoreRow() const
{
    return cached_ ? position_ - cacheBase_ : 0;
}

QVariant SQLiteRowSetCursor::StoredValue(int column) const
{
    return CurrentStore().Value(CurrentStoreRow(), column);
}

QString SQLiteRowSetCursor::ColumnName(int index) const
{
    CheckColumnIndex(index, ColumnCount());
    return columns_[static_cast<size_t>(index)].Name();
}

int SQLiteRowSetCursor::ColumnIndex(const QString& name) const
{
    // The kept copy shares the caller's string data, so the same data pointer and size mean the
    // same text and no characters need comparing.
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
    // A name that isn't found is kept as well, with -1, so asking again skips the scan of the
    // columns.
    if (lookups_.size() < MaximumLookups)
        lookups_.push_back({name, index});
    return index;
}

int SQLiteRowSetCursor::ColumnType(int index)
{
    CheckColumnIndex(index, ColumnCount());
    const int declared = declaredTypes_[static_cast<size_t>(index)];
    // A column without a declared type takes its type from the current row's value, so the answer
    // can change from row to row; without a current row it stays Unknown.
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
    // The value is made on first use and kept until generation_ moves on or SaveRow sets the mark
    // to 0. Loading it again before that would overwrite a value assigned but not yet saved.
    if (loadedFor_[i] != generation_) {
        const RowStore& store = CurrentStore();
        const int row = CurrentStoreRow();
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
    editing_ = false;
    editKey_.clear();
    if (!aheadValid_) {
        afterLast_ = true;
        return;
    }
    // The buffer filled ahead becomes the current one without a copy, and the one just left is
    // free for the next row.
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
    // After the last row of five, position_ is 5 and the target 4, so this steps back onto the
    // last row.
    const int target = position_ - 1;
    CacheRest();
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
    // True when the cache is empty because the cursor had already passed the last row: after a
    // walk past five rows, cacheBase_ and total are both 5, row 4 isn't held, and the query runs
    // again.
    if (total > 0 && total - 1 < cacheBase_) {
        ReadAllAgain();
        total = cache_.RowCount();
    }
    // Returning early keeps an edit in progress, which MovedTo would drop.
    if (!afterLast_ && position_ == total - 1)
        return;
    MovedTo(total > 0 ? total - 1 : 0);
}

void SQLiteRowSetCursor::ReadRemainingRows(const std::function<bool(const RowValues&)>& read)
{
    if (closed_ || afterLast_)
        return;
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

// Hands over up to count rows and leaves the cursor on the row after them. If reading throws, the
// remaining rows are given up and the cursor ends after the last row.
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
    if (end == position_ + 1 || !aheadValid_) {
        MoveToNextRow();
        return;
    }
    read(SQLiteRowValues(currentAndNext_[current_ ^ 1], 0));
    // Both buffered rows are handed out. With position_ 3 and a count of 4, end is 7: rows 3 and 4
    // came from the buffers, 5 and 6 come straight from the statement, and row 7 is then stepped
    // into the buffer as the current row.
    position_ += 2;
    sqlite3* db = Handle();
    sqlite3_stmt* s = statement_.get();
    // Stays SQLITE_ROW when the loop doesn't step at all, so that neither branch below takes it
    // for an end or a failure.
    int rc = SQLITE_ROW;
    while (position_ < end && !exhausted_ && (rc = sqlite3_step(s)) == SQLITE_ROW) {
        read(SQLiteRowValues(s));
        ++position_;
    }
    if (rc == SQLITE_DONE) {
        exhausted_ = true;
        SQLiteSupport::Reset(s);
    } else if (rc != SQLITE_ROW) {
        SQLiteSupport::ThrowError(db, rc);
    }
    ++generation_;
    editing_ = false;
    editKey_.clear();
    // Step appends, and the current row is read as row 0 of its buffer, so the rows handed out
    // must go first.
    for (RowStore& store : currentAndNext_)
        store.Clear();
    aheadValid_ = false;
    // exhausted_ is tested first, since a step after the reset would start the query over.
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
    // Starts as SQLITE_DONE so that a statement that ended earlier, while fetching ahead, is not
    // taken for a failure.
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
    // Worked out first, as exhausted_ is changed below. A statement that already met its end has
    // been reset.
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
    editing_ = false;
    editKey_.clear();
    if (stepping)
        SQLiteSupport::Reset(statement_.get());
}

// Finds out, from the statement's column metadata, which table the rows belong to and which result
// columns identify a row in it. Throws for columns from two tables, for no table, or when the key
// is not selected. target_ is set only at the end, so a failed attempt leaves nothing half done.
const SQLiteRowSetCursor::SaveTarget& SQLiteRowSetCursor::Target()
{
    if (target_)
        return *target_;
    sqlite3* db = Handle();
    sqlite3_stmt* s = statement_.get();
    auto target = std::make_unique<SaveTarget>();
    QString schema;
    for (int i = 0; s && i < ColumnCount(); ++i) {
        // SQLite gives no table name for a computed column such as count(*); its origin stays
        // empty, so it can be read but not saved.
        const char* table = sqlite3_column_table_name(s, i);
        if (!table) {
            target->origins.emplace_back();
            continue;
        }
        const QString columnSchema = NameText(sqlite3_column_database_name(s, i));
        const QString columnTable = QString::fromUtf8(table);
        if (target->table.isEmpty()) {
            target->table = columnTable;
            schema = columnSchema;
        } else if (columnTable.compare(target->table, Qt::CaseInsensitive) != 0
                   || columnSchema.compare(schema, Qt::CaseInsensitive) != 0) {
            throw DatabaseException(
                QStringLiteral("The row cannot be saved: its columns come from more than one table."));
        }
        target->origins.push_back(NameText(sqlite3_column_origin_name(s, i)));
    }
    if (target->table.isEmpty())
        throw DatabaseException(QStringLiteral("The row cannot be saved: it does not come from a table."));
    target->qualifiedTable =
        SQLiteSupport::QuoteIdentifier(schema) + QLatin1Char('.') + SQLiteSupport::QuoteIdentifier(target->table);

    QStringList primaryKey;
    {
        // pk is 0 for a column outside the primary key, else its place in the key counted from 1.
        SQLiteStatementPtr pk =
            SQLiteSupport::Prepare(db, "SELECT name FROM pragma_table_info(?1, ?2) WHERE pk > 0 ORDER BY pk");
        SQLiteSupport::BindValue(db, pk.get(), 1, target->table);
        SQLiteSupport::BindValue(db, pk.get(), 2, schema);
        int rc = SQLITE_ROW;
        while ((rc = sqlite3_step(pk.get())) == SQLITE_ROW)
            primaryKey << QString::fromUtf8(
                static_cast<const char*>(SQLiteSupport::ValueBytes(pk.get(), 0, SQLITE_TEXT)));
        if (rc != SQLITE_DONE)
            SQLiteSupport::ThrowError(db, rc);
    }

    // A rowid table is keyed by its row identifier: "rowid" itself, or the
    // INTEGER PRIMARY KEY column that is its alias.
    const QByteArray schemaBytes = schema.toUtf8();
    const QByteArray tableBytes = target->table.toUtf8();
    const char* declared = nullptr;
    // The lookup of "rowid" succeeds for a table with a row identifier and fails for a WITHOUT
    // ROWID table that has no column of that name.
    const bool rowidTable = sqlite3_table_column_metadata(db, schemaBytes.constData(), tableBytes.constData(), "rowid",
                                                          nullptr, nullptr, nullptr, nullptr, nullptr)
                            == SQLITE_OK;
    bool alias = false;
    // Only a single key column declared exactly INTEGER can stand for the row identifier; with
    // INT, for instance, alias stays false and the column is found through the primary key below.
    if (rowidTable && primaryKey.size() == 1
        && sqlite3_table_column_metadata(db, schemaBytes.constData(), tableBytes.constData(),
                                         primaryKey.front().toUtf8().constData(), &declared, nullptr, nullptr, nullptr,
                                         nullptr)
               == SQLITE_OK)
        alias = declared && QString::fromUtf8(declared).compare(QLatin1String("INTEGER"), Qt::CaseInsensitive) == 0;

    if (rowidTable) {
        for (int i = 0; i < ColumnCount(); ++i) {
            const QString& origin = target->origins[static_cast<size_t>(i)];
            if (!origin.isEmpty()
                && (IsRowidName(origin) || (alias && origin.compare(primaryKey.front(), Qt::CaseInsensitive) == 0))) {
                target->keyColumns.push_back(i);
                break;
            }
        }
    }
    // Without a selected row identifier the whole primary key is needed. For a key of a and b, a
    // select with a alone finds one of two columns, and the list is cleared because part of a key
    // could match several rows.
    if (target->keyColumns.empty() && !primaryKey.isEmpty()) {
        for (const QString& keyName : primaryKey) {
            for (int i = 0; i < ColumnCount(); ++i) {
                if (target->origins[static_cast<size_t>(i)].compare(keyName, Qt::CaseInsensitive) == 0) {
                    target->keyColumns.push_back(i);
                    break;
                }
            }
        }
        if (target->keyColumns.size() != static_cast<size_t>(primaryKey.size()))
            target->keyColumns.clear();
    }
    if (target->keyColumns.empty())
        throw DatabaseException(
            QStringLiteral("The row cannot be saved: the select does not include the primary key of table %1.")
                .arg(target->table));
    target_ = std::move(target);
    return *target_;
}

void SQLiteRowSetCursor::EditRow()
{
    if (closed_)
        throw DatabaseException(QStringLiteral("The row set is closed."));
    if (afterLast_)
        throw DatabaseException(QStringLiteral("There is no current row to edit."));
    // Called here already, so that a row that cannot be saved is refused before it is edited.
    const SaveTarget& target = Target();
    // The row is found again by its key as read, even when the key itself is edited.
    editKey_.clear();
    // Read from the stored row, not from columns_, where a new value may have been assigned.
    for (int key : target.keyColumns)
        editKey_.push_back(StoredValue(key));
    for (DatabaseColumn& column : columns_)
        column.ClearChanged();
    editing_ = true;
}

void SQLiteRowSetCursor::SaveRow()
{
    if (closed_)
        throw DatabaseException(QStringLiteral("The row set is closed."));
    if (!editing_)
        throw DatabaseException(QStringLiteral("The row cannot be saved: EditRow was not called."));
    sqlite3* db = Handle();
    const SaveTarget& target = Target();

    // The values assigned since EditRow, one per table column (the last assignment wins).
    std::vector<int> assigned;
    for (int i = ColumnCount() - 1; i >= 0; --i) {
        const auto index = static_cast<size_t>(i);
        // A column loaded for an earlier row can still hold that row's value, so only those of
        // this generation count.
        if (loadedFor_[index] != generation_ || !columns_[index].Changed())
            continue;
        const QString& origin = target.origins[index];
        if (origin.isEmpty())
            throw DatabaseException(QStringLiteral("The column %1 cannot be saved: it is not a column of table %2.")
                                        .arg(columns_[index].Name(), target.table));
        // The walk runs from the last result column to the first, so of two changed columns with
        // the same origin the one further right is written.
        const bool seen = std::any_of(assigned.begin(), assigned.end(), [&](int other) {
            return target.origins[static_cast<size_t>(other)].compare(origin, Qt::CaseInsensitive) == 0;
        });
        if (!seen)
            assigned.push_back(i);
    }
    if (assigned.empty()) {
        editing_ = false;
        return;
    }

    QStringList sets;
    QStringList returning;
    for (int i : assigned) {
        const QString name = SQLiteSupport::QuoteIdentifier(target.origins[static_cast<size_t>(i)]);
        sets << name + QStringLiteral(" = ?");
        returning << name;
    }
    QStringList keys;
    for (int key : target.keyColumns)
        keys << SQLiteSupport::QuoteIdentifier(target.origins[static_cast<size_t>(key)]) + QStringLiteral(" = ?");
    // RETURNING gives the values as stored (after the column's affinity), which become the row's.
    const QString sql = QStringLiteral("UPDATE %1 SET %2 WHERE %3 RETURNING %4")
                            .arg(target.qualifiedTable, sets.join(QStringLiteral(", ")),
                                 keys.join(QStringLiteral(" AND ")), returning.join(QStringLiteral(", ")));
    SQLiteStatementPtr update = SQLiteSupport::Prepare(db, sql.toUtf8());
    // Positions follow the SQL text. For a changed title and the key id it reads SET "title" = ?
    // WHERE "id" = ?, so the new title is parameter 1 and the key as read is 2.
    int position = 1;
    for (int i : assigned)
        SQLiteSupport::BindValue(db, update.get(), position++, columns_[static_cast<size_t>(i)].Value());
    for (const QVariant& key : editKey_)
        SQLiteSupport::BindValue(db, update.get(), position++, key);

    int rc = sqlite3_step(update.get());
    // RETURNING gives a row for an updated row, so ending without one means that no row matched
    // the key.
    if (rc == SQLITE_DONE)
        throw DatabaseException(QStringLiteral("The row to save was not found in table %1.").arg(target.table));
    if (rc != SQLITE_ROW)
        SQLiteSupport::ThrowError(db, rc);

    // The raw row is brought up to date too, so that values made from it later, and the key the
    // next EditRow takes, are the saved ones.
    RowStore& store = cached_ ? cache_ : currentAndNext_[current_];
    const int row = CurrentStoreRow();
    for (size_t returned = 0; returned < assigned.size(); ++returned) {
        const QString& origin = target.origins[static_cast<size_t>(assigned[returned])];
        for (int i = 0; i < ColumnCount(); ++i) {
            if (target.origins[static_cast<size_t>(i)].compare(origin, Qt::CaseInsensitive) == 0) {
                store.SetFromStatement(row, i, update.get(), static_cast<int>(returned));
                loadedFor_[static_cast<size_t>(i)] = 0;
            }
        }
    }
    // The first step stops at the returned row; stepping on to SQLITE_DONE completes the UPDATE.
    while ((rc = sqlite3_step(update.get())) == SQLITE_ROW) {
    }
    if (rc != SQLITE_DONE)
        SQLiteSupport::ThrowError(db, rc);

    for (DatabaseColumn& column : columns_)
        column.ClearChanged();
    editing_ = false;
    editKey_.clear();
}

// Leaves the state of an empty row set after its last row. columns_ stays, so names and declared
// types can still be asked for. The statement goes before handle_, since a connection must outlive
// its statements.
void SQLiteRowSetCursor::Close() noexcept
{
    closed_ = true;
    statement_.reset();
    for (RowStore& store : currentAndNext_)
        store.Reset(ColumnCount());
    cache_.Reset(ColumnCount());
    cached_ = false;
    aheadValid_ = false;
    exhausted_ = true;
    afterLast_ = true;
    position_ = 0;
    editing_ = false;
    editKey_.clear();
    handle_.reset();
}
