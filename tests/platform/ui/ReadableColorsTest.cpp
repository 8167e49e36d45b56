/*
 * Checks the contrast ratio of color pairs against known figures, then uses that same ratio to
 * judge how a palette's selection color is adjusted. The ratio tests come first because the
 * palette test relies on the function being right.
 */
#include "platform/ui/ReadableColors.h"

#include <gtest/gtest.h>

TEST(ContrastRatio, MatchesTheGuidelinesFigures)
{
    EXPECT_DOUBLE_EQ(ContrastRatio(Qt::black, Qt::white), 21.0);
    // Swapping the colors must not change the result. The lighter luminance goes on top either
    // way: (1 + 0.05) / (0 + 0.05) = 21, the largest possible ratio, while equal colors give 1.
    EXPECT_DOUBLE_EQ(ContrastRatio(Qt::white, Qt::black), 21.0);
    EXPECT_DOUBLE_EQ(ContrastRatio(QColor(0x77, 0x77, 0x77), QColor(0x77, 0x77, 0x77)), 1.0);
    EXPECT_NEAR(ContrastRatio(QColor(0xBE, 0xBE, 0xBE), QColor(0xEF, 0xEF, 0xEF)), 1.6, 0.05);
    EXPECT_NEAR(ContrastRatio(QColor(0x76, 0x76, 0x76), Qt::white), 4.54, 0.01);
}

TEST(WithReadableSelection, MovesOnlyASelectionTooFaintForItsTextAndKeepsItsHue)
{
    struct Case
    {
        QColor selection;
        QColor selectedText;
    };
    const Case cases[]{
        {QColor(0x30, 0x8C, 0xC6), Qt::white}, // light blue under white text: darkened
        {QColor(0x2A, 0x82, 0xDA), Qt::white},
        {QColor(0x40, 0x40, 0x90), Qt::black}, // dark blue under black text: lightened
        {QColor(0x1E, 0x3A, 0x5F), Qt::white}, // readable as it is
    };
    for (const Case& c : cases) {
        QPalette palette;
        palette.setColor(QPalette::Highlight, c.selection);
        palette.setColor(QPalette::HighlightedText, c.selectedText);

        const QPalette readable = WithReadableSelection(palette);

        for (const QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive}) {
            const QColor selection = readable.color(group, QPalette::Highlight);
            const std::string name = c.selection.name().toStdString();
            // A selection that is already readable must come back exactly as it was, not merely
            // close to it.
            if (ContrastRatio(c.selection, c.selectedText) >= SelectionContrast) {
                EXPECT_EQ(selection, c.selection) << name;
                continue;
            }
            EXPECT_GE(ContrastRatio(selection, c.selectedText), SelectionContrast) << name;
            // Without an upper bound, a selection turned fully black or white would pass as well.
            EXPECT_LT(ContrastRatio(selection, c.selectedText), SelectionContrast + 1.5) << "moved too far: " << name;
            EXPECT_NEAR(selection.hsvHue(), c.selection.hsvHue(), 2) << name;
        }
    }
}
