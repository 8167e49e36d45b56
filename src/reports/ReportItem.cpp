#include "reports/ReportItem.h"

#include "reports/ReportCanvas.h"

#include <QPainter>
#include <QPen>

namespace
{
// Where a text of the given advance starts when aligned in the box.
double TextStart(const QRectF& box, double advance, ReportText::Alignment alignment)
{
    switch (alignment)
    {
    case ReportText::Alignment::Centre:
        return box.center().x() - advance / 2;
    case ReportText::Alignment::Right:
        return box.right() - advance;
    default:
        return box.left();
    }
}

QString OneLine(QString text)
{
    text.replace(u'\r', u' ');
    text.replace(u'\n', u' ');
    return text;
}
}

void ReportText::Paint(ReportCanvas& canvas, double sectionTop, const BandContext& band) const
{
    QPainter& painter = canvas.Painter();
    // Shaped once: both the width that decides the clipping and the drawing
    // come from this one line.
    const QTextLine line = canvas.Line(OneLine(TextIn(band)), { FontName, FontSize, Bold, Italic, Underline });

    // The layout's boxes are a little lower than the font's line, so the line
    // is centred on the box rather than cut to it.
    const QRectF box = canvas.ToDevice(QRectF(Left, sectionTop + Top, Width, Height));
    const double lineHeight = line.ascent() + line.descent();
    const double lineTop = box.center().y() - lineHeight / 2;
    const double advance = line.naturalTextWidth();
    const double start = TextStart(box, advance, TextAlignment);
    const double roomLeft = canvas.ToDevice(QPointF(RoomLeft, 0)).x();
    const double roomRight = canvas.ToDevice(QPointF(RoomRight, 0)).x();

    // Clipping is costly in a PDF: only a text that overflows its room pays for it.
    const bool overflows = start < roomLeft || start + advance > roomRight;
    if (overflows)
        painter.setClipRect(QRectF(roomLeft, lineTop, roomRight - roomLeft, lineHeight));
    painter.setPen(TextColor);
    line.draw(&painter, QPointF(start, lineTop));
    if (overflows)
        painter.setClipping(false);
}

void ReportLine::Paint(ReportCanvas& canvas, double sectionTop, const BandContext&) const
{
    QPainter& painter = canvas.Painter();
    QPen pen(LineColor, canvas.Point(), LineStyle == Style::Broken ? Qt::DashLine : Qt::SolidLine);
    pen.setCapStyle(Qt::FlatCap);
    painter.setPen(pen);
    const QPointF offset(0, sectionTop);
    painter.drawLine(canvas.ToDevice(From + offset), canvas.ToDevice(To + offset));
}
