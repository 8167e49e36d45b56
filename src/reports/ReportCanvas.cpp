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

// How many glyphs at the end of a shaped prefix the text after it could
// still change: a ligature or a kerning pair joins a character to its next
// one or two.
constexpr qsizetype UnsettledGlyphs = 6;

// A first guess at a character's width, in ems; a narrower text is shaped
// again, further.
constexpr double NarrowCharacter = 0.45;

// Whether the text is in scripts set left to right one character after the
// other (Latin, Greek, Cyrillic), without combining marks or controls: in
// such text a character's glyph depends on its near neighbours only, so the
// start of a text is shaped as the whole text would be.
bool SetCharacterByCharacter(QStringView text)
{
    return std::all_of(text.begin(), text.end(), [](QChar c) {
        const char16_t unit = c.unicode();
        const bool control = unit < 0x20 || (unit >= 0x7F && unit < 0xA0) || unit == 0xAD;
        const bool combining = unit >= 0x300 && unit < 0x370;
        return !control && !combining && unit < 0x530;
    });
}

// Whether the shaped text reaches so far past the room that the glyphs the
// rest of the text could change are all out of it.
bool SettledWithin(const ShapedText& shaped, double room)
{
    QList<QPointF> positions;
    for (const QGlyphRun& run : shaped.Runs)
        positions += run.positions();
    return positions.size() > UnsettledGlyphs && positions[positions.size() - UnsettledGlyphs].x() > room;
}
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

const ShapedText& ReportCanvas::ShapeWithin(const QString& text, const ReportFont& font, double room)
{
    if (SetCharacterByCharacter(text))
    {
        const double em = Font(font).pointSizeF() * dotsPerInchX_ / 72;
        for (qsizetype length = qsizetype(room / (NarrowCharacter * em)) + UnsettledGlyphs; length < text.size();
             length *= 2)
        {
            const ShapedText& start = Shape(text.first(length), font);
            if (SettledWithin(start, room))
                return start;
        }
    }
    return Shape(text, font);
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
