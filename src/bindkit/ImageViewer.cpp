#include "bindkit/ImageViewer.h"

namespace BindKit {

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

void ImageViewer::Open()
{
    EntryControl::Open();
}

void ImageViewer::paintEvent(QPaintEvent* event)
{
    QWidget::paintEvent(event);
}

void ImageViewer::dragEnterEvent(QDragEnterEvent* event)
{
    QWidget::dragEnterEvent(event);
}

void ImageViewer::dropEvent(QDropEvent* event)
{
    QWidget::dropEvent(event);
}

} // namespace BindKit
