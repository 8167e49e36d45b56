#pragma once

#include "reports/ShapedText.h"

#include <QFont>
#include <QRawFont>
#include <QStringView>
#include <array>
#include <memory>
#include <optional>

class QPaintDevice;

// Sets text in a font that has no layout tables (no substitutions, no
// positioning, no kerning), as the Type 1 faces that stand in for Helvetica.
// Such a font gives a character the same glyph and advance wherever it
// stands, so a line is its characters' glyphs side by side: the line
// QTextLayout sets, without its cost for every text. Each character's glyph
// and advance are taken from QTextLayout once.
class CharacterGlyphs
{
public:
    CharacterGlyphs(const QFont& font, const QPaintDevice* device);

    // The text set on one line; nothing when a character of it would not be
    // set alone: a mark, a control, a right-to-left letter, one from another
    // font, or any character of a font with layout tables or lines drawn.
    std::optional<ShapedText> Set(QStringView text);
    // The start of the text, set as far as the first glyph that starts past
    // `room` device units: the glyphs Qt sets there, whatever follows, such
    // as words in another script. Nothing when a character before that is
    // not set alone, or when no letter of it is left-to-right: the first
    // letter decides the line's direction.
    std::optional<ShapedText> SetStart(QStringView text, double room);

private:
    struct Glyph
    {
        enum class State : quint8 { Unknown, Alone, NotAlone };
        State Known = State::Unknown;
        quint32 Index = 0;
        // In 64ths of a device unit, as the layout counts; sums stay exact.
        qint32 Advance = 0;
    };
    using GlyphPage = std::array<Glyph, 256>;

    const Glyph& GlyphOf(char16_t character);
    Glyph Learn(char16_t character);

    QFont font_;
    const QPaintDevice* device_;
    QRawFont rawFont_;
    bool setsAlone_ = false;
    double ascent_ = 0, descent_ = 0, baseline_ = 0;
    std::array<std::unique_ptr<GlyphPage>, 256> pages_;
};
