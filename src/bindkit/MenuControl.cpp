#include "bindkit/MenuControl.h"

namespace BindKit {

MenuControl::MenuControl(QWidget* parent) : QComboBox(parent)
{
    setEnabled(false);
    OpenOnFirstShow(this);
}

void MenuControl::AutoPopulateRows()
{
}

bool MenuControl::HasValue() const
{
    return !SelectedRowText().isEmpty();
}

} // namespace BindKit
