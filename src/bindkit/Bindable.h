#pragma once

#include <QString>
#include <vector>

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
// supplies Bind, HasValue and the widget that is the control itself.
class BindableWithData
{
public:
    virtual ~BindableWithData() = default;

    // Design-time properties.
    QString Table;                       // empty: the table of the first connection offered
    QString Column;                      // empty: the control's own name
    TableConnection* Connector = nullptr; // nil until bound
    bool Mandatory = false;
    QString DisplayName;                 // empty: the control's own name
    // Position in the window's tab order; -1 takes the control's place in
    // the window's focus chain.
    int TabIndex = -1;

    virtual void Bind(const TableConnections& connections) = 0;
    virtual bool HasValue() const = 0;
    virtual QWidget* ControlWidget() = 0;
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
