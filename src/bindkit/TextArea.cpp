/*
 * Shows a column's text in a multi-line editor and passes each change first to the window's
 * callback, then to ReportChange.
 */
#include "bindkit/TextArea.h"

#include "bindkit/BindKit.h"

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

void TextArea::ShowValue(const DatabaseColumn* value, int)
{
    setPlainText(ColumnText(value));
}

void TextArea::SetEntryState(bool editable)
{
    setReadOnly(!editable);
    // Enabled even when not editable, so read-only text can still be selected and scrolled.
    setEnabled(true);
}

} // namespace BindKit
