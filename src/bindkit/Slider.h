#pragma once

#include "bindkit/EntryControl.h"

#include <QSlider>
#include <functional>

namespace BindKit {

// An integer bound to one column; the minimum counts as no value.
class Slider : public QSlider, public EntryControl
{
    Q_OBJECT

public:
    explicit Slider(QWidget* parent = nullptr);

    // Raised to the window on every change of the value.
    std::function<void()> ValueChanged;

    bool HasValue() const override { return value() > minimum(); }
    QWidget* ControlWidget() override { return this; }
    // No value shows the minimum.
    void ShowValue(const DatabaseColumn* value, int columnType) override;
    std::optional<QVariant> ReadValue(int) const override { return value(); }
};

} // namespace BindKit
