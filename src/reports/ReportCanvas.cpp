#include "reports/ReportCanvas.h"

#include <QPaintDevice>
#include <QPainter>

ReportCanvas::ReportCanvas(QPainter& painter)
    : painter_(painter),
      dotsPerInchX_(painter.device()->logicalDpiX()),
      dotsPerInchY_(painter.device()->logicalDpiY())
{
}

QPointF ReportCanvas::ToDevice(QPointF inches) const
{
    return { inches.x() * dotsPerInchX_, inches.y() * dotsPerInchY_ };
}

QRectF ReportCanvas::ToDevice(const QRectF& inches) const
{
    return { ToDevice(inches.topLeft()), ToDevice(inches.bottomRight()) };
}
