/*
 * Shows a stored 1 as a tick and other numbers as none; a toggle, whether by the user or by
 * ShowValue, runs ValueChanged before the row is compared.
 */
#include "bindkit/CheckBox.h"

#include "platform/db/DatabaseColumn.h"

namespace BindKit {

CheckBox::CheckBox(QWidget* parent) : QCheckBox(parent)
{
    setEnabled(false);
    OpenOnFirstShow(this);
    connect(this, &QCheckBox::toggled, this, [this] {
        if (ValueChanged)
            ValueChanged();
        ReportChange();
    });
}

void CheckBox::ShowValue(const DatabaseColumn* value, int)
{
    setChecked(value && value->IntegerValue() == 1);
}

std::optional<QVariant> CheckBox::ReadValue(int) const
{
    return isChecked() ? 1 : 0;
}

} // namespace BindKit
