#pragma once

#include "bindkit/EntryControl.h"

#include <QPlainTextEdit>
#include <functional>

namespace BindKit {

// A several-line text entry bound to one column. It starts disabled; the
// connection enables it once a row is shown.
class TextArea : public QPlainTextEdit, public EntryControl
{
    Q_OBJECT

public:
    explicit TextArea(QWidget* parent = nullptr);

    // Raised to the window on every change of the text, before the change
    // is compared with the row.
    std::function<void()> TextChanged;

    bool HasValue() const override;
    QWidget* ControlWidget() override { return this; }
    void ShowValue(const DatabaseColumn* value, int columnType) override;
    std::optional<QVariant> ReadValue(int) const override { return toPlainText(); }
    bool IsTextEntry() const override { return true; }
    void SetEntryState(bool editable) override;
};

} // namespace BindKit
