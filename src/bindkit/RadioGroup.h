#pragma once

#include "bindkit/AutoPopulatingControl.h"

#include <QWidget>
#include <functional>

class QButtonGroup;
class QRadioButton;
class QVBoxLayout;

namespace BindKit {

// A column of radio buttons bound to one column: the value is the selected
// button's position or caption, as the column's type asks.
class RadioGroup : public QWidget, public AutoPopulatingControl
{
    Q_OBJECT

public:
    explicit RadioGroup(QWidget* parent = nullptr);

    // Raised with the newly selected button (nullptr when the selection is
    // cleared) on every change of the selection.
    std::function<void(QRadioButton*)> SelectionChanged;

    int Count() const;
    // The group takes ownership of the button and shows it below the others.
    void Add(QRadioButton* button);
    void RemoveAll();
    QRadioButton* ItemAt(int index) const;
    // -1 when no button is selected.
    int SelectedIndex() const;
    // -1, or a position without a button, clears the selection.
    void SetSelectedIndex(int index);

    // Replaces the single placeholder button with one button per stored value.
    void AutoPopulateRows() override;
    bool HasValue() const override;
    QWidget* ControlWidget() override { return this; }
    // An integer column holds the selected button's position, a text column
    // its caption; a column of any other type is neither shown nor stored.
    void ShowValue(const DatabaseColumn* value, int columnType) override;
    std::optional<QVariant> ReadValue(int columnType) const override;
    bool TakesColumnType() const override { return true; }

private:
    void RaiseSelectionChanged(QRadioButton* button);

    QButtonGroup* buttons_;
    QVBoxLayout* layout_;
};

} // namespace BindKit
