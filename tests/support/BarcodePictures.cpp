/*
 * Draws barcodes as greyscale pictures and spoils them in two ways, by turning and by blurring.
 * Each function takes its input unchanged and returns a new image, so the steps can be chained,
 * for instance a barcode first turned and then blurred.
 */
#include "support/BarcodePictures.h"

#include <QPainter>
#include <QTransform>
#include <ZXing/BitMatrix.h>
#include <ZXing/MultiFormatWriter.h>

namespace BarcodePictures {

QImage Ean13(const QString& digits, int width, int height)
{
    const ZXing::BitMatrix bars = ZXing::MultiFormatWriter(ZXing::BarcodeFormat::EAN13)
                                      .setMargin(12)
                                      .encode(digits.toStdWString(), width, height);
    // Sized by the matrix that came back, not by the width and height asked for, so the loops stay
    // inside both.
    QImage picture(bars.width(), bars.height(), QImage::Format_Grayscale8);
    for (int y = 0; y < bars.height(); ++y)
        for (int x = 0; x < bars.width(); ++x)
            picture.scanLine(y)[x] = bars.get(x, y) ? 0 : 255;
    return picture;
}

QImage Turned(const QImage& picture, double degrees)
{
    // The page leaves room for turning: a 380 by 160 picture has a diagonal of about 412 and gets
    // a page of 760 by 480, so no angle cuts its corners off.
    QImage page(picture.width() * 2, picture.height() * 3, QImage::Format_RGB32);
    page.fill(QColor(200, 200, 200));
    QPainter painter(&page);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    // Moving the origin to the page's centre before rotating, then drawing from minus half the
    // picture's size, turns the picture about its own middle.
    painter.translate(page.width() / 2.0, page.height() / 2.0);
    painter.rotate(degrees);
    painter.drawImage(QPointF(-picture.width() / 2.0, -picture.height() / 2.0), picture);
    return page;
}

// A box blur, across and then down.
QImage Blurred(const QImage& picture, int radius)
{
    QImage source = picture.convertToFormat(QImage::Format_Grayscale8);
    for (const bool across : {true, false}) {
        // Results go to a separate image so that later pixels still average unblurred neighbours;
        // the second pass then starts from the first one's result.
        QImage blurred = source;
        for (int y = 0; y < source.height(); ++y)
            for (int x = 0; x < source.width(); ++x) {
                int sum = 0;
                int count = 0;
                for (int step = -radius; step <= radius; ++step) {
                    const int sx = across ? x + step : x;
                    const int sy = across ? y : y + step;
                    // Neighbours outside the picture are left out of sum and count alike, so
                    // borders do not darken: with radius 2, the pixel at x = 0 averages three
                    // values. The radius must not be negative, or count stays 0 for the division.
                    if (sx < 0 || sy < 0 || sx >= source.width() || sy >= source.height())
                        continue;
                    sum += source.constScanLine(sy)[sx];
                    ++count;
                }
                blurred.scanLine(y)[x] = uchar(sum / count);
            }
        source = blurred;
    }
    return source;
}

} // namespace BarcodePictures
