/*
 * Feeds cell texts to the conversion functions and compares the QVariant each one returns. Blank
 * input gives a null QVariant. Isbn, Rating, WholeNumber and Date also take a column name, and
 * throw RowRefused for text they cannot convert. RefusalOf turns that exception into its reason,
 * so a refusal is checked by comparing strings just as a value is.
 */
#include "exchange/ValueConversion.h"
#include "exchange/RowRefused.h"

#include <gmock/gmock.h>

using namespace ValueConversion;

namespace {

// Gives the refusal's reason, or "(accepted as ...)" when nothing was thrown, so that a failed
// expectation prints the value that got through. Other exception types are not caught and fail the
// test.
QString RefusalOf(const std::function<QVariant()>& convert)
{
    try {
        return QStringLiteral("(accepted as %1)").arg(convert().toString());
    } catch (const RowRefused& refused) {
        return refused.Reason();
    }
}

} // namespace

TEST(ValueConversionTest, IsbnsBecomeWholeNumbersAndIsbn10sTheirIsbn13)
{
    // An ISBN-10 loses its check character, gets the prefix 978 and a new check digit:
    // 978043902348 weighted 1, 3, 1, 3 ... sums to 99, so the digit is 1. Other digits stay as
    // they are, up to the eighteen of the last case.
    const struct
    {
        const char* Text;
        QVariant Expected;
    } cases[] = {
        {"=\"0439023483\"", 9780439023481LL}, // Goodreads; leading zero kept through the conversion
        {"[080442957X]", 9780804429573LL},    // LibraryThing; check character X
        {"080442957x", 9780804429573LL},
        {"0-439-02348-3", 9780439023481LL},
        {"978-0-439-02348-1", 9780439023481LL},
        {"=\"\"", QVariant()},
        {"  ", QVariant()},
        {"12345", 12345LL}, // not an ISBN, but what the user's number field would hold
        {"999999999999999999", 999999999999999999LL},
    };
    for (const auto& test : cases)
        EXPECT_EQ(Isbn(QString::fromUtf8(test.Text), QStringLiteral("ISBN")), test.Expected) << test.Text;
    // The ISBN-10 weights 10 down to 2 give 173 for the first nine digits, so only the check digit
    // 3 reaches a multiple of 11 (176).
    EXPECT_EQ(RefusalOf([] { return Isbn(QStringLiteral("0439023484"), QStringLiteral("ISBN")); }),
              QStringLiteral("ISBN \"0439023484\" is not an ISBN (its check digit does not match)."));
    // The column name appears in the reason just as the caller wrote it, here in lower case.
    EXPECT_EQ(RefusalOf([] { return Isbn(QStringLiteral("B00X12"), QStringLiteral("isbn")); }),
              QStringLiteral("isbn \"B00X12\" is not an ISBN."));
    // Nineteen digits and more, longer than any ISBN and up to past what the
    // whole-number column holds: refused, never stored as 0 or as another number.
    for (const std::string digits : {"1234567890123456789", "9999999999999999999", "12345678901234567890"})
        EXPECT_EQ(RefusalOf([&] { return Isbn(QString::fromStdString(digits), QStringLiteral("ISBN")); }).toStdString(),
                  "ISBN \"" + digits + "\" is not an ISBN.");
}

