/*
 * Moves a palette's selection colour away from its text colour until the two differ enough in
 * brightness. WithReadableSelection takes the highlight pair of the active and the inactive group,
 * and ReadableBehind shifts the background in small steps, measuring each with ContrastRatio.
 */
#include "platform/ui/ReadableColors.h"

#include <algorithm>
#include <cmath>

namespace {

double LinearChannel(double channel)
{
    return channel <= 0.04045 ? channel / 12.92 : std::pow((channel + 0.055) / 1.055, 2.4);
}

double RelativeLuminance(const QColor& color)
{
    return 0.2126 * LinearChannel(color.redF()) + 0.7152 * LinearChannel(color.greenF())
           + 0.0722 * LinearChannel(color.blueF());
}

// Steps of 5 % reach black or white well within the limit.
QColor ReadableBehind(const QColor& text, QColor background)
{
    // The direction is settled once, away from the text's luminance, so a step never brings the
    // two colours closer.
    const bool darken = RelativeLuminance(text) > RelativeLuminance(background);
    // A mid-grey text stays below 7 even on black; there the step limit ends the loop.
    for (int step = 0; step < 200 && ContrastRatio(text, background) < SelectionContrast; ++step)
        background = darken ? background.darker(105) : background.lighter(105);
    return background;
}

} // namespace

double ContrastRatio(const QColor& first, const QColor& second)
{
    const double a = RelativeLuminance(first);
    const double b = RelativeLuminance(second);
    // White and black give 1.05 / 0.05 = 21.
    return (std::max(a, b) + 0.05) / (std::min(a, b) + 0.05);
}

QPalette WithReadableSelection(QPalette palette)
{
    for (const QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive}) {
        const QColor selection = palette.color(group, QPalette::Highlight);
        const QColor readable = ReadableBehind(palette.color(group, QPalette::HighlightedText), selection);
        // Only a changed colour is set: the others keep following the desktop.
        if (readable != selection)
            palette.setColor(group, QPalette::Highlight, readable);
    }
    return palette;
}
