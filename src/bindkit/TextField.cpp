#include "bindkit/TextField.h"

namespace BindKit {

TextField::TextField(QWidget* parent) : QLineEdit(parent)
{
    OpenOnFirstShow(this);
    connect(this, &QLineEdit::textChanged, this, [this] {
        if (TextChanged)
            TextChanged();
        ReportChange();
    });
}

bool TextField::HasValue() const
{
    return !text().isEmpty();
}

} // namespace BindKit
