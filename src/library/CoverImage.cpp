/*
 * Turns a file, an image's bytes or a bare picture into a Cover, or throws CoverRefused with a
 * message naming the source. The three ways in meet in CoverFromBytes: a file is read into bytes
 * and a picture is encoded as PNG, so both pass the same checks of size, format, pixels and
 * completeness. Only then does MadeCover keep the bytes unchanged and add the thumbnail.
 */
#include "library/CoverImage.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QImageWriter>
#include <QSet>

namespace {

// Room for one image of the largest size allowed, 4 bytes a pixel.
constexpr int AllocationLimitMegabytes = MaxCoverSide / 1000 * MaxCoverSide / 1000 * 4;

const QSet<QByteArray>& KeptFormats()
{
    static const QSet<QByteArray> formats{"jpeg", "png", "gif", "bmp", "webp"};
    return formats;
}

[[noreturn]] void Refuse(const QString& name, const QString& why)
{
    throw CoverRefused(QStringLiteral("%1 cannot be a cover: %2").arg(name, why));
}

void RefuseTooManyPixels(const QSize& size, const QString& name)
{
    // A side of exactly 10,000 pixels passes; 10,001 is refused.
    if (size.width() > MaxCoverSide || size.height() > MaxCoverSide)
        Refuse(name, QStringLiteral("it is %1 × %2 pixels, and a cover may have at most %3 on a side.")
                         .arg(size.width())
                         .arg(size.height())
                         .arg(MaxCoverSide));
}

// A decoder fills in what a cut JPEG or PNG lacks and calls it read; the
// format's own end marker tells a whole file.
bool EndsWhole(const QByteArray& bytes, const QByteArray& format)
{
    if (format == "jpeg") {
        // Padding after the end marker is allowed, so a file ending FF D9 00 00 counts as whole.
        // Only the last 1024 bytes are looked at, which bounds the trimming.
        QByteArray end = bytes.right(1024);
        while (end.endsWith('\0') || end.endsWith('\n') || end.endsWith('\r') || end.endsWith(' '))
            end.chop(1);
        return end.endsWith("\xFF\xD9");
    }
    // In a PNG the name IEND is followed by a checksum, so it is searched for near the end rather
    // than expected as the last bytes.
    if (format == "png")
        return bytes.right(1024).contains("IEND");
    return true;
}

QByteArray Encoded(const QImage& image, const char* format)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, format);
    if (qstrcmp(format, "jpeg") == 0)
        writer.setQuality(85);
    // An empty array stands for a failed write. From CoverFromPicture it goes on to Decoded, which
    // finds no kept format in it and refuses.
    if (!writer.write(image))
        return {};
    return bytes;
}

// Opaque covers, nearly all of them, are small as JPEG; one with
// transparency keeps it as PNG.
QByteArray ThumbnailOf(const QImage& image)
{
    // Images are only ever shrunk: 1000 × 1500 becomes 160 × 240 and 1000 × 1000 becomes 160 ×
    // 160, while 100 × 150 stays as it is.
    const QImage small = image.width() > ThumbnailSize.width() || image.height() > ThumbnailSize.height()
                             ? image.scaled(ThumbnailSize, Qt::KeepAspectRatio, Qt::SmoothTransformation)
                             : image;
    return Encoded(small, small.hasAlphaChannel() ? "png" : "jpeg");
}

// Leaves in `format` the lower-case name, with "jpg" turned into "jpeg", that KeptFormats,
// EndsWhole and the finished Cover all go by.
QImage Decoded(const QByteArray& bytes, const QString& name, QByteArray& format)
{
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    reader.setDecideFormatFromContent(true);
    // The limit works out from left to right as 10, 100,000, 100 and then 400 megabytes; Qt gives
    // up on an image that needs more.
    reader.setAllocationLimit(AllocationLimitMegabytes);
    format = reader.format().toLower();
    if (format == "jpg")
        format = "jpeg";
    if (!KeptFormats().contains(format))
        Refuse(name, QStringLiteral("it is not an image in a format Tomekeep keeps (JPEG, PNG, GIF, BMP or WebP)."));
    // Checked on the size the header states, before any pixels are decoded. A size the reader
    // cannot tell is -1 × -1 and passes, which leaves the allocation limit to bound the decoding.
    RefuseTooManyPixels(reader.size(), name);
    QImage image;
    if (!reader.read(&image) || image.isNull())
        Refuse(name, QStringLiteral("its image cannot be read (%1).").arg(reader.errorString()));
    if (!EndsWhole(bytes, format))
        Refuse(name, QStringLiteral("the image is cut short."));
    return image;
}

Cover MadeCover(QByteArray bytes, const QByteArray& format, const QImage& image)
{
    Cover cover;
    cover.Image = std::move(bytes);
    cover.Format = QString::fromLatin1(format);
    cover.Size = image.size();
    cover.Thumbnail = ThumbnailOf(image);
    return cover;
}

QString TooLarge(qint64 bytes)
{
    return QStringLiteral("it holds %1 MB, and a cover may hold at most %2 MB.")
        .arg(double(bytes) / (1024 * 1024), 0, 'f', 1)
        .arg(MaxCoverBytes / (1024 * 1024));
}

} // namespace

Cover CoverFromFile(const QString& path)
{
    const QString name = QDir::toNativeSeparators(path);
    const QFileInfo info(path);
    if (!info.isFile())
        Refuse(name, QStringLiteral("it is not a file."));
    if (info.size() > MaxCoverBytes)
        Refuse(name, TooLarge(info.size()));
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        Refuse(name, file.errorString());
    // One byte more than allowed is asked for, so that a file that grew after its size was taken
    // comes back too long and CoverFromBytes refuses it, without the whole of it being read.
    const QByteArray bytes = file.read(MaxCoverBytes + 1);
    if (file.error() != QFileDevice::NoError)
        Refuse(name, file.errorString());
    return CoverFromBytes(bytes, name);
}

Cover CoverFromBytes(const QByteArray& bytes, const QString& name)
{
    if (bytes.size() > MaxCoverBytes)
        Refuse(name, TooLarge(bytes.size()));
    QByteArray format;
    const QImage image = Decoded(bytes, name, format);
    return MadeCover(bytes, format, image);
}

Cover CoverFromPicture(const QImage& picture, const QString& name)
{
    if (picture.isNull())
        Refuse(name, QStringLiteral("it holds no picture."));
    // Measured before encoding, so that no work goes into a PNG that would be refused afterwards.
    RefuseTooManyPixels(picture.size(), name);
    return CoverFromBytes(Encoded(picture, "png"), name);
}
