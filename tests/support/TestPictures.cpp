/*
 * Draws a picture of one colour in memory and encodes it through a buffer, so tests get real image
 * bytes, or a cover, without any file.
 */
#include "support/TestPictures.h"

#include <QBuffer>
#include <QImage>

QByteArray PictureBytes(const QSize& size, const QColor& color, const char* format)
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(color);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, format);
    return bytes;
}

Cover PictureCover(const QColor& color, const QSize& size)
{
    return CoverFromBytes(PictureBytes(size, color, "PNG"), QStringLiteral("cover.png"));
}
