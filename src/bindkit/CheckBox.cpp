#include "bindkit/CheckBox.h"

namespace BindKit {

CheckBox::CheckBox(QWidget* parent) : QCheckBox(parent)
{
    setEnabled(false);
    OpenOnFirstShow(this);
}

} // namespace BindKit
