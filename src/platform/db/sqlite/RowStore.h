#pragma once

#include <QVariant>
#include <QtGlobal>
#include <vector>

struct sqlite3_stmt;

// Internal to platform/db/sqlite: rows exactly as SQLite returned them, copied out
// of the statement before it steps on. One fixed-size cell per value and one
// byte arena for all text and blob bytes, so that reading a row costs no
// allocation once the buffers have grown; conversion into QVariant happens
// only for the values someone asks for.
class RowStore
{
public:
    struct Cell
    {
        union
        {
            qint64 integer;
            double real;
            qint64 offset; // TEXT and BLOB: where the bytes start in the arena
        };
        qint32 size;         // TEXT and BLOB: number of bytes
        qint32 storageClass; // SQLITE_INTEGER, SQLITE_FLOAT, SQLITE_TEXT, SQLITE_BLOB or SQLITE_NULL
    };

    void Reset(int columnCount);
    void Clear(); // drops the rows, keeps the memory
    int RowCount() const { return rows_; }
    int ColumnCount() const { return columns_; }

    void AppendFromStatement(sqlite3_stmt* statement);
    void AppendRow(const RowStore& other, int row);

    const Cell& At(int row, int column) const { return cells_[static_cast<size_t>(row) * columns_ + column]; }
    const char* Bytes(const Cell& cell) const { return bytes_.data() + cell.offset; }
    QVariant Value(int row, int column) const;

private:
    void StoreValue(Cell& cell, sqlite3_stmt* statement, int column);

    int columns_ = 0;
    int rows_ = 0;
    std::vector<Cell> cells_;
    std::vector<char> bytes_;
};
