/*
 * Restyles single controls by taking a copy of the font or palette, changing it and setting it
 * back, since Qt hands out both as constant references; whatever is not changed here stays as the
 * control had it.
 */
#include "windows/ControlStyle.h"

#include <QColor>
#include <QPushButton>

QPushButton* BoldButton(const QString& caption, QWidget* parent)
{
    auto* button = new QPushButton(caption, parent);
    QFont font = button->font();
    font.setBold(true);
    button->setFont(font);
    return button;
}

void SetTextColor(QWidget& control, const QColor& color)
{
    QPalette palette = control.palette();
    for (const QPalette::ColorRole role : {QPalette::WindowText, QPalette::ButtonText, QPalette::Text})
        palette.setColor(role, color);
    control.setPalette(palette);
}

void SetFocusOutlineContrast(QWidget& buttons)
{
    QPalette palette = buttons.palette();
    palette.setColor(QPalette::Window, Qt::white);
    buttons.setPalette(palette);
}
