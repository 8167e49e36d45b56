#pragma once

#include <QPointF>
#include <QRectF>

class QPainter;

// A painter on one page of a paged device, addressed in inches from the top
// left of the page's paint area. Sizes are turned into device units here and
// nowhere else, so the same layout comes out alike on a printer and in a PDF.
class ReportCanvas
{
public:
    // The painter must be active on its device.
    explicit ReportCanvas(QPainter& painter);

    QPainter& Painter() const { return painter_; }
    QPointF ToDevice(QPointF inches) const;
    QRectF ToDevice(const QRectF& inches) const;
    // One typographic point in device units, for pen widths.
    double Point() const { return dotsPerInchY_ / 72.0; }

private:
    QPainter& painter_;
    double dotsPerInchX_;
    double dotsPerInchY_;
};
