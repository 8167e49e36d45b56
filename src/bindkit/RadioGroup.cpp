#include "bindkit/RadioGroup.h"

#include "bindkit/BindKit.h"
#include "platform/db/DatabaseColumn.h"
#include "platform/db/FieldType.h"

#include <QButtonGroup>
#include <QRadioButton>
#include <QVBoxLayout>

namespace BindKit {

RadioGroup::RadioGroup(QWidget* parent)
    : QWidget(parent), buttons_(new QButtonGroup(this)), layout_(new QVBoxLayout(this))
{
    setEnabled(false);
    OpenOnFirstShow(this);
    // A button turning on is a new selection; the last one turning off
    // leaves none selected, which is a change too.
    connect(buttons_, &QButtonGroup::buttonToggled, this, [this](QAbstractButton* button, bool checked) {
        if (checked)
            RaiseSelectionChanged(static_cast<QRadioButton*>(button));
        else if (SelectedIndex() == -1)
            RaiseSelectionChanged(nullptr);
    });
}

int RadioGroup::Count() const
{
    return int(buttons_->buttons().size());
}

void RadioGroup::Add(QRadioButton* button)
{
    layout_->addWidget(button);
    buttons_->addButton(button);
}

void RadioGroup::RemoveAll()
{
    // Binding removes the placeholder while the window's controls are being
    // walked, so the buttons leave the group at once but are deleted later.
    for (QAbstractButton* button : buttons_->buttons()) {
        buttons_->removeButton(button);
        layout_->removeWidget(button);
        button->hide();
        button->deleteLater();
    }
}

QRadioButton* RadioGroup::ItemAt(int index) const
{
    const auto all = buttons_->buttons();
    return index >= 0 && index < all.size() ? static_cast<QRadioButton*>(all.at(index)) : nullptr;
}

int RadioGroup::SelectedIndex() const
{
    const auto all = buttons_->buttons();
    for (int i = 0; i < all.size(); ++i) {
        if (all.at(i)->isChecked())
            return i;
    }
    return -1;
}

void RadioGroup::SetSelectedIndex(int index)
{
    if (QRadioButton* button = ItemAt(index)) {
        button->setChecked(true);
        return;
    }
    // An exclusive group refuses to turn its last button off.
    QRadioButton* selected = ItemAt(SelectedIndex());
    if (!selected)
        return;
    buttons_->setExclusive(false);
    selected->setChecked(false);
    buttons_->setExclusive(true);
}

void RadioGroup::AutoPopulateRows()
{
    // The single button placed at design time stands for the values to come;
    // any other number of buttons means the choices are already there.
    if (Count() != 1)
        return;
    RemoveAll();
    AddStoredValues([this](const DatabaseColumn& value) { Add(new QRadioButton(value.StringValue())); });
}

void RadioGroup::ShowValue(const DatabaseColumn* value, int columnType)
{
    if (!value)
        SetSelectedIndex(-1);
    else if (FieldType::IsInteger(columnType))
        SetSelectedIndex(static_cast<int>(value->IntegerValue()));
    else if (FieldType::IsText(columnType))
        SetSelectedIndex(IndexOf(*this, ColumnText(value)));
}

std::optional<QVariant> RadioGroup::ReadValue(int columnType) const
{
    if (FieldType::IsInteger(columnType))
        return SelectedIndex();
    if (FieldType::IsText(columnType)) {
        const QRadioButton* selected = ItemAt(SelectedIndex());
        return selected ? selected->text() : QString();
    }
    return std::nullopt;
}

bool RadioGroup::HasValue() const
{
    return SelectedIndex() != -1;
}

void RadioGroup::RaiseSelectionChanged(QRadioButton* button)
{
    if (SelectionChanged)
        SelectionChanged(button);
    ReportChange();
}

} // namespace BindKit
