/*
 * Turns inches into device units, makes fonts once, shapes text and gathers glyphs so that a
 * page's text is painted in few calls. Shape gets its font through Font, then answers a kept
 * layout or makes one with ShapeLine; the caller hands the resulting runs to AddText, and
 * PaintText draws what has gathered. PaintText must run before the device moves on to another
 * page, or the waiting glyphs would land there.
 */
#include "reports/ReportCanvas.h"

#include "reports/OneLineLayout.h"

#include <QPaintDevice>
#include <QPainter>
#include <algorithm>

namespace {
// Enough for the repeating values of a report's columns; when it is full,
// all are dropped and kept again as they come back.
constexpr std::size_t KeptTexts = 4096;
} // namespace

ReportCanvas::ReportCanvas(QPainter& painter)
    : painter_(painter), dotsPerInchX_(painter.device()->logicalDpiX()), dotsPerInchY_(painter.device()->logicalDpiY())
{
}

QPointF ReportCanvas::ToDevice(QPointF inches) const
{
    return {inches.x() * dotsPerInchX_, inches.y() * dotsPerInchY_};
}

QRectF ReportCanvas::ToDevice(const QRectF& inches) const
{
    // Both corners are converted on their own, so the width scales with the horizontal resolution
    // and the height with the vertical one.
    return {ToDevice(inches.topLeft()), ToDevice(inches.bottomRight())};
}

const QFont& ReportCanvas::Font(const ReportFont& font)
{
    const auto made =
        std::find_if(fonts_.begin(), fonts_.end(), [&](const MadeFont& entry) { return entry.Asked == font; });
    if (made != fonts_.end())
        return made->Font;
    QFont qfont(font.Family);
    qfont.setPointSizeF(font.Size);
    qfont.setBold(font.Bold);
    qfont.setItalic(font.Italic);
    qfont.setUnderline(font.Underline);
    return fonts_.emplace_back(font, qfont).Font;
}

ShapedText ReportCanvas::ShapeLine(const QString& text, const QFont& font) const
{
    const OneLineLayout layout(text, font, painter_.device());
    const QTextLine& line = layout.Line();
    return {line.glyphRuns(), line.ascent(), line.descent(), line.naturalTextWidth()};
}

const ShapedText& ReportCanvas::Shape(const QString& text, const ReportFont& font)
{
    const QFont& qfont = Font(font);
    // The font's address can stand for the font because Font answers the same object for equal
    // requests.
    const ShapeKey key{&qfont, text};
    if (const auto kept = shaped_.find(key); kept != shaped_.end())
        return kept->second;
    // Most texts of a report show once: titles, ISBNs. Keeping every one
    // would cost more than shaping it; a text is kept once it is seen again.
    const std::size_t hash = ShapeKeyHash()(key);
    // Each slot remembers one hash. A text hashing to 8200 takes slot 8 of 8192 and goes unkept;
    // when it comes again it matches and is kept. Had a text hashing to 8 come in between, it
    // would have taken the slot, and the first would count as new again.
    std::size_t& seen = seenOnce_[hash % seenOnce_.size()];
    if (seen != hash) {
        seen = hash;
        unkept_ = ShapeLine(text, qfont);
        return unkept_;
    }
    // Clearing also ends the life of kept texts handed out earlier, which is why a caller must
    // copy one it needs beyond the next call.
    if (shaped_.size() >= KeptTexts)
        shaped_.clear();
    return shaped_.emplace(key, ShapeLine(text, qfont)).first->second;
}

void ReportCanvas::AddText(const QGlyphRun& glyphs, QPointF origin, const QColor& color)
{
    if (glyphs.underline() || glyphs.overline() || glyphs.strikeOut()) {
        painter_.setPen(color);
        painter_.drawGlyphRun(origin, glyphs);
        return;
    }
    auto pending = std::find_if(pending_.begin(), pending_.end(), [&](const PendingText& text) {
        return text.Font == glyphs.rawFont() && text.Color == color;
    });
    if (pending == pending_.end())
        pending = pending_.insert(pending_.end(), {glyphs.rawFont(), color, {}, {}});
    // Indexes and positions grow in step: the glyph at one place in the first list is drawn at the
    // same place in the second. Adding the origin makes the positions absolute, so PaintText can
    // draw runs of different origins together from the zero point.
    pending->Indexes.append(glyphs.glyphIndexes());
    const QList<QPointF> positions = glyphs.positions();
    for (const QPointF& position : positions)
        pending->Positions.push_back(position + origin);
}

void ReportCanvas::PaintText()
{
    for (PendingText& text : pending_) {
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
