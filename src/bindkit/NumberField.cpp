#include "bindkit/NumberField.h"

namespace BindKit {

NumberField::NumberField(QWidget* parent) : TextField(parent) {}

double NumberField::Number() const
{
    return 0;
}

QString NumberField::NumericTypeFormat() const
{
    return {};
}

bool NumberField::KeyDown(const QString&) const
{
    return false;
}

void NumberField::Open()
{
    TextField::Open();
}

void NumberField::keyPressEvent(QKeyEvent* event)
{
    TextField::keyPressEvent(event);
}

void NumberField::focusOutEvent(QFocusEvent* event)
{
    TextField::focusOutEvent(event);
}

} // namespace BindKit
