/*
 * Defaults shared by the entry controls, which work through ControlWidget: its object name
 * identifies the control and replaces an empty DisplayName.
 */
#include "bindkit/Bindable.h"

#include <QWidget>

namespace BindKit {

QString BindableWithData::ControlName() const
{
    return ControlWidget()->objectName();
}

void BindableWithData::SetEntryState(bool editable)
{
    ControlWidget()->setEnabled(editable);
}

QString BindableWithData::DisplayNameValue() const
{
    return DisplayName.isEmpty() ? ControlName() : DisplayName;
}

} // namespace BindKit
