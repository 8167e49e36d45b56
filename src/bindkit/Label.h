#pragma once

#include "bindkit/EntryControl.h"

#include <QLabel>

namespace BindKit {

// A column's text shown but not typed into; code changes it through UpdateText.
class Label : public QLabel, public EntryControl
{
    Q_OBJECT

public:
    explicit Label(QWidget* parent = nullptr);

    // Shows the text and compares the form with the row.
    void UpdateText(const QString& text);

    bool HasValue() const override { return !text().isEmpty(); }
    QWidget* ControlWidget() override { return this; }
    void ShowValue(const DatabaseColumn* value, int columnType) override;
    std::optional<QVariant> ReadValue(int) const override { return text(); }
};

} // namespace BindKit
