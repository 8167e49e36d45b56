/*
 * Scales pictures to fit a box, keeping their proportions, and leaves comparing two pictures to
 * RowEditor.
 */
#include "bindkit/TableConnection.h"

#include <algorithm>

namespace BindKit {

QImage TableConnection::ScaleImageTo(const QImage& picture, int width, int height)
{
    // A null picture has zero width and height, the divisors below.
    if (picture.isNull())
        return {};
    // The smaller ratio fits both sides: 400x200 into 100x100 takes 0.25, giving 100x50.
    const double ratio =
        std::min(static_cast<double>(width) / picture.width(), static_cast<double>(height) / picture.height());
    const QSize size(static_cast<int>(picture.width() * ratio), static_cast<int>(picture.height() * ratio));
    return picture.scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
}

bool TableConnection::ArePicturesIdentical(const QImage& picture1, const QImage& picture2)
{
    return RowEditor::PicturesIdentical(picture1, picture2);
}

} // namespace BindKit
