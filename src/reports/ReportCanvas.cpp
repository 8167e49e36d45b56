#include "reports/ReportCanvas.h"

#include "reports/OneLineLayout.h"

#include <QPaintDevice>
#include <QPainter>
#include <algorithm>

namespace
{
// Enough for the repeating values of a report's columns; when it is full,
// all are dropped and kept again as they come back.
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
    return Made(font).Font;
}

ReportCanvas::MadeFont& ReportCanvas::Made(const ReportFont& font)
{
    const auto made =
        std::find_if(fonts_.begin(), fonts_.end(), [&](const MadeFont& entry) { return entry.Asked == font; });
    if (made != fonts_.end())
        return *made;
    QFont qfont(font.Family);
    qfont.setPointSizeF(font.Size);
    qfont.setBold(font.Bold);
    qfont.setItalic(font.Italic);
    qfont.setUnderline(font.Underline);
    return fonts_.emplace_back(font, qfont, CharacterGlyphs(qfont, painter_.device()));
}

ShapedText ReportCanvas::ShapeLine(const QString& text, MadeFont& font) const
{
    if (std::optional<ShapedText> set = font.Glyphs.Set(text))
        return *std::move(set);
    const OneLineLayout layout(text, font.Font, painter_.device());
    const QTextLine& line = layout.Line();
    return { line.glyphRuns(), line.ascent(), line.descent(), line.naturalTextWidth() };
}

const ShapedText& ReportCanvas::Shape(const QString& text, const ReportFont& font)
{
    MadeFont& made = Made(font);
    const ShapeKey key{ &made.Font, text };
    if (const auto kept = shaped_.find(key); kept != shaped_.end())
        return kept->second;
    // Most texts of a report show once: titles, ISBNs. Keeping every one
    // would cost more than shaping it; a text is kept once it is seen again.
    const std::size_t hash = ShapeKeyHash()(key);
    std::size_t& seen = seenOnce_[hash % seenOnce_.size()];
    if (seen != hash)
    {
        seen = hash;
        unkept_ = ShapeLine(text, made);
        return unkept_;
    }
    if (shaped_.size() >= KeptTexts)
        shaped_.clear();
    return shaped_.emplace(key, ShapeLine(text, made)).first->second;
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
    else if (std::optional<ShapedText> start = Made(font).Glyphs.SetStart(text, room))
    {
        unkept_ = *std::move(start);
        return unkept_;
    }
    return Shape(text, font);
}

void ReportCanvas::AddText(const QGlyphRun& glyphs, QPointF origin, const QColor& color)
{
    if (glyphs.underline() || glyphs.overline() || glyphs.strikeOut())
    {
        painter_.setPen(color);
        painter_.drawGlyphRun(origin, glyphs);
        return;
    }
    auto pending = std::find_if(pending_.begin(), pending_.end(), [&](const PendingText& text) {
        return text.Font == glyphs.rawFont() && text.Color == color;
    });
    if (pending == pending_.end())
        pending = pending_.insert(pending_.end(), { glyphs.rawFont(), color, {}, {} });
    pending->Indexes.append(glyphs.glyphIndexes());
    const QList<QPointF> positions = glyphs.positions();
    for (const QPointF& position : positions)
        pending->Positions.push_back(position + origin);
}

void ReportCanvas::PaintText()
{
    for (PendingText& text : pending_)
    {
        if (text.Indexes.isEmpty())
            continue;
        QGlyphRun glyphs;
        glyphs.setRawFont(text.Font);
        glyphs.setGlyphIndexes(text.Indexes);
        glyphs.setPositions(text.Positions);
        painter_.setPen(text.Color);
        painter_.drawGlyphRun(QPointF(), glyphs);
    }
    pending_.clear();
}
