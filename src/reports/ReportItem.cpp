#include "reports/ReportItem.h"

#include "reports/ReportCanvas.h"

#include <QFont>
#include <QFontMetricsF>
#include <QPainter>
#include <QPen>

namespace
{
Qt::Alignment HorizontalFlag(ReportText::Alignment alignment)
{
    switch (alignment)
    {
    case ReportText::Alignment::Centre:
        return Qt::AlignHCenter;
    case ReportText::Alignment::Right:
        return Qt::AlignRight;
    default:
        return Qt::AlignLeft;
    }
}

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
    QFont font(FontName);
    font.setPointSizeF(FontSize);
    font.setBold(Bold);
    font.setItalic(Italic);
    font.setUnderline(Underline);
    const QFontMetricsF metrics(font, painter.device());
    const QString text = OneLine(TextIn(band));

    // The layout's boxes are a little lower than the font's line, so the line
    // is centred on the box rather than cut to it.
    const QRectF box = canvas.ToDevice(QRectF(Left, sectionTop + Top, Width, Height));
    const QRectF line(box.left(), box.center().y() - metrics.height() / 2, box.width(), metrics.height());
    const double advance = metrics.horizontalAdvance(text);
    const double start = TextStart(box, advance, TextAlignment);
    const double roomLeft = canvas.ToDevice(QPointF(RoomLeft, 0)).x();
    const double roomRight = canvas.ToDevice(QPointF(RoomRight, 0)).x();

    painter.save();
    if (start < roomLeft || start + advance > roomRight)
        painter.setClipRect(QRectF(roomLeft, line.top(), roomRight - roomLeft, line.height()));
    painter.setFont(font);
    painter.setPen(TextColor);
    painter.drawText(line, HorizontalFlag(TextAlignment) | Qt::AlignVCenter | Qt::TextSingleLine | Qt::TextDontClip,
                     text);
    painter.restore();
}

void ReportLine::Paint(ReportCanvas& canvas, double sectionTop, const BandContext&) const
{
    QPainter& painter = canvas.Painter();
    QPen pen(LineColor, canvas.Point(), LineStyle == Style::Broken ? Qt::DashLine : Qt::SolidLine);
    pen.setCapStyle(Qt::FlatCap);
    painter.save();
    painter.setPen(pen);
    const QPointF offset(0, sectionTop);
    painter.drawLine(canvas.ToDevice(From + offset), canvas.ToDevice(To + offset));
    painter.restore();
}
