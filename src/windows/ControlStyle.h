#pragma once

#include <QString>

class QColor;
class QPushButton;
class QWidget;

// A push button with a bold caption, as the small windows' buttons are.
QPushButton* BoldButton(const QString& caption, QWidget* parent);
// Sets the colour a control draws its text in, whichever of the palette's
// text colours its style draws with.
void SetTextColor(QWidget& control, const QColor& color);
// Styles draw a button's frame a shade darker than the window colour, and
// in the selection colour while the button has the focus. On the main
// window's grey the two are too alike to tell; against a white window
// colour the focused frame stands out.
void SetFocusOutlineContrast(QWidget& buttons);
