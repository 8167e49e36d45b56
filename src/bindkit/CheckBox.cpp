#include "bindkit/CheckBox.h"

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

} // namespace BindKit
