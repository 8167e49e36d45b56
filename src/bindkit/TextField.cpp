/*
 * Shows a column's text on one line and hands each change to TextChanged before ReportChange.
 */
#include "bindkit/TextField.h"

#include "bindkit/BindKit.h"

namespace BindKit {

TextField::TextField(QWidget* parent) : QLineEdit(parent)
{
    OpenOnFirstShow(this);
    connect(this, &QLineEdit::textChanged, this, [this] {
        if (TextChanged)
            TextChanged();
        ReportChange();
    });
}

bool TextField::HasValue() const
{
    return !text().isEmpty();
}

void TextField::ShowValue(const DatabaseColumn* value, int)
{
    // setText emits textChanged when the text differs, so showing another row runs the
    // constructor's handler too.
    setText(ColumnText(value));
}

void TextField::SetEntryState(bool editable)
{
    setReadOnly(!editable);
    setEnabled(true);
}

} // namespace BindKit
