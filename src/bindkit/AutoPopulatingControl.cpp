/*
 * Fills a control's choices from the distinct values of a database column. Bind connects the
 * control first, because AutoPopulateRows, supplied by the subclass, can use AddStoredValues,
 * which needs the connection and the column name. Database failures end in one report to the user
 * and do not reach the caller.
 */
#include "bindkit/AutoPopulatingControl.h"

#include "bindkit/TableConnection.h"
#include "platform/db/DatabaseException.h"
#include "platform/ui/Services.h"

#include <QStringList>

namespace BindKit {

void AutoPopulatingControl::Bind(const TableConnections& connections)
{
    EntryControl::Bind(connections);
    if (AutoPopulate)
        AutoPopulateRows();
}

void AutoPopulatingControl::AddStoredValues(const std::function<void(const DatabaseColumn&)>& addChoice)
{
    // The defaults are written back into the properties, so later calls keep using them even if
    // Table or Column changes.
    if (AutoPopulateTable.isEmpty())
        AutoPopulateTable = Table;
    if (AutoPopulateColumn.isEmpty())
        AutoPopulateColumn = Column;
    try {
        // Thrown only to reach the handler below, so an unbound control is reported like a failed
        // query.
        if (!Connector || !Connector->Connection)
            throw DatabaseException(QStringLiteral("The control is not connected to a database."));
        Database& database = *Connector->Connection;
        // The names come from design-time settings, but are quoted all the
        // same so that a column named like a keyword ("Order") still reads.
        const QString column = database.QuotedName(AutoPopulateColumn);
        const QString sql = QStringLiteral("SELECT DISTINCT ") + column + QStringLiteral(" FROM ")
                            + database.QuotedTableName(AutoPopulateTable) + QStringLiteral(" ORDER BY ") + column;
        const RowSetPtr rows = database.SelectSQL(sql);
        for (; !rows->AfterLastRow(); rows->MoveToNextRow())
            addChoice(rows->ColumnAt(0));
    } catch (const DatabaseException&) {
        ReportPopulateFailure();
    }
}

void AutoPopulatingControl::ReportPopulateFailure()
{
    QString message =
        QStringLiteral("An error occurred attempted to populate the ") + DisplayNameValue() + QStringLiteral(" menu.");
    // A handler's text replaces the default wholly; an empty one suppresses the beep as well as
    // the box.
    if (Error)
        message = Error();
    if (message.isEmpty())
        return;
    CurrentServices().Beep();
    CurrentServices().MessageBox(message);
}

} // namespace BindKit
