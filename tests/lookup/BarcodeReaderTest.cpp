/*
 * Draws barcodes, spoils them by turning, blurring, shrinking or recolouring, and checks what
 * ReadIsbnBarcode makes of them. Both tests walk a table of pictures and compare the kind of
 * result and the text read. The first table holds pictures that must give their ISBN, the second
 * those that must not. Pictures are made in memory, so no image files are needed.
 */
#include "lookup/BarcodeReader.h"
#include "support/BarcodePictures.h"

#include <QImage>
#include <gtest/gtest.h>

namespace {

using namespace BarcodePictures;

const QString Fox = QStringLiteral("9780140328721");

TEST(BarcodeReaderTest, ABooksBarcodeIsReadAsItsIsbnHoweverTheCameraTookIt)
{
    const QString Other = QStringLiteral("9791034900060");
    const struct
    {
        const char* Name;
        QImage Picture;
        QString Isbn;
    } pictures[] = {{"clean", Ean13(Fox), Fox},
                    {"small", Ean13(Fox, 120, 50), Fox},
                    {"upside down", Turned(Ean13(Fox), 180), Fox},
                    {"on its side", Turned(Ean13(Fox), 90), Fox},
                    {"slightly turned", Turned(Ean13(Fox), 7), Fox},
                    {"blurred", Blurred(Ean13(Fox, 600, 200), 2), Fox},
                    {"turned and blurred", Blurred(Turned(Ean13(Fox), -5), 1), Fox},
                    {"in colour", Turned(Ean13(Fox), 0).convertToFormat(QImage::Format_ARGB32), Fox},
                    {"979 prefix", Ean13(Other), Other}};
    for (const auto& picture : pictures) {
        const BarcodeReading reading = ReadIsbnBarcode(picture.Picture);
        EXPECT_EQ(reading.Result, BarcodeReading::Isbn) << picture.Name;
        EXPECT_EQ(reading.Text, picture.Isbn) << picture.Name;
    }
}

TEST(BarcodeReaderTest, APictureWithoutABooksBarcodeSaysWhatItHolds)
{
    QImage blank(400, 300, QImage::Format_RGB32);
    blank.fill(Qt::white);
    QImage stripes = blank;
    // Black bars 6 pixels wide start at 0, 20, 40 and so on up to 380, leaving white gaps of 14.
    // The last bar ends at x = 385, inside the 400 pixel width, so setPixel stays within the
    // image.
    for (int x = 0; x < stripes.width(); x += 20)
        for (int y = 0; y < stripes.height(); ++y)
            for (int w = 0; w < 6; ++w)
                stripes.setPixel(x + w, y, qRgb(0, 0, 0));
    // NotIsbn still carries the number read, while NoBarcode comes with empty text. The grocery's
    // number starts with 400 and not with 978 or 979. The last picture has the same size as
    // "small" in the test above, which is read, so only the blur makes the difference.
    const struct
    {
        const char* Name;
        QImage Picture;
        BarcodeReading::Kind Result;
        QString Text;
    } pictures[] = {{"no picture", QImage(), BarcodeReading::NoBarcode, {}},
                    {"blank", blank, BarcodeReading::NoBarcode, {}},
                    {"stripes that are no barcode", stripes, BarcodeReading::NoBarcode, {}},
                    {"a grocery's EAN", Ean13("4006381333931"), BarcodeReading::NotIsbn, "4006381333931"},
                    {"blurred past reading", Blurred(Ean13(Fox, 120, 50), 6), BarcodeReading::NoBarcode, {}}};
    for (const auto& picture : pictures) {
        const BarcodeReading reading = ReadIsbnBarcode(picture.Picture);
        EXPECT_EQ(reading.Result, picture.Result) << picture.Name;
        EXPECT_EQ(reading.Text, picture.Text) << picture.Name;
    }
}

} // namespace
