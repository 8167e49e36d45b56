/*
 * Builds a line from one remembered glyph per UTF-16 unit, adding up advances instead of laying
 * out each text. The constructor lays out a sample letter to decide whether the font allows this
 * and to take the line's metrics; when it does not, both setters answer nothing for every text.
 * Otherwise they look characters up through GlyphOf, which has Learn lay a character out on first
 * use and keeps the result, refusals included.
 */
#include "reports/CharacterGlyphs.h"

#include "reports/OneLineLayout.h"

#include <cmath>

namespace
{
// The tables through which a font's glyphs depend on their neighbours.
bool HasLayoutTables(const QRawFont& font)
{
    for (const char* table : { "GSUB", "GPOS", "kern", "morx", "mort", "kerx" })
        if (!font.fontTable(table).isEmpty())
            return true;
    return false;
}

// Marks sit on their neighbours, controls and format characters steer them,
// and right-to-left text is reordered: none of these is set alone.
bool MaySetAlone(QChar character)
{
    // Half of a surrogate pair is no character of its own, and the lookup sees only one 16-bit
    // unit at a time.
    if (character.isSurrogate() || character == QChar::ObjectReplacementCharacter)
        return false;
    switch (character.category())
    {
    case QChar::Mark_NonSpacing:
    case QChar::Mark_SpacingCombining:
    case QChar::Mark_Enclosing:
    case QChar::Other_Control:
    case QChar::Other_Format:
    case QChar::Other_NotAssigned:
    case QChar::Separator_Line:
    case QChar::Separator_Paragraph:
        return false;
    default:
        break;
    }
    // Digits, separators, blanks and neutral signs pass along with left-to-right letters; any
    // direction not listed, Arabic digits included, is refused.
    switch (character.direction())
    {
    case QChar::DirL:
    case QChar::DirEN:
    case QChar::DirES:
    case QChar::DirET:
    case QChar::DirCS:
    case QChar::DirWS:
    case QChar::DirON:
        return true;
    default:
        return false;
    }
}
}

CharacterGlyphs::CharacterGlyphs(const QFont& font, const QPaintDevice* device) : font_(font), device_(device)
{
    // An underline or a strike-out spans the run it is drawn with.
    if (font.underline() || font.overline() || font.strikeOut())
        return;
    const OneLineLayout letter(QStringLiteral("x"), font, device);
    const QList<QGlyphRun> runs = letter.Line().glyphRuns();
    if (runs.size() != 1 || runs[0].positions().size() != 1 || HasLayoutTables(runs[0].rawFont()))
        return;
    // Learn compares against this font to notice a character that Qt took from another one.
    rawFont_ = runs[0].rawFont();
    ascent_ = letter.Line().ascent();
    descent_ = letter.Line().descent();
    baseline_ = runs[0].positions()[0].y();
    setsAlone_ = true;
}

std::optional<ShapedText> CharacterGlyphs::Set(QStringView text)
{
    if (!setsAlone_)
        return std::nullopt;
    QList<quint32> indexes(text.size());
    QList<QPointF> positions(text.size());
    // Whole 64ths add up without rounding: after advances of 333 and 350 the next glyph stands at
    // 683 / 64 = 10.671875.
    qint32 x = 0;
    for (qsizetype i = 0; i < text.size(); ++i)
    {
        const Glyph& glyph = GlyphOf(text[i].unicode());
        if (glyph.Known != Glyph::State::Alone)
            return std::nullopt;
        indexes[i] = glyph.Index;
        positions[i] = QPointF(x / 64.0, baseline_);
        x += glyph.Advance;
    }
    // An empty text still gets the font's ascent and descent, with width 0 and no run.
    ShapedText shaped{ {}, ascent_, descent_, x / 64.0 };
    if (!text.isEmpty())
    {
        QGlyphRun& run = shaped.Runs.emplace_back();
        run.setRawFont(rawFont_);
        run.setGlyphIndexes(indexes);
        run.setPositions(positions);
    }
    return shaped;
}

std::optional<ShapedText> CharacterGlyphs::SetStart(QStringView text, double room)
{
    if (!setsAlone_)
        return std::nullopt;
    // Right-to-left words later in a left-to-right line are set after its
    // start, which they leave where it is.
    bool leftToRight = false;
    qsizetype length = 0;
    // The test is on where a glyph starts, so the last one may reach past the room: with room 10
    // and advances of 256 (4 units), glyphs at 0, 4 and 8 are taken and the one at 12 is not.
    for (qint64 x = 0; length < text.size() && x / 64.0 <= room; ++length)
    {
        const Glyph& glyph = GlyphOf(text[length].unicode());
        if (glyph.Known != Glyph::State::Alone)
            return std::nullopt;
        leftToRight = leftToRight || text[length].direction() == QChar::DirL;
        x += glyph.Advance;
    }
    // Digits and blanks alone do not settle the direction, so a start such as "123" is refused.
    if (!leftToRight)
        return std::nullopt;
    return Set(text.first(length));
}

const CharacterGlyphs::Glyph& CharacterGlyphs::GlyphOf(char16_t character)
{
    // The high byte picks the page and the low byte the slot, so U+0151 is slot 0x51 of page 1; a
    // page is allocated when a character of it is first asked for.
    std::unique_ptr<GlyphPage>& page = pages_[character >> 8];
    if (!page)
        page = std::make_unique<GlyphPage>();
    Glyph& glyph = (*page)[character & 0xFF];
    if (glyph.Known == Glyph::State::Unknown)
        glyph = Learn(character);
    return glyph;
}

CharacterGlyphs::Glyph CharacterGlyphs::Learn(char16_t character)
{
    if (!MaySetAlone(QChar(character)))
        return { Glyph::State::NotAlone };
    const OneLineLayout alone(QString(QChar(character)), font_, device_);
    const QList<QGlyphRun> runs = alone.Line().glyphRuns();
    // Another font's glyph, or more than one glyph, depends on its neighbours.
    if (runs.size() != 1 || runs[0].glyphIndexes().size() != 1 || runs[0].rawFont() != rawFont_)
        return { Glyph::State::NotAlone };
    // The cursor position after the character is its advance: 5.203125 units become 333.
    return { Glyph::State::Alone, runs[0].glyphIndexes()[0],
             qint32(std::lround(alone.Line().cursorToX(1) * 64)) };
}
