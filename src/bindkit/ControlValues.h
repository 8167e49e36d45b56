#pragma once

#include <QVariant>
#include <optional>

class QWidget;
class RowSet;

namespace BindKit {

class BindableWithData;

// How each kind of entry control takes a column's value and gives its own
// back. The kinds are tested most specific first (a number field before the
// text field it is).
namespace ControlValues {

// Shows the column of the row set's current row in the control; without a
// row set the control is emptied. Throws DatabaseException when the column
// cannot be read.
void Show(BindableWithData& control, const QString& column, RowSet* rowSet);

// The control's value as the connection compares and stores it. columnType
// is the field-type code of the column, which decides what a radio group
// gives. Nothing when the control has no value for such a column.
std::optional<QVariant> Read(BindableWithData& control, int columnType);

// Text fields and text areas: read-only rather than disabled while a row is
// only shown.
bool IsTextControl(const QWidget* widget);
void SetReadOnly(QWidget* widget, bool readOnly);

} // namespace ControlValues
} // namespace BindKit
