#include "reports/ReportCanvas.h"

#include <QPaintDevice>
#include <QPainter>
#include <QTextLayout>
#include <algorithm>

namespace
{
// Enough for the repeating values of a report's columns; unique values such
// as titles pass through and are dropped with the rest when it is full.
constexpr std::size_t KeptTexts = 4096;
}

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

const ShapedText& ReportCanvas::Shape(const QString& text, const ReportFont& font)
{
    const QFont& qfont = Font(font);
    if (shaped_.size() >= KeptTexts)
        shaped_.clear();
    const auto [entry, made] = shaped_.try_emplace(ShapeKey{ &qfont, text });
    ShapedText& shaped = entry->second;
    if (made)
    {
        QTextLayout layout(text, qfont, painter_.device());
        // Without the cache the layout drops its glyphs at endLayout and
        // would shape the text again to hand them out.
        layout.setCacheEnabled(true);
        layout.beginLayout();
        const QTextLine line = layout.createLine();
        layout.endLayout();
        shaped.Runs = line.glyphRuns();
        shaped.Ascent = line.ascent();
        shaped.Descent = line.descent();
        shaped.Width = line.naturalTextWidth();
    }
    return shaped;
}

void ReportCanvas::AddText(const QGlyphRun& glyphs, QPointF origin, const QColor& color)
{
    if (glyphs.isEmpty())
        return;
    if (glyphs.underline() || glyphs.overline() || glyphs.strikeOut())
    {
        painter_.setPen(color);
        painter_.drawGlyphRun(origin, glyphs);
        return;
    }
    const QRawFont font = glyphs.rawFont();
    auto pending = std::find_if(pending_.begin(), pending_.end(),
                                [&](const PendingText& text) { return text.Font == font && text.Color == color; });
    if (pending == pending_.end())
        pending = pending_.insert(pending_.end(), PendingText{ font, color, {}, {} });
    pending->Indexes += glyphs.glyphIndexes();
    for (const QPointF position : glyphs.positions())
        pending->Positions << position + origin;
}

void ReportCanvas::PaintText()
{
    for (PendingText& text : pending_)
    {
        QGlyphRun glyphs;
        glyphs.setRawFont(text.Font);
        glyphs.setGlyphIndexes(text.Indexes);
        glyphs.setPositions(text.Positions);
        painter_.setPen(text.Color);
        painter_.drawGlyphRun(QPointF(), glyphs);
    }
    pending_.clear();
}
