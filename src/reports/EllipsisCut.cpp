#include "reports/EllipsisCut.h"

#include <vector>

namespace {
// Where each glyph of the line ends, counted from the line's start (its
// right edge in a right-to-left line), run after run.
std::vector<double> GlyphEnds(const ShapedText& line, bool rightToLeft)
{
    std::vector<double> ends;
    for (const QGlyphRun& run : line.Runs) {
        const QList<QPointF> positions = run.positions();
        const QList<QPointF> advances = run.rawFont().advancesForGlyphIndexes(run.glyphIndexes());
        ends.reserve(ends.size() + std::size_t(positions.size()));
        for (qsizetype glyph = 0; glyph < positions.size(); ++glyph)
            ends.push_back(rightToLeft ? line.Width - positions[glyph].x()
                                       : positions[glyph].x() + advances[glyph].x());
    }
    return ends;
}

// Whether the glyph, counted over all runs, leaves a mark.
bool HasInk(const ShapedText& line, std::size_t glyph)
{
    for (const QGlyphRun& run : line.Runs) {
        const auto count = std::size_t(run.glyphIndexes().size());
        if (glyph < count)
            return !run.rawFont().boundingRect(run.glyphIndexes()[qsizetype(glyph)]).isEmpty();
        glyph -= count;
    }
    return false;
}

// Where the glyphs that show end: at the furthest glyph with ink that ends
// within the room, so that a blank cut off with its word leaves no gap
// before the ellipsis.
double ShownEnd(const ShapedText& line, const std::vector<double>& ends, double room)
{
    double bound = room;
    bool boundIncluded = true;
    for (;;) {
        std::size_t last = ends.size();
        for (std::size_t glyph = 0; glyph < ends.size(); ++glyph)
            if ((ends[glyph] < bound || (boundIncluded && ends[glyph] == bound))
                && (last == ends.size() || ends[glyph] > ends[last]))
                last = glyph;
        if (last == ends.size())
            return 0;
        if (HasInk(line, last))
            return ends[last];
        bound = ends[last];
        boundIncluded = false;
    }
}
} // namespace

ShapedText CutWithEllipsis(const ShapedText& line, const ShapedText& ellipsis, double room,
                           Qt::LayoutDirection direction)
{
    const bool rightToLeft = direction == Qt::RightToLeft;
    const std::vector<double> ends = GlyphEnds(line, rightToLeft);
    const double end = ShownEnd(line, ends, room - ellipsis.Width);

    ShapedText cut{{}, line.Ascent, line.Descent, end + ellipsis.Width};
    // What a right-to-left line keeps moves over to the right of the ellipsis.
    const QPointF keptShift(rightToLeft ? ellipsis.Width - (line.Width - end) : 0, 0);
    auto glyphEnd = ends.begin();
    for (const QGlyphRun& run : line.Runs) {
        const QList<quint32> indexes = run.glyphIndexes();
        const QList<QPointF> positions = run.positions();
        QList<quint32> keptIndexes;
        QList<QPointF> keptPositions;
        keptIndexes.reserve(indexes.size());
        keptPositions.reserve(indexes.size());
        for (qsizetype glyph = 0; glyph < indexes.size(); ++glyph, ++glyphEnd)
            if (*glyphEnd <= end) {
                keptIndexes.push_back(indexes[glyph]);
                keptPositions.push_back(positions[glyph] + keptShift);
            }
        if (keptIndexes.isEmpty())
            continue;
        QGlyphRun& kept = cut.Runs.emplace_back(run);
        kept.setGlyphIndexes(keptIndexes);
        kept.setPositions(keptPositions);
    }

    const QPointF ellipsisShift(rightToLeft ? 0 : end, line.Ascent - ellipsis.Ascent);
    for (QGlyphRun run : ellipsis.Runs) {
        QList<QPointF> positions = run.positions();
        for (QPointF& position : positions)
            position += ellipsisShift;
        run.setPositions(positions);
        cut.Runs.push_back(run);
    }
    return cut;
}
