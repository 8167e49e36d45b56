#pragma once

#include "bindkit/Bindable.h"

#include <functional>

class QWidget;

namespace BindKit {

// What every entry control does alike: it binds through the kit's common
// BindControl, raises Opening once when its window first shows it, and tells
// its connection about every change of its value so that the Undo command
// follows the form.
class EntryControl : public BindableWithData
{
public:
    // Raised to the window once, the first time the control is shown.
    std::function<void()> Opening;

    void Bind(const TableConnections& connections) override;

protected:
    // Arranges for Open() to run on the widget's first show.
    void OpenOnFirstShow(QWidget* widget);
    // The control's own opening work; the default raises Opening.
    virtual void Open();
    // Compares the form with the row on show; an unbound control has no row
    // to compare with, so its changes are not passed on.
    void ReportChange();
};

} // namespace BindKit
