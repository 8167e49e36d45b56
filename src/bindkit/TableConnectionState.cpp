#include "bindkit/TableConnection.h"

namespace BindKit {

const DatabaseRow* TableConnection::NewRowProperty() const
{
    return editor_.NewRow();
}

bool TableConnection::EditingRow() const
{
    return editor_.EditingRow();
}

// Others' changes the list waits for reach it once the edit is over.
void TableConnection::ShowNoRow()
{
    RefreshListIfChangedElsewhere();
    editor_.ShowNoRow();
}

void TableConnection::ShowStoredRow(RowSetPtr row)
{
    RefreshListIfChangedElsewhere();
    editor_.ShowStoredRow(std::move(row));
}

} // namespace BindKit
