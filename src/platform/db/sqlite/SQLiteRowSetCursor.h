#pragma once

#include "platform/db/RowSetCursor.h"
#include "platform/db/sqlite/RowStore.h"
#include "platform/db/sqlite/SQLiteHandle.h"

#include <QString>
#include <functional>
#include <memory>
#include <vector>

// Internal to platform/db/sqlite: the RowSetCursor over one SQLite statement.
//
// Design. The statement is stepped one row ahead of the current row: the
// current row and the next one are copied (raw, see RowStore) into two small
// buffers that are reused for every row, so a forward walk holds two rows
// whatever the size of the result, and the statement is reset as soon as it
// reports its end, which releases SQLite's read lock at once for the usual
// one-row select. The row set's columns are one DatabaseColumn per result
// column, made once, names shared by every row; a column's value is made
// from the raw bytes only when it is asked for (and then kept for that row).
//
// RowCount and MoveToLastRow read the remaining rows into a cache (the rows
// already passed are gone); MoveToFirstRow and MoveToPreviousRow to a row
// before the cache run the statement again from the start and cache it all.
// The position stays the same row number.
class SQLiteRowSetCursor final : public RowSetCursor
{
public:
    // Takes a statement with its values bound and reads the first row.
    SQLiteRowSetCursor(SQLiteHandlePtr handle, SQLiteStatementPtr statement);
    ~SQLiteRowSetCursor() override;
    SQLiteRowSetCursor(const SQLiteRowSetCursor&) = delete;
    SQLiteRowSetCursor& operator=(const SQLiteRowSetCursor&) = delete;

    int ColumnCount() const override { return static_cast<int>(columns_.size()); }
    QString ColumnName(int index) const override;
    int ColumnIndex(const QString& name) const override;
    int ColumnType(int index) override;
    DatabaseColumn& Column(int index) override;
    DatabaseRow CurrentRow() override;

    int RowCount() override;
    bool AfterLastRow() const override { return afterLast_; }
    void MoveToFirstRow() override;
    void MoveToPreviousRow() override;
    void MoveToNextRow() override;
    void MoveToLastRow() override;
    // See RowSet::ReadRemainingRows; `read` answers false to stop.
    void ReadRemainingRows(const std::function<bool(const RowValues&)>& read) override;
    void ReadNextRows(int count, const std::function<void(const RowValues&)>& read) override;

    void Close() noexcept override;

private:
    sqlite3* Handle() const;
    bool Step(RowStore& into);
    void FetchAhead();
    void CacheRest();
    void ReadAllAgain();
    void MovedTo(int position);
    void ReadEachRemainingRow(const std::function<bool(const RowValues&)>& read);
    void ReadNextRowsStraight(int end, const std::function<void(const RowValues&)>& read);
    void EndAfterLastRow();
    const RowStore& CurrentStore() const;
    int CurrentStoreRow() const;

    SQLiteHandlePtr handle_;
    SQLiteStatementPtr statement_;
    bool closed_ = false;

    std::vector<DatabaseColumn> columns_;
    std::vector<int> declaredTypes_; // field-type code from the declared type, 0 when none
    std::vector<quint64> loadedFor_; // the row generation each column's value was made for
    quint64 generation_ = 1;
    // Every spelling asked for so far with the column it found (-1: none).
    // Callers ask with the same few names row after row, mostly the very same
    // QString objects, so a short list compared by data pointer and then by
    // content beats hashing (QString's hash is SipHash here: far slower).
    struct Lookup
    {
        QString name;
        int index;
    };
    mutable std::vector<Lookup> lookups_;

    // Streaming: the current row and the one after it.
    RowStore currentAndNext_[2];
    int current_ = 0;
    bool aheadValid_ = false;
    bool exhausted_ = false;
    // Cached: rows from cacheBase_ to the end of the result.
    bool cached_ = false;
    RowStore cache_;
    int cacheBase_ = 0;

    int position_ = 0; // row number of the current row; the row count when after the last row
    bool afterLast_ = true;
};
