#pragma once

#include "bindkit/MenuControl.h"

#include <functional>

namespace BindKit {

// An editable choice bound to one column: the user picks a row or types any
// text, and the text in the field is the value.
class ComboBox : public MenuControl
{
    Q_OBJECT

public:
    explicit ComboBox(QWidget* parent = nullptr);

    // Raised to the window on every change of the field's text.
    std::function<void()> TextChanged;

    // The value goes into the field, whether or not a row holds it; a row
    // that holds it in another case is shown instead.
    void ShowValue(const DatabaseColumn* value, int columnType) override;
};

} // namespace BindKit
