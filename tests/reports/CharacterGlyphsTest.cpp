#include "reports/CharacterGlyphs.h"

#include "reports/OneLineLayout.h"

#include <QBuffer>
#include <QPdfWriter>
#include <gtest/gtest.h>

namespace
{
struct Glyph
{
    quint32 Index;
    QPointF Position;
    QString Font;
    bool operator==(const Glyph&) const = default;
};

void PrintTo(const Glyph& glyph, std::ostream* out)
{
    *out << glyph.Index << '@' << glyph.Position.x() << ',' << glyph.Position.y() << ' '
         << glyph.Font.toStdString();
}

std::vector<Glyph> GlyphsOf(const QList<QGlyphRun>& runs)
{
    std::vector<Glyph> glyphs;
    for (const QGlyphRun& run : runs)
        for (qsizetype i = 0; i < run.glyphIndexes().size(); ++i)
            glyphs.push_back({ run.glyphIndexes()[i], run.positions()[i],
                               run.rawFont().familyName() + ' ' + run.rawFont().styleName() });
    return glyphs;
}

QFont MakeFont(const QString& family, bool bold = false, bool underline = false)
{
    QFont font(family);
    font.setPointSizeF(12);
    font.setBold(bold);
    font.setUnderline(underline);
    return font;
}

class CharacterGlyphsTest : public testing::Test
{
protected:
    CharacterGlyphsTest() { unwritten_.open(QIODevice::WriteOnly); }

    QBuffer unwritten_;
    QPdfWriter device_{ &unwritten_ };
};
}

// Wherever a line is set character by character, it must be the line Qt's
// own layout sets: the same glyphs of the same font at the same places, the
// same height and the same width, spaces at either end included.
TEST_F(CharacterGlyphsTest, SetsTheLineQtSets)
{
    const QString texts[] = {
        QStringLiteral("The river of glass, stone letters"),
        QStringLiteral("Affinity of flowers, official baffling offers: To AVA, Wyatt & LTA"),
        QStringLiteral("Ωμέγα και Άλφα, Жизнь и судьба, Élodie Œuvres complètes, Łukasz Ōe"),
        QStringLiteral("  two leading, two  inside and trailing  "),
        QStringLiteral("non\u00A0breaking\u00A0"),
        QStringLiteral("9781234567890"),
        QStringLiteral("(e-book) 12.5 % – “quoted” ‘so’ … € © ½"),
        QStringLiteral(" "),
        QString(),
        // Set in another face where one is installed, else as missing glyphs.
        QStringLiteral("river 東京"),
    };
    for (const QFont& font : { MakeFont(QStringLiteral("Helvetica")), MakeFont(QStringLiteral("Helvetica"), true) })
    {
        CharacterGlyphs glyphs(font, &device_);
        int setAlone = 0;
        for (const QString& text : texts)
        {
            SCOPED_TRACE(text.toStdString());
            const std::optional<ShapedText> set = glyphs.Set(text);
            if (!set)
                continue;
            ++setAlone;
            const OneLineLayout layout(text, font, &device_);
            EXPECT_EQ(GlyphsOf(set->Runs), GlyphsOf(layout.Line().glyphRuns()));
            EXPECT_EQ(set->Ascent, layout.Line().ascent());
            EXPECT_EQ(set->Descent, layout.Line().descent());
            EXPECT_EQ(set->Width, layout.Line().naturalTextWidth());
        }
        // The report's face has no layout tables: its plain text is all set here.
        EXPECT_GE(setAlone, 6);
    }
}

// Text whose glyphs depend on their neighbours goes to Qt's layout whole:
// marks, right-to-left letters and controls; and every
// text of a face with layout tables or of an underlined font.
TEST_F(CharacterGlyphsTest, LeavesToQtWhatItCannotSetAlone)
{
    CharacterGlyphs report(MakeFont(QStringLiteral("Helvetica")), &device_);
    for (const QString& text : { QStringLiteral("Cafe\u0301"), QStringLiteral("Tolkien سفر"),
                                 QStringLiteral("tab\there"),
                                 QStringLiteral("soft\u00ADhyphen") })
        EXPECT_FALSE(report.Set(text)) << text.toStdString();

    CharacterGlyphs tables(MakeFont(QStringLiteral("DejaVu Sans")), &device_);
    EXPECT_FALSE(tables.Set(QStringLiteral("office")));
    CharacterGlyphs underlined(MakeFont(QStringLiteral("Helvetica"), false, true), &device_);
    EXPECT_FALSE(underlined.Set(QStringLiteral("Date")));
}
