/*
 * Fits pictures into a box and decides whether two pictures count as the same, pixel by pixel
 * within a tolerance. SameValue relies on that comparison when a picture control is checked for
 * changes.
 */
#include "bindkit/TableConnection.h"

#include <algorithm>
#include <cstdlib>

namespace BindKit {

namespace {

// A picture that went through lossy storage differs from the original by a
// little in each channel; this much still counts as the same picture.
constexpr int ChannelTolerance = 50;

// The limit is inclusive and holds for each channel alone: reds of 100 and 150 are close, 100 and
// 151 are not, however well the other channels agree.
bool ChannelsClose(QRgb a, QRgb b)
{
    return std::abs(qRed(a) - qRed(b)) <= ChannelTolerance && std::abs(qGreen(a) - qGreen(b)) <= ChannelTolerance
           && std::abs(qBlue(a) - qBlue(b)) <= ChannelTolerance && std::abs(qAlpha(a) - qAlpha(b)) <= ChannelTolerance;
}

} // namespace

QImage TableConnection::ScaleImageTo(const QImage& picture, int width, int height)
{
    if (picture.isNull())
        return {};
    // The smaller ratio keeps both sides within the box: 400 x 200 into 100 x 100 takes min(0.25,
    // 0.5) and gives 100 x 50.
    const double ratio =
        std::min(static_cast<double>(width) / picture.width(), static_cast<double>(height) / picture.height());
    const QSize size(static_cast<int>(picture.width() * ratio), static_cast<int>(picture.height() * ratio));
    return picture.scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
}

bool TableConnection::ArePicturesIdentical(const QImage& picture1, const QImage& picture2)
{
    if (picture1.isNull() || picture2.isNull() || picture1.size() != picture2.size())
        return false;
    // With both in one 32-bit format, the scan lines can be read as QRgb whatever formats the
    // pictures came in.
    const QImage first = picture1.convertToFormat(QImage::Format_ARGB32);
    const QImage second = picture2.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < first.height(); ++y) {
        const auto* line1 = reinterpret_cast<const QRgb*>(first.constScanLine(y));
        const auto* line2 = reinterpret_cast<const QRgb*>(second.constScanLine(y));
        for (int x = 0; x < first.width(); ++x)
            if (!ChannelsClose(line1[x], line2[x]))
                return false;
    }
    return true;
}

} // namespace BindKit
