#pragma once

#include "bindkit/EntryControl.h"

#include <QImage>
#include <QWidget>
#include <functional>

class QMimeData;

namespace BindKit {

// A picture bound to one column. The user drops a picture, or a JPEG file,
// onto it; the connection shows the stored picture scaled to the viewer.
class ImageViewer : public QWidget, public EntryControl
{
    Q_OBJECT

public:
    explicit ImageViewer(QWidget* parent = nullptr);

    // The picture last dropped or loaded, at its own size; null for none.
    QImage CurrentImage;

    // Raised with the dropped data and the drop action, before the change is
    // compared with the row.
    std::function<void(const QMimeData*, Qt::DropAction)> DropObject;

    // The picture on show; null for none.
    const QImage& Image() const { return image_; }
    void SetImage(const QImage& image);

    bool HasValue() const override { return !image_.isNull(); }
    QWidget* ControlWidget() override { return this; }
    // The stored picture becomes CurrentImage and is shown scaled to fit.
    void ShowValue(const DatabaseColumn* value, int columnType) override;
    std::optional<QVariant> ReadValue(int) const override { return QVariant(CurrentImage); }

protected:
    void Open() override;
    void paintEvent(QPaintEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    QImage image_;
};

} // namespace BindKit
