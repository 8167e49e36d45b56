#include "bindkit/TextArea.h"

namespace BindKit {

TextArea::TextArea(QWidget* parent) : QPlainTextEdit(parent)
{
    setEnabled(false);
    OpenOnFirstShow(this);
    connect(this, &QPlainTextEdit::textChanged, this, [this] {
        if (TextChanged)
            TextChanged();
        ReportChange();
    });
}

bool TextArea::HasValue() const
{
    return !toPlainText().isEmpty();
}

} // namespace BindKit
