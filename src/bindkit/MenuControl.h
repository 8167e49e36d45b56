#pragma once

#include "bindkit/AutoPopulatingControl.h"

#include <QComboBox>
#include <functional>

namespace BindKit {

// What the combo box and the popup menu share: a list of rows that can be
// filled from the column, and a selection that is reported to the window
// and then compared with the row.
class MenuControl : public QComboBox, public AutoPopulatingControl
{
    Q_OBJECT

public:
    explicit MenuControl(QWidget* parent = nullptr);

    // Raised with the selected row index on every change of the selection.
    std::function<void(int)> SelectionChanged;

    // The combo box's field text, or the popup menu's selected row's text.
    QString SelectedRowText() const { return currentText(); }

    // Adds the stored values unless the control already has rows.
    void AutoPopulateRows() override;
    bool HasValue() const override;
    QWidget* ControlWidget() override { return this; }
    std::optional<QVariant> ReadValue(int) const override { return SelectedRowText(); }
};

} // namespace BindKit
