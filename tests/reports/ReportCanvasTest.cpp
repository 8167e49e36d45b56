#include "reports/ReportCanvas.h"

#include "reports/OneLineLayout.h"

#include <QBuffer>
#include <QPainter>
#include <QPdfWriter>
#include <gtest/gtest.h>

namespace {
struct Glyph
{
    quint32 Index;
    QPointF Position;
    QString Font;
    bool operator==(const Glyph&) const = default;
};

void PrintTo(const Glyph& glyph, std::ostream* out)
{
    *out << glyph.Index << '@' << glyph.Position.x() << ',' << glyph.Position.y() << ' ' << glyph.Font.toStdString();
}

std::vector<Glyph> GlyphsOf(const QList<QGlyphRun>& runs)
{
    std::vector<Glyph> glyphs;
    for (const QGlyphRun& run : runs)
        for (qsizetype i = 0; i < run.glyphIndexes().size(); ++i)
            glyphs.push_back({run.glyphIndexes()[i], run.positions()[i],
                              run.rawFont().familyName() + ' ' + run.rawFont().styleName()});
    return glyphs;
}

QFont QtFont(const ReportFont& font)
{
    QFont qfont(font.Family);
    qfont.setPointSizeF(font.Size);
    qfont.setBold(font.Bold);
    qfont.setItalic(font.Italic);
    qfont.setUnderline(font.Underline);
    return qfont;
}

class ReportCanvasTest : public testing::Test
{
protected:
    // What Qt's own layout sets for the text on this device.
    void ExpectSetAsQtSets(const QString& text, const ReportFont& font)
    {
        SCOPED_TRACE(font.Family.toStdString() + ": " + text.toStdString());
        const ShapedText shaped = canvas_.Shape(text, font);
        const OneLineLayout layout(text, QtFont(font), &device_);
        EXPECT_EQ(GlyphsOf(shaped.Runs), GlyphsOf(layout.Line().glyphRuns()));
        EXPECT_EQ(shaped.Ascent, layout.Line().ascent());
        EXPECT_EQ(shaped.Descent, layout.Line().descent());
        EXPECT_EQ(shaped.Width, layout.Line().naturalTextWidth());
    }

    QBuffer unwritten_;
    // Open before the writer's painter begins a file in it.
    bool opened_ = unwritten_.open(QIODevice::WriteOnly);
    QPdfWriter device_{&unwritten_};
    QPainter painter_{&device_};
    ReportCanvas canvas_{painter_};
};

const ReportFont Report{QStringLiteral("Helvetica"), 12, false, false, false};
const ReportFont Heading{QStringLiteral("Helvetica"), 12, true, false, true};
const ReportFont WithTables{QStringLiteral("DejaVu Sans"), 12, false, false, false};
} // namespace

// Every text of the report is set as Qt's layout sets it, in a face without
// layout tables and in one with ligatures and kerning, whatever the script,
// marks, controls or characters beyond the first plane; a text seen again
// (and so kept) is set alike.
TEST_F(ReportCanvasTest, SetsEveryTextAsQtsLayoutSetsIt)
{
    const QString texts[] = {
        QStringLiteral("Affinity of flowers, official baffling offers: To AVA, Wyatt & LTA"),
        QStringLiteral("Ωμέγα και Άλφα, Жизнь и судьба, Élodie Œuvres complètes ffi ffl"),
        QStringLiteral("Tolkien عربي مع أرقام 123"),
        QStringLiteral("Cafe\u0301 soft\u00ADhyphen tab\there"),
        QStringLiteral("  two leading, two  inside and trailing  "),
        QStringLiteral("Math \U0001D504\U0001D51E and a face \U0001F600 beyond the first plane"),
        QStringLiteral("river 東京"),
        QString(),
    };
    for (const ReportFont& font : {Report, Heading, WithTables})
        for (const QString& text : texts)
            for (int seen = 0; seen < 3; ++seen)
                ExpectSetAsQtSets(text, font);
}

// The canvas keeps what it shaped by text and font: one text in two fonts
// comes back in each of them, however often each was asked for.
TEST_F(ReportCanvasTest, OneTextInTwoFontsKeepsEachFont)
{
    const QString text = QStringLiteral("Office To AV");
    for (int round = 0; round < 3; ++round) {
        ExpectSetAsQtSets(text, Report);
        ExpectSetAsQtSets(text, WithTables);
    }
    EXPECT_NE(GlyphsOf(canvas_.Shape(text, Report).Runs), GlyphsOf(canvas_.Shape(text, WithTables).Runs));
}
