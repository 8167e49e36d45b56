#include "bindkit/ComboBox.h"

#include "bindkit/BindKit.h"

namespace BindKit {

ComboBox::ComboBox(QWidget* parent) : MenuControl(parent)
{
    setEditable(true);
    // What the user types is the value of this row only; it does not join
    // the list of choices.
    setInsertPolicy(QComboBox::NoInsert);
    connect(this, &QComboBox::editTextChanged, this, [this] {
        if (TextChanged)
            TextChanged();
        ReportChange();
    });
}

void ComboBox::ShowValue(const DatabaseColumn* value, int)
{
    setCurrentText(ColumnText(value));
}

} // namespace BindKit
