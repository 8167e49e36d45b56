/*
 * Fills a label from its column or from code; only the path from code calls ReportChange
 * afterwards.
 */
#include "bindkit/Label.h"

#include "bindkit/BindKit.h"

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

void Label::ShowValue(const DatabaseColumn* value, int)
{
    setText(ColumnText(value));
}

} // namespace BindKit
