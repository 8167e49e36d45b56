/*
 * Passes reading and moving on to the cursor of the database that gave the result, which holds the
 * position and the current values. An iterator keeps only a pointer to the row set and a copy of
 * one row, so advancing it moves the row set for every other reader.
 */
#include "platform/db/RowSet.h"

#include "platform/db/DatabaseException.h"
#include "platform/db/RowSetCursor.h"

RowSet::RowSet(std::unique_ptr<RowSetCursor> cursor) : cursor_(std::move(cursor)) {}

// Defined here, where RowSetCursor is complete: unique_ptr could not delete a type the header only
// declares.
RowSet::~RowSet() = default;

DatabaseColumn& RowSet::Column(const QString& name)
{
    const int index = cursor_->ColumnIndex(name);
    // Keeps the -1 of an unknown name from reaching the cursor as an index.
    if (index < 0)
        throw DatabaseException(QStringLiteral("There is no column named %1.").arg(name));
    return cursor_->Column(index);
}

DatabaseColumn& RowSet::ColumnAt(int index)
{
    return cursor_->Column(index);
}

int RowSet::ColumnType(int index) const
{
    return cursor_->ColumnType(index);
}

QString RowSet::ColumnName(int index) const
{
    return cursor_->ColumnName(index);
}

int RowSet::LastColumnIndex() const
{
    // Three columns give 2, none give -1.
    return cursor_->ColumnCount() - 1;
}

int RowSet::ColumnIndex(const QString& name) const
{
    return cursor_->ColumnIndex(name);
}

int RowSet::RowCount()
{
    return cursor_->RowCount();
}

bool RowSet::AfterLastRow() const
{
    return cursor_->AfterLastRow();
}

void RowSet::MoveToFirstRow()
{
    cursor_->MoveToFirstRow();
}

void RowSet::MoveToPreviousRow()
{
    cursor_->MoveToPreviousRow();
}

void RowSet::MoveToNextRow()
{
    cursor_->MoveToNextRow();
}

void RowSet::MoveToLastRow()
{
    cursor_->MoveToLastRow();
}

void RowSet::ReadRows(const std::function<bool(const RowValues&)>& read)
{
    cursor_->ReadRemainingRows(read);
}

void RowSet::ReadNextRows(int count, const std::function<void(const RowValues&)>& read)
{
    cursor_->ReadNextRows(count, read);
}

void RowSet::Close()
{
    cursor_->Close();
}

DatabaseRow RowSet::CurrentRow()
{
    return cursor_->CurrentRow();
}

RowSet::Iterator::Iterator(RowSet* rows) : rows_(rows)
{
    // With no row left the iterator equals end() at once, since CurrentRow would throw.
    if (rows_->AfterLastRow())
        rows_ = nullptr;
    else
        row_ = rows_->CurrentRow();
}

RowSet::Iterator& RowSet::Iterator::operator++()
{
    rows_->MoveToNextRow();
    if (rows_->AfterLastRow()) {
        // Null equals end() and so ends a range-for; a further increment would dereference it.
        rows_ = nullptr;
        row_ = DatabaseRow();
    } else {
        row_ = rows_->CurrentRow();
    }
    return *this;
}
