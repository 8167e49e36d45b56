#include "bindkit/Slider.h"

namespace BindKit {

Slider::Slider(QWidget* parent) : QSlider(Qt::Horizontal, parent)
{
    setEnabled(false);
    OpenOnFirstShow(this);
}

} // namespace BindKit
