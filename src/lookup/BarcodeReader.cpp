/*
 * Searches a grayscale copy of the picture for an EAN-13 barcode and sorts its number into ISBN or
 * not.
 */
#include "lookup/BarcodeReader.h"

#include "lookup/Isbn.h"

// Must precede the include: it makes text() return the std::string that fromStdString takes.
#define ZX_USE_UTF8 1
#include <ZXing/ReadBarcode.h>

BarcodeReading ReadIsbnBarcode(const QImage& picture)
{
    if (picture.isNull())
        return {};
    const QImage gray = picture.convertToFormat(QImage::Format_Grayscale8);
    // The view only points into gray, which must outlive the read. QImage pads rows to four bytes,
    // so 101 pixels take 104.
    const ZXing::ImageView view(gray.constBits(), gray.width(), gray.height(), ZXing::ImageFormat::Lum,
                                int(gray.bytesPerLine()));
    const auto hints = ZXing::DecodeHints()
                           .setFormats(ZXing::BarcodeFormat::EAN13)
                           .setTryHarder(true)
                           .setTryRotate(true)
                           .setEanAddOnSymbol(ZXing::EanAddOnSymbol::Ignore);
    const ZXing::Result result = ZXing::ReadBarcode(view, hints);
    if (!result.isValid())
        return {};
    const QString number = QString::fromStdString(result.text());
    if (const std::optional<QString> isbn = Isbn13Of(number))
        return {BarcodeReading::Isbn, *isbn};
    return {BarcodeReading::NotIsbn, number};
}
