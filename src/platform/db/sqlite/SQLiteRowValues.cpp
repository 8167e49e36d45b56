/*
 * Reads a row's columns as QVariants from either a live SQLite statement or a store of copied
 * rows. The constructor fixes the source, and RawValue picks its branch by whether store_ is set.
 * Value goes through RawValue, so both sources give the same variant for the same stored value.
 */
#include "platform/db/sqlite/SQLiteRowValues.h"

#include "platform/db/sqlite/RowStore.h"
#include "platform/db/sqlite/SQLiteHandle.h"

#include <sqlite3.h>

// Only the fields that fit storageClass are filled. The bytes are borrowed from the statement or
// store, so a Raw must be used up before either moves on.
struct SQLiteRowValues::Raw
{
    int storageClass = SQLITE_NULL;
    qint64 integer = 0;
    double real = 0;
    const char* bytes = nullptr;
    int size = 0;
};

SQLiteRowValues::SQLiteRowValues(sqlite3_stmt* statement)
    : statement_(statement), columnCount_(sqlite3_column_count(statement))
{
}

// The store is kept by address and must outlive this object.
SQLiteRowValues::SQLiteRowValues(const RowStore& store, int row)
    : store_(&store), row_(row), columnCount_(store.ColumnCount())
{
}

// Each value is read by its storage class only, never converted in place,
// so that reading one value twice, or as text and then as a value, agrees.
SQLiteRowValues::Raw SQLiteRowValues::RawValue(int column) const
{
    CheckColumn(column);
    Raw raw;
    if (store_) {
        const RowStore::Cell& cell = store_->At(row_, column);
        raw.storageClass = cell.storageClass;
        if (cell.storageClass == SQLITE_INTEGER)
            raw.integer = cell.integer;
        else if (cell.storageClass == SQLITE_FLOAT)
            raw.real = cell.real;
        else if (cell.storageClass == SQLITE_TEXT || cell.storageClass == SQLITE_BLOB)
            raw = {cell.storageClass, 0, 0, store_->Bytes(cell), cell.size};
        return raw;
    }
    raw.storageClass = sqlite3_column_type(statement_, column);
    switch (raw.storageClass) {
    case SQLITE_INTEGER: raw.integer = sqlite3_column_int64(statement_, column); break;
    case SQLITE_FLOAT: raw.real = sqlite3_column_double(statement_, column); break;
    case SQLITE_TEXT:
    case SQLITE_BLOB:
        // The pointer is fetched before the size, because SQLite may convert a value while handing
        // it out, which would change its byte count.
        raw.bytes = static_cast<const char*>(SQLiteSupport::ValueBytes(statement_, column, raw.storageClass));
        raw.size = sqlite3_column_bytes(statement_, column);
        break;
    default: raw.storageClass = SQLITE_NULL;
    }
    return raw;
}

QVariant SQLiteRowValues::Value(int column) const
{
    const Raw raw = RawValue(column);
    switch (raw.storageClass) {
    case SQLITE_INTEGER: return QVariant(static_cast<qlonglong>(raw.integer));
    case SQLITE_FLOAT: return QVariant(raw.real);
    case SQLITE_TEXT:
        // Bytes that are not valid UTF-8 become U+FFFD; nothing fails.
        return QVariant(QString::fromUtf8(raw.bytes, raw.size));
    case SQLITE_BLOB: return QVariant(QByteArray(raw.bytes, raw.size));
    // An SQL NULL becomes an invalid variant, distinct from 0 or an empty text.
    default: return {};
    }
}
