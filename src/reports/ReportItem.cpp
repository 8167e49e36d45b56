#include "reports/ReportItem.h"

#include "reports/ReportCanvas.h"

#include <QGlyphRun>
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
    const QRectF box = canvas.ToDevice(QRectF(Left, sectionTop + Top, Width, Height));
    const double roomLeft = canvas.ToDevice(QPointF(RoomLeft, 0)).x();
    const double roomRight = canvas.ToDevice(QPointF(RoomRight, 0)).x();

    // Shaped once: both the width that decides the cut and the glyphs
    // painted come from this one shaping. Text set from the left starts at
    // the box whatever its width, so only what can show of it is shaped.
    const QString value = OneLine(TextIn(band));
    const ReportFont font{ FontName, FontSize, Bold, Italic, Underline };
    const ShapedText& text = TextAlignment == Alignment::Left ? canvas.ShapeWithin(value, font, roomRight - box.left())
                                                              : canvas.Shape(value, font);

    // The layout's boxes are a little lower than the font's line, so the line
    // is centred on the box rather than cut to it.
    const double lineTop = box.center().y() - (text.Ascent + text.Descent) / 2;
    const double start = TextStart(box, text.Width, TextAlignment);

    // A value wider than its room shows the glyphs that fit in it. Cutting
    // whole glyphs rather than clipping keeps a PDF free of a clip path per
    // value and of the hidden rest of every long title.
    const bool fits = start >= roomLeft && start + text.Width <= roomRight;
    for (const QGlyphRun& glyphs : text.Runs)
    {
        if (fits)
            canvas.AddText(glyphs, QPointF(start, lineTop), TextColor);
        else
            canvas.AddText(glyphs, QPointF(start, lineTop), TextColor, roomLeft - start, roomRight - start);
    }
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
