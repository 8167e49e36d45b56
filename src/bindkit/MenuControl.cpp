#include "bindkit/MenuControl.h"

#include "bindkit/BindKit.h"
#include "bindkit/ChoiceAccessible.h"
#include "platform/db/DatabaseColumn.h"

namespace BindKit {

MenuControl::MenuControl(QWidget* parent) : QComboBox(parent)
{
    ChoiceAccessible::Install();
    setEnabled(false);
    OpenOnFirstShow(this);
    connect(this, &QComboBox::currentIndexChanged, this, [this](int index) {
        if (SelectionChanged)
            SelectionChanged(index);
        ReportChange();
    });
}

void MenuControl::AutoPopulateRows()
{
    // Rows placed at design time, or added by an earlier binding, stay as they are.
    if (count() != 0)
        return;
    AddStoredValues([this](const DatabaseColumn& value) { addItem(EncodeUTF8(value.StringValue())); });
}

bool MenuControl::HasValue() const
{
    return !SelectedRowText().isEmpty();
}

} // namespace BindKit
