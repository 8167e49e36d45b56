/*
 * Fixes how ColumnWidthsFor turns a description into pixels: fixed and percentage columns are
 * served first, and stars share the rest.
 */
#include "platform/ui/ColumnWidths.h"

#include <gmock/gmock.h>

using ::testing::ElementsAre;

TEST(ColumnWidths, StarsShareWhatFixedAndPercentageColumnsLeave)
{
    // The book list: three equal columns and a fourth of 15 %.
    EXPECT_THAT(ColumnWidthsFor("*,*,*,15%", 4, 400), ElementsAre(113, 114, 113, 60));
    // The fixed 100 leaves 300, which the stars share two to one.
    EXPECT_THAT(ColumnWidthsFor("100,2*,*", 3, 400), ElementsAre(100, 200, 100));
}

TEST(ColumnWidths, MissingOrUnreadableEntriesShareEqually)
{
    EXPECT_THAT(ColumnWidthsFor("", 3, 300), ElementsAre(100, 100, 100));
    // "wide" and the missing third entry both count as one star: (250 - 50) / 2 = 100 each.
    EXPECT_THAT(ColumnWidthsFor("50,wide", 3, 250), ElementsAre(50, 100, 100));
}

TEST(ColumnWidths, StarColumnsGetNothingWhenFixedColumnsTakeAllTheRoom)
{
    EXPECT_THAT(ColumnWidthsFor("300, *", 2, 200), ElementsAre(300, 0));
}

TEST(ColumnWidths, FixedAndPercentageColumnsKeepToTheirMinimumsAndStarsGiveWay)
{
    // The minimum of 90 beats 15 % of 400, which is 60, so the stars share 310 and not 340.
    EXPECT_THAT(ColumnWidthsFor("*,*,*,15%", 4, 400, {50, 50, 50, 90}), ElementsAre(103, 104, 103, 90));
    EXPECT_THAT(ColumnWidthsFor("*,*,*,15%", 4, 400, {0, 0, 0, 40}), ElementsAre(113, 114, 113, 60));
    EXPECT_THAT(ColumnWidthsFor("30,*", 2, 200, {80}), ElementsAre(80, 120));
}
