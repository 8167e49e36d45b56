#include "bindkit/TableConnection.h"

#include "platform/db/DatabaseException.h"

#include <QScopeGuard>

namespace BindKit {

const DatabaseRow* TableConnection::NewRowProperty() const
{
    return state_ == EditingState::EnteringNewRow ? &newRow_ : nullptr;
}

bool TableConnection::EditingRow() const
{
    return state_ == EditingState::EditingStoredRow || state_ == EditingState::EnteringNewRow;
}

void TableConnection::ShowNoRow()
{
    state_ = EditingState::NoRow;
    currentRow_ = nullptr;
    newRow_ = DatabaseRow();
    RefreshListIfChangedElsewhere();
    RollBackEdit();
}

void TableConnection::ShowStoredRow(RowSetPtr row)
{
    state_ = EditingState::ShowingRow;
    currentRow_ = std::move(row);
    newRow_ = DatabaseRow();
    RefreshListIfChangedElsewhere();
    RollBackEdit();
}

void TableConnection::StartEditingStoredRow()
{
    if (!Connection)
        throw DatabaseException(QStringLiteral("The database is not connected."));
    state_ = EditingState::EditingStoredRow;
}

// A transaction held while the user types would hold a server session idle
// inside it (servers end such sessions, and they hold back vacuum) and a
// library file's readers back; Done's check of the stored row protects the
// edit instead.
void TableConnection::BeginSave()
{
    if (!Connection)
        throw DatabaseException(QStringLiteral("The database is not connected."));
    editTransaction_.emplace(*Connection, Table);
}

void TableConnection::StartEnteringNewRow()
{
    state_ = EditingState::EnteringNewRow;
    currentRow_ = nullptr;
    newRow_ = DatabaseRow();
    RollBackEdit();
}

void TableConnection::CommitEdit()
{
    if (!editTransaction_)
        return;
    const auto ended = qScopeGuard([this] { editTransaction_.reset(); });
    editTransaction_->Commit();
}

void TableConnection::RollBackEdit()
{
    if (!editTransaction_)
        return;
    const auto ended = qScopeGuard([this] { editTransaction_.reset(); });
    editTransaction_->Rollback();
}

} // namespace BindKit
