#pragma once

#include "bindkit/MenuControl.h"

namespace BindKit {

// A choice among fixed rows bound to one column; the selected row's text is
// the value.
class PopupMenu : public MenuControl
{
    Q_OBJECT

public:
    explicit PopupMenu(QWidget* parent = nullptr);

    // Selects the row with that text; no row when none has it.
    void SelectRowWithText(const QString& text);

    // Selects the row holding the value; none for no value.
    void ShowValue(const DatabaseColumn* value, int columnType) override;
};

} // namespace BindKit
