#include "bindkit/RadioGroup.h"

#include <QButtonGroup>
#include <QRadioButton>
#include <QVBoxLayout>

namespace BindKit {

RadioGroup::RadioGroup(QWidget* parent)
    : QWidget(parent), buttons_(new QButtonGroup(this)), layout_(new QVBoxLayout(this))
{
    setEnabled(false);
    OpenOnFirstShow(this);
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
    qDeleteAll(buttons_->buttons());
}

QRadioButton* RadioGroup::ItemAt(int index) const
{
    const auto all = buttons_->buttons();
    return index >= 0 && index < all.size() ? static_cast<QRadioButton*>(all.at(index)) : nullptr;
}

int RadioGroup::SelectedIndex() const
{
    return int(buttons_->buttons().indexOf(buttons_->checkedButton()));
}

void RadioGroup::SetSelectedIndex(int)
{
}

void RadioGroup::AutoPopulateRows()
{
}

bool RadioGroup::HasValue() const
{
    return SelectedIndex() != -1;
}

} // namespace BindKit
