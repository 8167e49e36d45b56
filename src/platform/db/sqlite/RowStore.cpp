/*
 * Copies SQLite rows into memory that outlasts the statement's next step. Reset fixes the number
 * of columns before rows are appended, either from a statement or from another store. A text or
 * blob cell then holds an offset into the shared byte buffer, and Value turns a single cell into a
 * QVariant on demand.
 */
#include "platform/db/sqlite/RowStore.h"

#include "platform/db/sqlite/SQLiteHandle.h"
#include "platform/db/sqlite/SQLiteRowValues.h"

#include <sqlite3.h>

void RowStore::Reset(int columnCount)
{
    columns_ = columnCount;
    rows_ = 0;
    cells_.clear();
    bytes_.clear();
}

void RowStore::Clear()
{
    rows_ = 0;
    cells_.clear();
    bytes_.clear();
}

void RowStore::StoreValue(Cell& cell, sqlite3_stmt* statement, int column)
{
    cell.storageClass = sqlite3_column_type(statement, column);
    cell.size = 0;
    switch (cell.storageClass) {
    case SQLITE_INTEGER: cell.integer = sqlite3_column_int64(statement, column); break;
    case SQLITE_FLOAT: cell.real = sqlite3_column_double(statement, column); break;
    case SQLITE_TEXT:
    case SQLITE_BLOB: {
        const void* data = SQLiteSupport::ValueBytes(statement, column, cell.storageClass);
        // The size is asked for after ValueBytes: fetching the value may convert it, and the size
        // is that of the converted form.
        const int size = sqlite3_column_bytes(statement, column);
        cell.offset = static_cast<qint64>(bytes_.size());
        if (data && size > 0) {
            const auto* begin = static_cast<const char*>(data);
            bytes_.insert(bytes_.end(), begin, begin + size);
            cell.size = size;
        }
        break;
    }
    default: cell.storageClass = SQLITE_NULL; cell.integer = 0;
    }
}

void RowStore::AppendFromStatement(sqlite3_stmt* statement)
{
    const size_t first = cells_.size();
    cells_.resize(first + static_cast<size_t>(columns_));
    for (int column = 0; column < columns_; ++column)
        StoreValue(cells_[first + static_cast<size_t>(column)], statement, column);
    ++rows_;
}

void RowStore::AppendRow(const RowStore& other, int row)
{
    for (int column = 0; column < columns_; ++column) {
        Cell cell = other.At(row, column);
        if (cell.storageClass == SQLITE_TEXT || cell.storageClass == SQLITE_BLOB) {
            const char* begin = other.Bytes(cell);
            // The copied cell still holds an offset into the other store's buffer, so it is set
            // anew: bytes that start at 10 there may start at 200 here.
            cell.offset = static_cast<qint64>(bytes_.size());
            bytes_.insert(bytes_.end(), begin, begin + cell.size);
        }
        cells_.push_back(cell);
    }
    ++rows_;
}

QVariant RowStore::Value(int row, int column) const
{
    return SQLiteRowValues(*this, row).Value(column);
}
