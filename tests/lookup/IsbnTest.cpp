/*
 * Checks that Isbn13Of turns typed or scanned text into an ISBN-13 and refuses what is not one. A
 * single test walks a table of inputs, each with the ISBN expected or none.
 */
#include "lookup/Isbn.h"

#include <gtest/gtest.h>

namespace {

struct TypedIsbn
{
    const char* Typed;
    const char* Isbn13; // nullptr: refused
};

// An ISBN-10 gets 978 in front and a new check digit: 978030640615 weighted 1, 3, 1, 3 and so on
// sums to 93, and 7 more makes 100, hence 9780306406157. Add-ons of 2 or 5 digits are cut off,
// while 1 or 3 extra digits are refused. X counts only as the last character of an ISBN-10.
const TypedIsbn Cases[] = {
    {"9780306406157", "9780306406157"},
    {"978-0-306-40615-7", "9780306406157"},
    {" 978 0 306 40615 7 ", "9780306406157"},
    {"0306406152", "9780306406157"},
    {"0-306-40615-2", "9780306406157"},
    {"055380457X", "9780553804577"},
    {"055380457x", "9780553804577"},
    {"9791034900060", "9791034900060"},
    // A scanner's price add-on after the 13 digits.
    {"978030640615751", "9780306406157"},
    {"978030640615790000", "9780306406157"},
    // Wrong check digits.
    {"9780306406158", nullptr},
    {"0306406153", nullptr},
    {"0553804571", nullptr},
    {"978030640615851", nullptr},
    // Not an ISBN: another EAN prefix, wrong lengths, letters.
    {"4006381333931", nullptr},
    {"97803064061", nullptr},
    {"9780306406157123", nullptr},
    {"97803064061579", nullptr},
    {"X553804570", nullptr},
    {"978030640615A", nullptr},
    {"", nullptr},
};

TEST(IsbnTest, TypedAndScannedIsbnsBecomeTheirIsbn13OnlyWhenTheirCheckDigitHolds)
{
    for (const TypedIsbn& isbn : Cases) {
        const std::optional<QString> found = Isbn13Of(QString::fromLatin1(isbn.Typed));
        if (isbn.Isbn13)
            EXPECT_EQ(found, QString::fromLatin1(isbn.Isbn13)) << isbn.Typed;
        else
            EXPECT_FALSE(found.has_value()) << isbn.Typed << " gave " << found.value_or("").toStdString();
    }
}

} // namespace
