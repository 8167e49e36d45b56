#include "bindkit/PopupMenu.h"

namespace BindKit {

PopupMenu::PopupMenu(QWidget* parent) : MenuControl(parent) {}

void PopupMenu::SelectRowWithText(const QString& text)
{
    setCurrentIndex(findText(text));
}

} // namespace BindKit
