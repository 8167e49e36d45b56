/*
 * Shows an integer column on a horizontal slider; a change of value raises ValueChanged first and
 * then calls ReportChange.
 */
#include "bindkit/Slider.h"

#include "platform/db/DatabaseColumn.h"

namespace BindKit {

Slider::Slider(QWidget* parent) : QSlider(Qt::Horizontal, parent)
{
    setEnabled(false);
    OpenOnFirstShow(this);
    connect(this, &QSlider::valueChanged, this, [this] {
        if (ValueChanged)
            ValueChanged();
        ReportChange();
    });
}

void Slider::ShowValue(const DatabaseColumn* value, int)
{
    // QSlider moves a value outside its range to the nearer end.
    setValue(value ? static_cast<int>(value->IntegerValue()) : minimum());
}

} // namespace BindKit
