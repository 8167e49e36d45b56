#include "bindkit/ImageViewer.h"

#include "bindkit/TableConnection.h"
#include "platform/db/DatabaseColumn.h"

#include <QDragEnterEvent>
#include <QDropEvent>
#include <QMimeData>
#include <QMimeDatabase>
#include <QPainter>
#include <QUrl>

namespace BindKit {

namespace {

// The dropped files the viewer takes: JPEG pictures on the local disk.
QString DroppedJPEGFile(const QMimeData& data)
{
    const QMimeDatabase types;
    for (const QUrl& url : data.urls()) {
        if (url.isLocalFile() && types.mimeTypeForFile(url.toLocalFile()).inherits(QStringLiteral("image/jpeg")))
            return url.toLocalFile();
    }
    return {};
}

bool CarriesPicture(const QMimeData& data)
{
    return data.hasImage() && !qvariant_cast<QImage>(data.imageData()).isNull();
}

// The picture a drop carries: the picture itself, else the dropped file
// opened as one; null when it carries neither or the file is no picture.
QImage DroppedPicture(const QMimeData& data)
{
    if (CarriesPicture(data))
        return qvariant_cast<QImage>(data.imageData());
    const QString file = DroppedJPEGFile(data);
    return file.isEmpty() ? QImage() : QImage(file);
}

} // namespace

ImageViewer::ImageViewer(QWidget* parent) : QWidget(parent)
{
    setEnabled(false);
    OpenOnFirstShow(this);
}

void ImageViewer::SetImage(const QImage& image)
{
    image_ = image;
    update();
}

void ImageViewer::ShowValue(const DatabaseColumn* value, int)
{
    CurrentImage = value ? value->PictureValue() : QImage();
    if (CurrentImage.isNull()) {
        SetImage({});
        return;
    }
    // A margin of a tenth keeps the picture clear of the viewer's edges.
    SetImage(
        TableConnection::ScaleImageTo(CurrentImage, static_cast<int>(0.9 * width()), static_cast<int>(0.9 * height())));
}

void ImageViewer::Open()
{
    setAcceptDrops(true);
    EntryControl::Open();
}

void ImageViewer::paintEvent(QPaintEvent*)
{
    if (image_.isNull())
        return;
    // Centred, and reduced to fit when larger than the viewer; never enlarged.
    QSize shown = image_.size();
    if (shown.width() > width() || shown.height() > height())
        shown.scale(size(), Qt::KeepAspectRatio);
    QRect target(QPoint(), shown);
    target.moveCenter(rect().center());
    QPainter painter(this);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(target, image_);
}

void ImageViewer::dragEnterEvent(QDragEnterEvent* event)
{
    const QMimeData& dropped = *event->mimeData();
    if (CarriesPicture(dropped) || !DroppedJPEGFile(dropped).isEmpty())
        event->acceptProposedAction();
}

void ImageViewer::dropEvent(QDropEvent* event)
{
    const QImage picture = DroppedPicture(*event->mimeData());
    CurrentImage = picture;
    SetImage(picture);
    event->acceptProposedAction();
    if (DropObject)
        DropObject(event->mimeData(), event->dropAction());
    ReportChange();
}

} // namespace BindKit
