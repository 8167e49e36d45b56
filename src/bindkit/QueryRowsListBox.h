#pragma once

#include "bindkit/Bindable.h"
#include "platform/db/DatabaseRow.h"
#include "platform/db/RowSet.h"
#include "platform/ui/ListBox.h"

#include <QPointer>
#include <QString>
#include <QStringList>
#include <functional>

class DatabaseException;

namespace BindKit {

class TableConnection;

// A list showing the rows of a query, one list row per table row; selecting
// a row loads it into the form through the connection. Each list column
// shows the table columns named by its column tag (lower case, several
// joined by Concatenater), and each list row's tag holds its table row's
// primary-key value, as the database returned it.
class QueryRowsListBox : public ListBox, public Bindable
{
    Q_OBJECT

public:
    explicit QueryRowsListBox(QWidget* parent = nullptr);

    // Design-time properties.
    QString Table; // empty: the first connection offered
    // "BookName, Author": one table column per list column, in order.
    QString Columns;
    // Between the values of a list column showing several table columns;
    // empty means a single space.
    QString Concatenater;
    QPointer<TableConnection> Connector; // nil until bound

    // Raised to the window once, when the list first shows (the base class's
    // hook of the same name comes first, hence the suffix).
    std::function<void()> OpeningProperty;

    void Bind(const TableConnections& connections) override;
    // Tags list column i with names[i] (trimmed, lower case), adding columns
    // as needed; an empty name leaves its column's tag alone.
    void BindDatabaseColumns(const QStringList& names);
    // The text of one cell: the values of the columns a tag names.
    QString ColumnValue(const QString& columns, const DatabaseRow& row);
    QString ColumnValue(const QString& columns, RowSet& rows);
    // Appends the rows, then selects the first list row and loads it.
    // Emptying the list first is the caller's part. A long result shows its
    // first part at once and the rest comes from the event loop a part at a
    // time (see ListBox::AddRowsInParts), so a window over a large catalogue
    // shows its first books without waiting for the last. A database error
    // in the first part is thrown; one in a later part ends the fill, keeping
    // the rows read, and goes to `laterFailure` (or, without one, to a
    // message box).
    void QueryRows(RowSetPtr rows, std::function<void(const DatabaseException&)> laterFailure = {});

    // Rows read at a time: a part takes a few milliseconds to read, short
    // enough for a key typed meanwhile, and fills many screens.
    static constexpr int PartRows = 1000;
    // Reads the next part of a row set's rows (`count` at most) into list
    // rows as QueryRows does, and answers whether more are left. It holds
    // copies of the list's settings as they are when it is made, so that it
    // may read on another thread (one at a time) while the list goes on.
    using PartReader = std::function<bool(RowSet& rows, ListBoxRows& into, int count)>;
    PartReader RowReader();
    // Shows rows read elsewhere as QueryRows shows the rows it reads: the
    // first part at once, then the parts `nextPart` gives (see
    // ListBox::AddRowsInParts), then selects the first list row and loads it.
    void ShowRows(ListBoxRows&& firstPart, std::function<bool(ListBoxRows&)> nextPart = {});

protected:
    void OnSelectionChanged() override;
    void Opening() override;

private:
    void BindColumnsSetting();
    QString Separator();
    void SelectFirstRow();

    bool filling_ = false;
    // The first part of the rows being read, kept between fills: each fill
    // writes into the memory the list had before it was emptied for this one.
    ListBoxRows batch_;
};

} // namespace BindKit
