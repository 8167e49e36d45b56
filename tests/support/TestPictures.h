#pragma once

#include "library/CoverImage.h"

#include <QByteArray>
#include <QColor>
#include <QSize>

// A picture of one colour, encoded in the format Qt names ("PNG", "JPEG").
QByteArray PictureBytes(const QSize& size, const QColor& color, const char* format);

// That picture as a PNG, taken as the cover the user would choose.
Cover PictureCover(const QColor& color, const QSize& size = QSize(60, 90));
