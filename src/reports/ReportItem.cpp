#include "reports/ReportItem.h"

#include "reports/EllipsisCut.h"
#include "reports/ReportCanvas.h"

#include <QGlyphRun>
#include <QPainter>
#include <QPen>
#include <algorithm>
#include <cmath>

namespace {
// A text that shrinks to fit takes sizes in steps of a quarter point, so that
// a report's numbers come in a handful of sizes rather than one each.
constexpr double ShrinkStep = 0.25;
// Set smaller than this share of its size, a text could no longer be read:
// it is cut as any other text instead.
constexpr double SmallestShare = 1.0 / 3;
// How far, in ems, a text that grows out of its box keeps from the next
// item, so that the two read as two values rather than run together.
constexpr double NeighbourGap = 0.15;

// Where a text of the given advance starts when aligned in the box.
double TextStart(const QRectF& box, double advance, ReportText::Alignment alignment)
{
    switch (alignment) {
    case ReportText::Alignment::Centre: return box.center().x() - advance / 2;
    case ReportText::Alignment::Right: return box.right() - advance;
    default: return box.left();
    }
}

// How wide a text aligned in the box may be: it grows from the box towards
// the room's edge on the side it is not aligned to, and a centred text grows
// both ways alike, as far as the nearer edge lets it.
double SpanWidth(const QRectF& box, double roomLeft, double roomRight, ReportText::Alignment alignment)
{
    switch (alignment) {
    case ReportText::Alignment::Centre: return 2 * std::min(box.center().x() - roomLeft, roomRight - box.center().x());
    case ReportText::Alignment::Right: return box.right() - roomLeft;
    default: return roomRight - box.left();
    }
}

QString OneLine(QString text)
{
    text.replace(u'\r', u' ');
    text.replace(u'\n', u' ');
    return text;
}

ReportFont FontOf(const ReportText& text, double size)
{
    return {text.FontName, size, text.Bold, text.Italic, text.Underline};
}

// The value in the largest size at which it fits the span; nothing when it
// would have to be too small to read. Valid until the canvas shapes again.
const ShapedText* Shrunk(ReportCanvas& canvas, const ReportText& text, const QString& value, double width, double span)
{
    const double smallest = text.FontSize * SmallestShare;
    for (double size = std::floor(text.FontSize * span / width / ShrinkStep) * ShrinkStep; size >= smallest;
         size -= ShrinkStep) {
        const ShapedText& shrunk = canvas.Shape(value, FontOf(text, size));
        if (shrunk.Width <= span)
            return &shrunk;
    }
    return nullptr;
}

// Paints the shaped line from start on the baseline.
void PaintLine(ReportCanvas& canvas, const ShapedText& line, double start, double baseline, const QColor& color)
{
    const QPointF origin(start, baseline - line.Ascent);
    for (const QGlyphRun& glyphs : line.Runs)
        canvas.AddText(glyphs, origin, color);
}
} // namespace

void ReportText::Paint(ReportCanvas& canvas, double sectionTop, const BandContext& band) const
{
    const QRectF box = canvas.ToDevice(QRectF(Left, sectionTop + Top, Width, Height));
    const double gap = NeighbourGap * FontSize / 72;
    const double span = SpanWidth(box, canvas.ToDevice(QPointF(RoomLeft + gap, 0)).x(),
                                  canvas.ToDevice(QPointF(RoomRight - gap, 0)).x(), TextAlignment);

    // Shaped once: both the width that decides the cut and the glyphs
    // painted come from this one shaping.
    const QString value = OneLine(TextIn(band));
    const ReportFont font = FontOf(*this, FontSize);
    const ShapedText& text = canvas.Shape(value, font);

    // The layout's boxes are a little lower than the font's line, so the line
    // is centred on the box rather than cut to it. A text set smaller stands
    // on the same baseline as its neighbours.
    const double baseline = box.center().y() + (text.Ascent - text.Descent) / 2;
    if (text.Width <= span) {
        PaintLine(canvas, text, TextStart(box, text.Width, TextAlignment), baseline, TextColor);
        return;
    }
    // Kept: the canvas's next shaping takes the place of the text it gave.
    const ShapedText line = text;
    if (ShrinksToFit) {
        if (const ShapedText* shrunk = Shrunk(canvas, *this, value, line.Width, span)) {
            PaintLine(canvas, *shrunk, TextStart(box, shrunk->Width, TextAlignment), baseline, TextColor);
            return;
        }
    }
    // Cutting whole glyphs rather than clipping keeps a PDF free of a clip
    // path per value and of the hidden rest of every long title.
    const ShapedText cut = CutWithEllipsis(line, canvas.Shape(QStringLiteral("…"), font), span,
                                           value.isRightToLeft() ? Qt::RightToLeft : Qt::LeftToRight);
    PaintLine(canvas, cut, TextStart(box, cut.Width, TextAlignment), baseline, TextColor);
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
