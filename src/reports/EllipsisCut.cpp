#include "reports/EllipsisCut.h"

#include <vector>

namespace
{
// A glyph of the line, with where it lies counted from the line's start:
// from its left edge, or from its right edge in a right-to-left line.
struct PlacedGlyph
{
    qsizetype Run;
    quint32 Index;
    QPointF Position;
    double From, To;
};

std::vector<PlacedGlyph> PlaceGlyphs(const ShapedText& line, bool rightToLeft)
{
    std::vector<PlacedGlyph> glyphs;
    for (qsizetype run = 0; run < line.Runs.size(); ++run)
    {
        const QList<quint32> indexes = line.Runs[run].glyphIndexes();
        const QList<QPointF> positions = line.Runs[run].positions();
        const QList<QPointF> advances = line.Runs[run].rawFont().advancesForGlyphIndexes(indexes);
        for (qsizetype glyph = 0; glyph < indexes.size(); ++glyph)
        {
            const double left = positions[glyph].x();
            const double right = left + advances[glyph].x();
            glyphs.push_back({ run, indexes[glyph], positions[glyph], rightToLeft ? line.Width - right : left,
                               rightToLeft ? line.Width - left : right });
        }
    }
    return glyphs;
}

// Where the glyphs that show end: at the furthest glyph with ink that ends
// within the room, so that a blank cut off with its word leaves no gap
// before the ellipsis.
double ShownEnd(const ShapedText& line, const std::vector<PlacedGlyph>& glyphs, double room)
{
    double bound = room;
    bool boundIncluded = true;
    for (;;)
    {
        const PlacedGlyph* last = nullptr;
        for (const PlacedGlyph& glyph : glyphs)
            if ((glyph.To < bound || (boundIncluded && glyph.To == bound)) && (!last || glyph.To > last->To))
                last = &glyph;
        if (!last)
            return 0;
        if (!line.Runs[last->Run].rawFont().boundingRect(last->Index).isEmpty())
            return last->To;
        bound = last->To;
        boundIncluded = false;
    }
}
}

ShapedText CutWithEllipsis(const ShapedText& line, const ShapedText& ellipsis, double room,
                           Qt::LayoutDirection direction)
{
    const bool rightToLeft = direction == Qt::RightToLeft;
    const std::vector<PlacedGlyph> glyphs = PlaceGlyphs(line, rightToLeft);
    const double end = ShownEnd(line, glyphs, room - ellipsis.Width);

    ShapedText cut{ {}, line.Ascent, line.Descent, end + ellipsis.Width };
    // What a right-to-left line keeps moves over to the right of the ellipsis.
    const QPointF keptShift(rightToLeft ? ellipsis.Width - (line.Width - end) : 0, 0);
    for (qsizetype run = 0; run < line.Runs.size(); ++run)
    {
        QList<quint32> indexes;
        QList<QPointF> positions;
        for (const PlacedGlyph& glyph : glyphs)
            if (glyph.Run == run && glyph.To <= end)
            {
                indexes.push_back(glyph.Index);
                positions.push_back(glyph.Position + keptShift);
            }
        if (indexes.isEmpty())
            continue;
        QGlyphRun& kept = cut.Runs.emplace_back(line.Runs[run]);
        kept.setGlyphIndexes(indexes);
        kept.setPositions(positions);
    }

    const QPointF ellipsisShift(rightToLeft ? 0 : end, line.Ascent - ellipsis.Ascent);
    for (QGlyphRun run : ellipsis.Runs)
    {
        QList<QPointF> positions = run.positions();
        for (QPointF& position : positions)
            position += ellipsisShift;
        run.setPositions(positions);
        cut.Runs.push_back(run);
    }
    return cut;
}
