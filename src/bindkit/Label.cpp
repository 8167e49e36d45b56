#include "bindkit/Label.h"

namespace BindKit {

Label::Label(QWidget* parent) : QLabel(parent)
{
    setEnabled(false);
    OpenOnFirstShow(this);
}

void Label::UpdateText(const QString& text)
{
    setText(text);
    ReportChange();
}

} // namespace BindKit
