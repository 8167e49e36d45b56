/*
 * Picks the connection for a control that is bound as a whole, and logs the control and table
 * names when none fits. The control itself is not changed; the caller keeps the result.
 */
#include "bindkit/BindableChoice.h"

#include "bindkit/BindKit.h"
#include "bindkit/TableConnection.h"
#include "platform/ui/Services.h"

#include <QWidget>

namespace BindKit {

namespace {

TableConnection* FirstFitting(const QString& table, const TableConnections& connections)
{
    // Only the front entry is looked at here: if it is null, later connections are not tried.
    if (table.isEmpty())
        return connections.empty() ? nullptr : connections.front();
    for (TableConnection* connection : connections)
        if (connection && SameName(connection->Table, table))
            return connection;
    return nullptr;
}

} // namespace

TableConnection* ChooseConnection(const QWidget& control, const QString& table, const TableConnections& connections)
{
    TableConnection* connection = FirstFitting(table, connections);
    if (!connection)
        CurrentServices().DebugLog(
            QStringLiteral("BindKit: %1 finds no connection for the table \"%2\".").arg(control.objectName(), table));
    return connection;
}

} // namespace BindKit
