#pragma once

#include "bindkit/EntryControl.h"

#include <QString>
#include <functional>

class DatabaseColumn;

namespace BindKit {

// A choice control that can fill its choices, once, from the distinct values
// already stored in a column.
class AutoPopulatingControl : public EntryControl
{
public:
    // Design-time properties; an empty table or column means the control's own.
    bool AutoPopulate = false;
    QString AutoPopulateTable;
    QString AutoPopulateColumn;

    // Raised when the choices cannot be read; returns the message to show,
    // empty for none.
    std::function<QString()> Error;

    // Binds, then fills the choices when AutoPopulate is on.
    void Bind(const TableConnections& connections) override;
    virtual void AutoPopulateRows() = 0;

protected:
    // Reads the column's distinct values in order and hands each to addChoice;
    // a database failure is reported to the user, the choices added so far stay.
    void AddStoredValues(const std::function<void(const DatabaseColumn&)>& addChoice);

private:
    void ReportPopulateFailure();
};

} // namespace BindKit
