#pragma once

#include <QString>
#include <QVariant>
#include <optional>
#include <vector>

class DatabaseColumn;
class QWidget;

namespace BindKit {

class TableConnection;
using TableConnections = std::vector<TableConnection*>;

// Controls bound to a connection as a whole: the result list, the search
// field, the editing and navigation buttons, the toolbar.
class Bindable
{
public:
    virtual ~Bindable() = default;
    virtual void Bind(const TableConnections& connections) = 0;
};

// Entry controls bound to one column. The design-time properties live here so
// that every control kind reads and writes them the same way; a control
// supplies Bind, HasValue, how it shows and gives its value, and the widget
// that is the control itself.
class BindableWithData
{
public:
    virtual ~BindableWithData() = default;

    // Design-time properties.
    QString Table;                        // empty: the table of the first connection offered
    QString Column;                       // empty: the control's own name
    TableConnection* Connector = nullptr; // nil until bound
    bool Mandatory = false;
    QString DisplayName; // empty: the control's own name
    // Position in the window's tab order; -1 takes the control's place in
    // the window's focus chain.
    int TabIndex = -1;

    virtual void Bind(const TableConnections& connections) = 0;
    virtual bool HasValue() const = 0;
    virtual QWidget* ControlWidget() = 0;

    // Shows a column's value; nullptr empties the control (no row is shown,
    // or a new one is entered). columnType is the column's field-type code,
    // which decides how a radio group reads the value. Throws
    // DatabaseException when the value cannot be read.
    virtual void ShowValue(const DatabaseColumn* value, int columnType) = 0;
    // What the control holds, as the connection compares and stores it;
    // nothing when the control has no value for a column of that type.
    virtual std::optional<QVariant> ReadValue(int columnType) const = 0;
    // True when ShowValue and ReadValue need the column's type; the others
    // are given FieldType::Unknown, so that nothing asks the table for it.
    virtual bool TakesColumnType() const { return false; }
    // Text entries stay enabled and only turn read-only, so that their text
    // can still be selected and copied; other controls are enabled exactly
    // while editable.
    virtual bool IsTextEntry() const { return false; }
    virtual void SetEntryState(bool editable);
    const QWidget* ControlWidget() const { return const_cast<BindableWithData*>(this)->ControlWidget(); }

    void AssignColumnName(const QString& name) { Column = name; }
    QString ColumnName() const { return Column; }
    QString TableName() const { return Table; }
    void AssignTableName(const QString& name) { Table = name; }
    TableConnection* TableConnectionInstance() const { return Connector; }
    void AssignTableConnectionInstance(TableConnection* connection) { Connector = connection; }
    bool IsMandatory() const { return Mandatory; }
    QString DisplayNameValue() const;
    // The control's Name as the platform gives it (its object name).
    QString ControlName() const;
};

} // namespace BindKit
