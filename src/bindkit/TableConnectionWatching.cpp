#include "bindkit/TableConnection.h"

#include "bindkit/QueryRowsListBox.h"
#include "bindkit/SearchField.h"
#include "platform/db/DatabaseException.h"
#include "platform/ui/Services.h"

namespace BindKit {

// Each database the connection uses is watched once.
void TableConnection::WatchForChangesElsewhere()
{
    if (!Connection || watched_.lock() == Connection)
        return;
    watched_ = Connection;
    QPointer<TableConnection> self(this);
    try {
        Connection->WatchTable(Table, [self] {
            if (self)
                self->TableChangedElsewhere();
        });
    } catch (const DatabaseException& error) {
        // The list still refreshes on the user's word.
        CurrentServices().DebugLog(QStringLiteral("Others' changes will not show by themselves: ") + error.Message());
    }
}

// The search runs again, and the book on show stays selected when it is
// still listed. An edit is never disturbed: the list waits for it to end.
void TableConnection::TableChangedElsewhere()
{
    if (EditingRow()) {
        listChangedElsewhere_ = true;
        return;
    }
    listChangedElsewhere_ = false;
    QueryRowsListBox* list = BoundListBoxControl.data();
    if (!list || !SearchField)
        return;
    // The list is empty while a search typed runs: no book is on show to
    // keep, and the window need not wait.
    if (SearchField->SearchUnderWay())
        return SearchField->SearchAgainUnderWay();
    const QVariant selected = CurrentRow() ? PrimaryKeyValue : QVariant();
    SearchField->Search();
    if (!selected.isValid())
        return;
    for (int row = 0; row < list->RowCount(); ++row) {
        if (list->RowTagAt(row) == selected) {
            list->SetSelectedRowIndex(row);
            return;
        }
    }
}

// Called as an edit ends; the refresh waits until the work that ended it is done.
void TableConnection::RefreshListIfChangedElsewhere()
{
    if (!listChangedElsewhere_)
        return;
    listChangedElsewhere_ = false;
    QPointer<TableConnection> self(this);
    CurrentServices().CallLater(0, [self] {
        if (self)
            self->TableChangedElsewhere();
    });
}

} // namespace BindKit
