/*
 * Measures how well text stands out in a rendered image and supplies a dark palette to try it
 * with. TextContrast takes the commonest color of an area as its background and looks for the
 * pixel that differs from it most. ApplicationPalette swaps the application's palette for as long
 * as the object lives.
 */
#include "support/ColorContrast.h"

#include <QApplication>
#include <QHash>
#include <algorithm>

namespace {

// The area must not be empty, or there would be no entry to dereference. On a tie the hash's order
// decides.
QRgb MostCommonColor(const QImage& image, const QRect& area)
{
    QHash<QRgb, int> counts;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            ++counts[image.pixel(x, y)];
    return std::max_element(counts.constKeyValueBegin(), counts.constKeyValueEnd(),
                            [](const auto& a, const auto& b) { return a.second < b.second; })
        ->first;
}

} // namespace

double TextContrast(const QImage& image, const QRect& area)
{
    const QRect inside = area.intersected(image.rect());
    // 1.0 is the ratio of a color to itself, so an area outside the image counts as no contrast.
    if (inside.isEmpty())
        return 1.0;
    const QColor background = QColor::fromRgb(MostCommonColor(image, inside));
    double highest = 1.0;
    for (int y = inside.top(); y <= inside.bottom(); ++y)
        for (int x = inside.left(); x <= inside.right(); ++x)
            highest = std::max(highest, ContrastRatio(background, image.pixelColor(x, y)));
    return highest;
}

QPalette DarkPalette()
{
    const QColor window(0x35, 0x35, 0x35);
    const QColor base(0x23, 0x23, 0x23);
    const QColor text(0xEE, 0xEE, 0xEE);
    const QColor greyedText(0x80, 0x80, 0x80);
    QPalette palette(window);
    palette.setColor(QPalette::Window, window);
    palette.setColor(QPalette::WindowText, text);
    palette.setColor(QPalette::Base, base);
    palette.setColor(QPalette::AlternateBase, window);
    palette.setColor(QPalette::Text, text);
    palette.setColor(QPalette::Button, window);
    palette.setColor(QPalette::ButtonText, text);
    palette.setColor(QPalette::ToolTipBase, base);
    palette.setColor(QPalette::ToolTipText, text);
    // lighter(130) raises the brightness by 30 percent, from 128 to about 166.
    palette.setColor(QPalette::PlaceholderText, greyedText.lighter(130));
    palette.setColor(QPalette::Highlight, QColor(0x2A, 0x82, 0xDA));
    palette.setColor(QPalette::HighlightedText, Qt::white);
    palette.setColor(QPalette::Link, QColor(0x5A, 0xAA, 0xFF));
    palette.setColor(QPalette::BrightText, Qt::red);
    // Must follow the calls above, since setColor without a group sets the disabled colors too.
    for (const QPalette::ColorRole role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
        palette.setColor(QPalette::Disabled, role, greyedText);
    return palette;
}

ApplicationPalette::ApplicationPalette(const QPalette& palette) : earlier_(QApplication::palette())
{
    QApplication::setPalette(palette);
}

ApplicationPalette::~ApplicationPalette()
{
    // Nested objects must end in reverse order, or an inner palette would be put back.
    QApplication::setPalette(earlier_);
}
