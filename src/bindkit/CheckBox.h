#pragma once

#include "bindkit/EntryControl.h"

#include <QCheckBox>
#include <functional>

namespace BindKit {

// A yes-or-no value bound to one column, stored as 1 or 0.
class CheckBox : public QCheckBox, public EntryControl
{
    Q_OBJECT

public:
    explicit CheckBox(QWidget* parent = nullptr);

    // Raised to the window on every change of the tick.
    std::function<void()> ValueChanged;

    bool HasValue() const override { return isChecked(); }
    QWidget* ControlWidget() override { return this; }
    // Ticked by a stored 1 only; stores 1 or 0.
    void ShowValue(const DatabaseColumn* value, int columnType) override;
    std::optional<QVariant> ReadValue(int columnType) const override;
};

} // namespace BindKit
