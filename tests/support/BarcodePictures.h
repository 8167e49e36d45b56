#pragma once

#include <QImage>
#include <QString>

// Pictures of EAN-13 barcodes made by ZXing-cpp's writer, as a book's back
// cover shows them: black bars on white with a quiet zone around.
namespace BarcodePictures {

QImage Ean13(const QString& digits, int width = 380, int height = 160);
// The picture on a larger grey page, turned by so many degrees.
QImage Turned(const QImage& picture, double degrees);
// As an out-of-focus camera sees it: every edge smeared over some pixels.
QImage Blurred(const QImage& picture, int radius);

} // namespace BarcodePictures
