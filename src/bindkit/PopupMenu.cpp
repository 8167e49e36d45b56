/*
 * Selects a row by matching its text to the column's value.
 */
#include "bindkit/PopupMenu.h"

#include "bindkit/BindKit.h"

namespace BindKit {

PopupMenu::PopupMenu(QWidget* parent) : MenuControl(parent) {}

void PopupMenu::SelectRowWithText(const QString& text)
{
    // findText returns the first match, or -1, which clears the selection.
    setCurrentIndex(findText(text));
}

void PopupMenu::ShowValue(const DatabaseColumn* value, int)
{
    const QString text = ColumnText(value);
    if (text.isEmpty())
        setCurrentIndex(-1);
    else
        SelectRowWithText(text);
}

} // namespace BindKit
