#include "reports/ReportCanvas.h"

#include <QPaintDevice>
#include <QPainter>
#include <algorithm>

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

const QFont& ReportCanvas::Font(const ReportFont& font)
{
    const auto made = std::find_if(fonts_.begin(), fonts_.end(), [&](const auto& entry) { return entry.first == font; });
    if (made != fonts_.end())
        return made->second;
    QFont qfont(font.Family);
    qfont.setPointSizeF(font.Size);
    qfont.setBold(font.Bold);
    qfont.setItalic(font.Italic);
    qfont.setUnderline(font.Underline);
    return fonts_.emplace_back(font, qfont).second;
}
