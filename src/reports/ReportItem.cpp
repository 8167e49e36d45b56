#include "reports/ReportItem.h"

#include "reports/ReportCanvas.h"

#include <QGlyphRun>
#include <QPainter>
#include <QPen>
#include <QRawFont>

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

// The glyphs of a run that fit whole between left and right (device units,
// relative to where the run is drawn).
QGlyphRun FittingPart(const QGlyphRun& run, double left, double right)
{
    const QList<quint32> indexes = run.glyphIndexes();
    const QList<QPointF> positions = run.positions();
    const QList<QPointF> advances = run.rawFont().advancesForGlyphIndexes(indexes);
    QList<quint32> fittingIndexes;
    QList<QPointF> fittingPositions;
    for (qsizetype glyph = 0; glyph < indexes.size(); ++glyph)
    {
        const double x = positions[glyph].x();
        if (x >= left && x + advances[glyph].x() <= right)
        {
            fittingIndexes << indexes[glyph];
            fittingPositions << positions[glyph];
        }
    }
    QGlyphRun fitting = run;
    fitting.setGlyphIndexes(fittingIndexes);
    fitting.setPositions(fittingPositions);
    return fitting;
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
        canvas.AddText(fits ? glyphs : FittingPart(glyphs, roomLeft - start, roomRight - start),
                       QPointF(start, lineTop), TextColor);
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
