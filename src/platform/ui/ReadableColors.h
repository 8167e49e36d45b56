#pragma once

#include <QColor>
#include <QPalette>

// How far apart two colours are for reading, as the accessibility
// guidelines (WCAG 2) measure it: 1 for the same colour, 21 for black on
// white.
double ContrastRatio(const QColor& first, const QColor& second);

// The contrast a selection is given with its text: the guidelines' enhanced
// level (AAA), so that the thin, antialiased strokes of the text still
// reach the ordinary level (4.5) where a style shades the selection.
constexpr double SelectionContrast = 7.0;

// The palette with its selection colour darkened, or lightened, until the
// selected text reads on it at SelectionContrast. Desktops often pair white
// text with a selection colour too light for it.
QPalette WithReadableSelection(QPalette palette);
