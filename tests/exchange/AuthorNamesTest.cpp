/*
 * Checks, by pairs of written and stored forms, how a "Last, First" name is turned round and how
 * several authors become one value.
 */
#include "exchange/AuthorNames.h"

#include <gtest/gtest.h>

using namespace AuthorNames;

// The first comma ends the surname and a second one starts a suffix that stays last: "King, Martin
// Luther, Jr." becomes "Martin Luther King, Jr.". Blanks around the parts are dropped.
TEST(AuthorNames, LastFirstIsTurnedRound)
{
    const struct
    {
        const char* Written;
        const char* Stored;
    } cases[] = {
        {"Sanderson, Brandon", "Brandon Sanderson"},
        {"  Süskind ,  Patrick ", "Patrick Süskind"},
        {"King, Martin Luther, Jr.", "Martin Luther King, Jr."},
        {"Le Guin, Ursula K.", "Ursula K. Le Guin"},
        {"Brandon Sanderson", "Brandon Sanderson"},
        {"Homer", "Homer"},
        // Half a name is no name to turn round.
        {"Sanderson,", "Sanderson,"},
        {", Brandon", ", Brandon"},
        {"", ""},
    };
    for (const auto& test : cases)
        EXPECT_EQ(FirstNameFirst(QString::fromUtf8(test.Written)), QString::fromUtf8(test.Stored)) << test.Written;
}

TEST(AuthorNames, SeveralAuthorsAreJoinedAfterTheFirst)
{
    EXPECT_EQ(Joined({"Terry Pratchett", " Neil Gaiman "}), QStringLiteral("Terry Pratchett & Neil Gaiman"));
    // Names are turned round one by one before joining, and an empty entry leaves no stray "&".
    EXPECT_EQ(Joined({"Pratchett, Terry", "", "Gaiman, Neil"}), QStringLiteral("Terry Pratchett & Neil Gaiman"));
    EXPECT_EQ(Joined({"Homer"}), QStringLiteral("Homer"));
    // With no name left the result is invalid, not an empty text.
    EXPECT_FALSE(Joined({"", "  "}).isValid());
    EXPECT_FALSE(Joined({}).isValid());
}
