#pragma once

#include "platform/ui/ReadableColors.h"

#include <QImage>
#include <QPalette>
#include <QRect>

// Text reads well at this contrast or more (the accessibility guidelines'
// level AA for text of ordinary size).
constexpr double ReadableContrast = 4.5;

// How well what is written in an area of a rendered image stands out from
// the area's background: the area's most common colour against the pixel
// that differs from it most (the core of a letter's stroke, which
// antialiasing leaves in the text's own colour), by ContrastRatio. 1 where
// nothing is written.
double TextContrast(const QImage& image, const QRect& area);

// Light text on dark greys, as desktops' dark themes give their programs.
QPalette DarkPalette();

// Makes a palette the application's for one scope, and puts the earlier one
// back at its end. Windows created within the scope take it.
class ApplicationPalette
{
public:
    explicit ApplicationPalette(const QPalette& palette);
    ~ApplicationPalette();
    ApplicationPalette(const ApplicationPalette&) = delete;
    ApplicationPalette& operator=(const ApplicationPalette&) = delete;

private:
    QPalette earlier_;
};
