#pragma once

#include "bindkit/EntryControl.h"

#include <QLineEdit>
#include <functional>

namespace BindKit {

// A one-line text entry bound to one column.
class TextField : public QLineEdit, public EntryControl
{
    Q_OBJECT

public:
    explicit TextField(QWidget* parent = nullptr);

    // Display pattern in the numeric format syntax; a number field sets its
    // own when it opens.
    QString Format;

    // Raised to the window on every change of the text, before the change
    // is compared with the row.
    std::function<void()> TextChanged;

    bool HasValue() const override;
    QWidget* ControlWidget() override { return this; }
    void ShowValue(const DatabaseColumn* value, int columnType) override;
    std::optional<QVariant> ReadValue(int) const override { return text(); }
    bool IsTextEntry() const override { return true; }
    void SetEntryState(bool editable) override;
};

} // namespace BindKit
