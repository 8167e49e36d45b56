/*
 * Cuts shaped lines to many widths and compares each result glyph by glyph with the uncut line.
 * The canvas shapes the text and the ellipsis, and the cut works on those shaped runs alone. Both
 * lines are then flattened into glyph lists sorted by position, so that they compare equal however
 * their glyphs are divided into runs.
 */
#include "reports/EllipsisCut.h"

#include "reports/ReportCanvas.h"

#include <QBuffer>
#include <QPainter>
#include <QPdfWriter>
#include <algorithm>
#include <gtest/gtest.h>

namespace {
struct Glyph
{
    quint32 Index;
    QPointF Position;
    bool Blank;
    // Blank takes no part, and x may differ by less than 1e-6, because moved positions carry
    // rounding errors.
    bool operator==(const Glyph& other) const
    {
        return Index == other.Index && qAbs(Position.x() - other.Position.x()) < 1e-6
               && Position.y() == other.Position.y();
    }
};

void PrintTo(const Glyph& glyph, std::ostream* out)
{
    *out << glyph.Index << '@' << glyph.Position.x();
}

// The line's glyphs from left to right.
std::vector<Glyph> GlyphsOf(const ShapedText& line)
{
    std::vector<Glyph> glyphs;
    for (const QGlyphRun& run : line.Runs) {
        // Glyph indexes belong to one font, so the index of the space is looked up anew for each
        // run.
        const quint32 blank = run.rawFont().glyphIndexesForString(QStringLiteral(" ")).value(0);
        for (qsizetype i = 0; i < run.glyphIndexes().size(); ++i)
            glyphs.push_back({run.glyphIndexes()[i], run.positions()[i], run.glyphIndexes()[i] == blank});
    }
    // Runs need not come in visual order when directions mix; glyphs at the same x keep their
    // order.
    std::stable_sort(glyphs.begin(), glyphs.end(),
                     [](const Glyph& a, const Glyph& b) { return a.Position.x() < b.Position.x(); });
    return glyphs;
}

// A cut right-to-left line keeps its right end, so its glyphs move by the difference in width: cut
// from 300 to 100, a glyph at 290 lands at 90.
std::vector<Glyph> Moved(std::vector<Glyph> glyphs, double by)
{
    for (Glyph& glyph : glyphs)
        glyph.Position.rx() += by;
    return glyphs;
}
} // namespace

// A cut line shows the start of the text as it was set, then the ellipsis,
// all within the room; a right-to-left line starts at its right.
TEST(EllipsisCutTest, KeepsTheStartOfTheLineAndEndsWithTheEllipsisWithinTheRoom)
{
    QBuffer unwritten;
    unwritten.open(QIODevice::WriteOnly);
    QPdfWriter writer(&unwritten);
    QPainter painter(&writer);
    ReportCanvas canvas(painter);
    const ReportFont font{QStringLiteral("Helvetica"), 12, false, false, false};
    const ShapedText ellipsis = canvas.Shape(QStringLiteral("…"), font);
    ASSERT_EQ(GlyphsOf(ellipsis).size(), 1u);
    const quint32 ellipsisGlyph = GlyphsOf(ellipsis)[0].Index;

    const struct
    {
        QString Text;
        Qt::LayoutDirection Direction;
    } cases[] = {
        {QStringLiteral("Overture to a title far too long for its column"), Qt::LeftToRight},
        {QStringLiteral("Affinity of flowers, official baffling offers"), Qt::LeftToRight},
        {QStringLiteral("عربي مع أرقام طويلة جدا في عنوان"), Qt::RightToLeft},
    };
    for (const auto& [text, direction] : cases) {
        const ShapedText line = canvas.Shape(text, font);
        const std::vector<Glyph> whole = GlyphsOf(line);
        for (double inches = 0.3; inches < 1.5; inches += 0.05) {
            const double room = canvas.ToDevice(QPointF(inches, 0)).x();
            SCOPED_TRACE(text.toStdString() + " in " + std::to_string(inches));
            const ShapedText cut = CutWithEllipsis(line, ellipsis, room, direction);
            std::vector<Glyph> shown = GlyphsOf(cut);
            // The ellipsis and at least one glyph of text: with fewer, back() and front() below
            // would have nothing to return once the mark is erased.
            ASSERT_GE(shown.size(), 2u);
            EXPECT_LE(cut.Width, room);
            EXPECT_EQ(cut.Ascent, line.Ascent);

            const bool leftToRight = direction == Qt::LeftToRight;
            const Glyph mark = leftToRight ? shown.back() : shown.front();
            shown.erase(leftToRight ? shown.end() - 1 : shown.begin());
            EXPECT_EQ(mark.Index, ellipsisGlyph);
            // With a cut 100 wide and an ellipsis of 12, the mark stands at 88, or at 0 when the
            // line runs right to left.
            EXPECT_NEAR(mark.Position.x(), leftToRight ? cut.Width - ellipsis.Width : 0, 1e-6);
            // No space may stand between the kept text and the ellipsis.
            EXPECT_FALSE((leftToRight ? shown.back() : shown.front()).Blank);
            // What shows is the line's own start, placed as the line placed it.
            if (leftToRight)
                EXPECT_EQ(shown, std::vector<Glyph>(whole.begin(), whole.begin() + qsizetype(shown.size())));
            else
                EXPECT_EQ(shown, Moved(std::vector<Glyph>(whole.end() - qsizetype(shown.size()), whole.end()),
                                       cut.Width - line.Width));
        }
    }
}
