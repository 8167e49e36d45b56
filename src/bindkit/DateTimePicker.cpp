#include "bindkit/DateTimePicker.h"

namespace BindKit {

DateTimePicker::DateTimePicker(QWidget* parent) : QDateTimeEdit(parent)
{
    setEnabled(false);
    OpenOnFirstShow(this);
}

void DateTimePicker::SetDisplayMode(DisplayModes mode)
{
    displayMode_ = mode;
}

} // namespace BindKit