TEST(ValueConversionTest, RatingsScaleToOneToFiveAndZeroIsNone)
{
    // The rating is scaled to five and halves round up: 7 of 10 is 3.5 and becomes 4, 1 of 10 is
    // 0.5 and becomes 1. Zero means not rated, so it gives null like the empty text.
    const struct
    {
        const char* Text;
        double OutOf;
        QVariant Expected;
    } cases[] = {
        {"0", 5, QVariant()}, {"", 5, QVariant()}, {"1", 5, 1LL},   {"5", 5, 5LL},  {"4.5", 5, 5LL},
        {"3.5", 5, 4LL},      {"0.5", 5, 1LL},     {"10", 10, 5LL}, {"7", 10, 4LL}, {"1", 10, 1LL},
    };
    for (const auto& test : cases)
        EXPECT_EQ(Rating(QString::fromUtf8(test.Text), test.OutOf, QStringLiteral("Rating")), test.Expected)
            << test.Text << " of " << test.OutOf;
    // Six of five is refused, not cut down to 5.
    EXPECT_THAT(RefusalOf([] { return Rating(QStringLiteral("6"), 5, QStringLiteral("My Rating")); }).toStdString(),
                testing::HasSubstr("not a rating from 0 to 5"));
}

TEST(ValueConversionTest, NumbersDatesAndTexts)
{
    EXPECT_EQ(WholeNumber(QStringLiteral(" 374 "), QStringLiteral("Pages")), 374LL);
    EXPECT_EQ(WholeNumber(QString(), QStringLiteral("Pages")), QVariant());
    // A fraction is refused here, not rounded.
    EXPECT_EQ(RefusalOf([] { return WholeNumber(QStringLiteral("38.4"), QStringLiteral("Pages")); }),
              QStringLiteral("Pages \"38.4\" is not a whole number."));
    // SeriesNumber takes no column name: what is not a whole number, such as 2.5 or the range 1-3,
    // gives null instead of a refusal.
    EXPECT_EQ(SeriesNumber(QStringLiteral("3.0")), 3LL);
    EXPECT_EQ(SeriesNumber(QStringLiteral("2.5")), QVariant());
    EXPECT_EQ(SeriesNumber(QStringLiteral("1-3")), QVariant());

    EXPECT_EQ(Date(QStringLiteral("2024/01/05"), QStringLiteral("Date")), QStringLiteral("2024-01-05"));
    EXPECT_EQ(Date(QStringLiteral("2026-12-13 15:04:05"), QStringLiteral("Date")),
              QStringLiteral("2026-12-13 15:04:05"));
    // A day that does not exist, or more after the date than a time of day.
    for (const std::string text : {"2024-02-30", "2024-01-05 garbage", "2024-01-05 25:00:00"})
        EXPECT_EQ(RefusalOf([&] {
                      return Date(QString::fromStdString(text), QStringLiteral("Lending Start"));
                  }).toStdString(),
                  "Lending Start \"" + text + "\" is not a date (write it as 2026-12-13).");

    EXPECT_EQ(Text(QStringLiteral("  Workman \t")), QStringLiteral("Workman"));
    EXPECT_EQ(Text(QStringLiteral(" ")), QVariant());
    // Known names map to a fixed term; an unknown one, like Scroll below, passes unchanged.
    EXPECT_EQ(Format(QStringLiteral("Mass Market Paperback")), QStringLiteral("paperback"));
    EXPECT_EQ(Format(QStringLiteral("Kindle Edition")), QStringLiteral("e-book"));
    EXPECT_EQ(Format(QStringLiteral("Audio CD")), QStringLiteral("Audio"));
    EXPECT_EQ(Format(QStringLiteral("Hardcover")), QStringLiteral("hardcover"));
    EXPECT_EQ(Format(QStringLiteral("Scroll")), QStringLiteral("Scroll"));
    EXPECT_EQ(Language(QStringLiteral("eng")), QStringLiteral("English"));
    EXPECT_EQ(Language(QStringLiteral("fr")), QStringLiteral("French"));
    EXPECT_EQ(Language(QStringLiteral("German")), QStringLiteral("German"));
    // Entities have to be decoded after the tags are gone, or the "<5>" would be dropped as a tag.
    // A paragraph change gives one line break, and the last paragraph leaves none behind.
    EXPECT_EQ(ReviewText(QStringLiteral("<p>One &amp; two</p><p>Three<br/>four &lt;5&gt;</p>")),
              QStringLiteral("One & two\nThree\nfour <5>"));
}
