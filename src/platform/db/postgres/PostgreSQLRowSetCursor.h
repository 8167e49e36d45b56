#pragma once

#include "platform/db/RowSetCursor.h"
#include "platform/db/postgres/PostgreSQLHandle.h"
#include "platform/db/postgres/PostgreSQLRows.h"

#include <memory>
#include <vector>

// Internal to platform/db/postgres: the RowSetCursor over one result, sent
// whole or fetched in parts (see PostgreSQLRows). The row set's columns are
// one DatabaseColumn per result column, made once; a column's value is made
// from the server's text only when it is asked for (and then kept for that
// row).
class PostgreSQLRowSetCursor final : public RowSetCursor
{
public:
    PostgreSQLRowSetCursor(PostgreSQLHandlePtr handle, PostgreSQLResultPtr whole);
    PostgreSQLRowSetCursor(PostgreSQLHandlePtr handle, std::unique_ptr<PostgreSQLCursor> cursor);
    ~PostgreSQLRowSetCursor() override;
    PostgreSQLRowSetCursor(const PostgreSQLRowSetCursor&) = delete;
    PostgreSQLRowSetCursor& operator=(const PostgreSQLRowSetCursor&) = delete;

    int ColumnCount() const override { return static_cast<int>(columns_.size()); }
    QString ColumnName(int index) const override;
    int ColumnIndex(const QString& name) const override;
    int ColumnType(int index) override;
    DatabaseColumn& Column(int index) override;
    DatabaseRow CurrentRow() override;

    int RowCount() override { return rows_.RowCount(); }
    bool AfterLastRow() const override { return !rows_.Holds(position_); }
    void MoveToFirstRow() override { MovedTo(0); }
    void MoveToPreviousRow() override;
    void MoveToNextRow() override;
    void MoveToLastRow() override;
    void ReadRemainingRows(const std::function<bool(const RowValues&)>& read) override;
    void ReadNextRows(int count, const std::function<void(const RowValues&)>& read) override;

    void Close() noexcept override;

private:
    void DescribeColumns();
    void MovedTo(int position);
    void LeftRow();
    void EndAfterLastRow();

    PostgreSQLHandlePtr handle_;
    PostgreSQLRows rows_;
    std::vector<DatabaseColumn> columns_;
    std::vector<quint64> loadedFor_; // the row generation each column's value was made for
    quint64 generation_ = 1;
    int position_ = 0; // the row count when after the last row (as far as it is known)
};
