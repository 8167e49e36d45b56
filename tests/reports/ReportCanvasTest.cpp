#include "reports/ReportCanvas.h"

#include <QBuffer>
#include <QPainter>
#include <QPdfWriter>
#include <gtest/gtest.h>

namespace
{
struct Glyph
{
    quint32 Index;
    QPointF Position;
    bool operator==(const Glyph&) const = default;
};

void PrintTo(const Glyph& glyph, std::ostream* out)
{
    *out << glyph.Index << '@' << glyph.Position.x() << ',' << glyph.Position.y();
}

// The glyphs of the shaped text that start before `room`, in order.
std::vector<Glyph> GlyphsStartingBefore(const ShapedText& shaped, double room)
{
    std::vector<Glyph> glyphs;
    for (const QGlyphRun& run : shaped.Runs)
        for (qsizetype i = 0; i < run.glyphIndexes().size(); ++i)
            if (run.positions()[i].x() < room)
                glyphs.push_back({ run.glyphIndexes()[i], run.positions()[i] });
    return glyphs;
}

qsizetype GlyphCount(const ShapedText& shaped)
{
    qsizetype count = 0;
    for (const QGlyphRun& run : shaped.Runs)
        count += run.glyphIndexes().size();
    return count;
}
}

// Shaping only the start of a long text must show exactly what shaping all
// of it shows: ligatures and kerning pairs fall across every cut, narrow
// letters need more of the text, and scripts set otherwise are shaped whole.
TEST(ReportCanvasTest, ShapingWithinARoomShowsWhatTheWholeTextShows)
{
    const QString texts[] = {
        QStringLiteral("Affinity of flowers, official baffling offers: To AVA, Wyatt & LTA"),
        QString(120, u'i'),
        QStringLiteral("Ωμέγα και Άλφα, Жизнь и судьба, Élodie Œuvres complètes ffi ffl"),
        QStringLiteral("Tolkien ") + QStringLiteral("عربي مع أرقام 123 ").repeated(4),
        QStringLiteral("Smörgåsbord journey 森 letters, naïve façade and more words سفر"),
        QStringLiteral("12, 34 سفر and Latin after it, long enough to be cut anywhere"),
        QStringLiteral("Cafe\u0301 combine\u0301 a\u0300 la carte, and then some more words"),
        QStringLiteral("Short"),
    };
    QBuffer unwritten;
    unwritten.open(QIODevice::WriteOnly);
    QPdfWriter writer(&unwritten);
    QPainter painter(&writer);
    ReportCanvas canvas(painter);
    const ReportFont font{ QStringLiteral("Helvetica"), 12, false, false, false };
    for (const QString& text : texts)
    {
        const ShapedText whole = canvas.Shape(text, font);
        for (double inches = 0.2; inches < 3; inches += 0.1)
        {
            const double room = canvas.ToDevice(QPointF(inches, 0)).x();
            const ShapedText within = canvas.ShapeWithin(text, font, room);
            SCOPED_TRACE(text.toStdString() + " in " + std::to_string(inches));
            EXPECT_EQ(GlyphsStartingBefore(within, room), GlyphsStartingBefore(whole, room));
            EXPECT_EQ(within.Ascent, whole.Ascent);
            EXPECT_EQ(within.Descent, whole.Descent);
            // The width decides whether the text is cut at all.
            EXPECT_EQ(within.Width <= room, whole.Width <= room);
        }
    }
    // A long Latin title is cut short before it is shaped.
    const double inch = canvas.ToDevice(QPointF(1, 0)).x();
    EXPECT_LT(GlyphCount(canvas.ShapeWithin(texts[0], font, inch)), GlyphCount(canvas.Shape(texts[0], font)));
}
