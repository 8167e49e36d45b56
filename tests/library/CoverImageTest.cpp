/*
 * Checks how encoded bytes, pictures and files become covers with a thumbnail, and how what cannot
 * be a cover is refused. The test images are drawn and encoded in memory, and the broken ones are
 * made by cutting or patching a good encoding. A refusal arrives as a CoverRefused exception,
 * which a helper turns into its reason text, so the tests can compare the wording.
 */
#include "library/CoverImage.h"

#include <QBuffer>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

QByteArray Encoded(const QImage& image, const char* format)
{
    QByteArray bytes;
    // The buffer writes straight into bytes, so bytes is declared first and outlives it.
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, format);
    return bytes;
}

QImage Picture(const QSize& size, QImage::Format format = QImage::Format_RGB32)
{
    QImage image(size, format);
    // A new QImage holds uninitialised pixels until it is filled.
    image.fill(Qt::darkCyan);
    return image;
}

// The checksum that ends a PNG chunk, worked out bit by bit: it starts as all ones and is inverted
// at the end.
quint32 Crc32(const QByteArray& bytes)
{
    quint32 crc = 0xFFFFFFFFu;
    for (const char byte : bytes) {
        // Where char is signed, a byte of 0x80 or more would be sign-extended and disturb the
        // upper 24 bits; the cast prevents that.
        crc ^= quint8(byte);
        // 0u - (crc & 1u) is all ones when the lowest bit is set and zero otherwise, so the
        // constant is mixed in only for a set bit.
        for (int bit = 0; bit < 8; ++bit)
            crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
    }
    return ~crc;
}

// A small PNG whose header claims 30,000 × 30,000 pixels: decoded, it would
// take 3.6 GB.
QByteArray DecompressionBomb()
{
    QByteArray png = Encoded(Picture(QSize(8, 8)), "PNG");
    const qsizetype header = png.indexOf("IHDR");
    // The four letters of IHDR are followed by the width and then the height, four bytes each,
    // highest byte first: 0x00007530 is 30,000.
    for (const qsizetype at : {header + 4, header + 8}) {
        png[at] = 0, png[at + 1] = 0, png[at + 2] = char(0x75), png[at + 3] = char(0x30);
    }
    // The checksum covers the chunk's type (4 bytes) and data (13 bytes), so it is stored 17 bytes
    // after the type begins. It must match the changed header, or a reader could reject the image
    // for its checksum instead of its size.
    const quint32 crc = Crc32(png.mid(header, 4 + 13));
    for (int byte = 0; byte < 4; ++byte)
        png[header + 17 + byte] = char(crc >> (24 - 8 * byte));
    return png;
}

// Runs the offer and gives the reason it was refused, or "(taken)" if nothing was thrown; other
// exceptions pass through and fail the test.
QString Refusal(const std::function<void()>& offer)
{
    try {
        offer();
    } catch (const CoverRefused& refused) {
        return refused.Reason;
    }
    return QStringLiteral("(taken)");
}

} // namespace

TEST(CoverImage, AnImageKeepsItsBytesFormatAndSizeAndGetsASmallThumbnail)
{
    // Qt writes no GIF of its own to test with; it reads them.
    for (const char* format : {"PNG", "JPEG", "BMP"}) {
        const QByteArray bytes = Encoded(Picture(QSize(600, 900)), format);
        const Cover cover = CoverFromBytes(bytes, QStringLiteral("front"));
        EXPECT_EQ(cover.Image, bytes) << format;
        EXPECT_EQ(cover.Format, QString::fromLatin1(format).toLower()) << format;
        EXPECT_EQ(cover.Size, QSize(600, 900)) << format;
        const QImage thumbnail = QImage::fromData(cover.Thumbnail);
        // The thumbnail keeps the 2:3 shape: 900 shrinks to 240, a factor of 4/15, and 600 × 4/15
        // is 160.
        EXPECT_EQ(thumbnail.size(), QSize(160, 240)) << format;
    }
    // Transparency survives in the thumbnail; a small image is not enlarged.
    const Cover clear = CoverFromPicture(Picture(QSize(40, 30), QImage::Format_ARGB32), QStringLiteral("pasted"));
    EXPECT_EQ(clear.Format, QStringLiteral("png"));
    EXPECT_EQ(QImage::fromData(clear.Thumbnail).size(), QSize(40, 30));
    EXPECT_TRUE(QImage::fromData(clear.Thumbnail).hasAlphaChannel());
}

TEST(CoverImage, WhatIsNoWholeImageOfAKeptFormatIsRefusedNamingTheFile)
{
    const QByteArray jpeg = Encoded(Picture(QSize(400, 600)), "JPEG");
    const QByteArray png = Encoded(Picture(QSize(400, 600)), "PNG");
    // Each reason is only a part of the expected text. The bytes of "too large" are no image
    // either, so its reason also shows that the size is judged before the format.
    const struct
    {
        const char* what;
        QByteArray bytes;
        const char* why;
    } cases[]{
        {"text", "Title,Author\nEmma,Jane Austen\n", "not an image in a format Tomekeep keeps"},
        {"empty", QByteArray(), "not an image in a format Tomekeep keeps"},
        {"svg", "<svg xmlns='http://www.w3.org/2000/svg' width='10' height='10'/>", "not an image in a format"},
        {"bomb", DecompressionBomb(), "30000 × 30000 pixels"},
        {"cut jpeg", jpeg.left(jpeg.size() / 2), "cut short"},
        {"cut png", png.left(png.size() - 20), "cannot be read"},
        {"too large", QByteArray(MaxCoverBytes + 1, 'x'), "at most 20 MB"},
    };
    for (const auto& [what, bytes, why] : cases) {
        const QString refusal = Refusal([&] { CoverFromBytes(bytes, QStringLiteral("/home/me/front.jpg")); });
        EXPECT_TRUE(refusal.startsWith(QStringLiteral("/home/me/front.jpg cannot be a cover: "))) << what;
        // The × in the bomb's reason is not ASCII, so the literal is read as UTF-8.
        EXPECT_TRUE(refusal.contains(QString::fromUtf8(why))) << what << ": " << refusal.toStdString();
    }
}

// A 100 MB file is refused by its size, before it is read.
TEST(CoverImage, AFileTooLargeOrMissingIsRefusedUnread)
{
    QTemporaryDir folder;
    const QString huge = folder.filePath(QStringLiteral("huge.jpg"));
    QFile file(huge);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // Sets the length without writing any content. The message gives 100 × 1024 × 1024 bytes as
    // 100.0 MB.
    ASSERT_TRUE(file.resize(100 * 1024 * 1024));
    file.close();
    EXPECT_TRUE(Refusal([&] { CoverFromFile(huge); }).contains(QStringLiteral("100.0 MB")));
    EXPECT_TRUE(Refusal([&] {
                    CoverFromFile(folder.filePath(QStringLiteral("gone.png")));
                }).contains(QStringLiteral("gone.png cannot be a cover: it is not a file.")));
    const QString good = folder.filePath(QStringLiteral("good.png"));
    // With no format given, save chooses it by the file name's suffix.
    ASSERT_TRUE(Picture(QSize(10, 15)).save(good));
    EXPECT_EQ(CoverFromFile(good).Size, QSize(10, 15));
}
