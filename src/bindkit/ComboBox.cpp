#include "bindkit/ComboBox.h"

namespace BindKit {

ComboBox::ComboBox(QWidget* parent) : MenuControl(parent)
{
    setEditable(true);
}

} // namespace BindKit
