#include "bindkit/Slider.h"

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

} // namespace BindKit
