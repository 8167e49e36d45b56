#include "library/SearchWords.h"
#include "library/SearchQuery.h"

#include "support/LibraryTest.h"

#include <gtest/gtest.h>

namespace {

const QStringList ListColumns{"BookName", "Author", "Series", "SeriesNumber"};

class SearchWordsTest : public LibraryTest
{
protected:
    SearchWordsTest() : LibraryTest(false)
    {
        const std::vector<std::array<QVariant, 3>> books{
            {"The Hobbit", "J.R.R. Tolkien", {}},
            {"The Two Towers", "J.R.R. Tolkien", "The Lord of the Rings"},
            {"Pride and Prejudice", "Jane Austen", {}},
            {"Project Hail Mary", "Andy Weir", {}},
            {"Star Trek: Jean-Luc Picard", "Una McCormack", {}},
            {"At Swim-Two-Birds", "Flann O'Brien", {}},
            {"Tolkien's World", {}, {}},
            {"Über Menschen", "Juli Zeh", {}},
            {"100% Pure_Fiction", "Anonymous", {}},
        };
        for (const auto& [title, author, series] : books)
            Library.AddBook({{"BookName", title}, {"Author", author}, {"Series", series}});
    }

    QStringList Found(const QString& text)
    {
        QStringList titles;
        const RowSetPtr rows = SearchBooks(*Database, ListColumns, text);
        for (; !rows->AfterLastRow(); rows->MoveToNextRow())
            titles << rows->Column("BookName").StringValue();
        return titles;
    }
};

// A word finds the books with a word that begins with it, in any searched
// column; several words must follow one another.
TEST_F(SearchWordsTest, AWordFindsTheBooksWithAWordBeginningWithIt)
{
    struct Case
    {
        QString Typed;
        QStringList Titles;
    };
    const std::vector<Case> cases{
        {"austen", {"Pride and Prejudice"}},
        {"hail", {"Project Hail Mary"}},
        {"mary", {"Project Hail Mary"}},
        {"the hob", {"The Hobbit"}},
        {"THE TWO", {"The Two Towers"}},
        {"rings", {"The Two Towers"}},
        {"tolkien", {"The Hobbit", "The Two Towers", "Tolkien's World"}},
        // After full stops, hyphens and the colon's blank.
        {"r", {"The Hobbit", "The Two Towers"}},
        {"luc", {"Star Trek: Jean-Luc Picard"}},
        {"jean-luc", {"Star Trek: Jean-Luc Picard"}},
        {"jean luc", {"Star Trek: Jean-Luc Picard"}},
        {"two-birds", {"At Swim-Two-Birds"}},
        {"two", {"The Two Towers", "At Swim-Two-Birds"}},
        // An apostrophe is inside a word.
        {"brien", {}},
        {"o'brien", {"At Swim-Two-Birds"}},
        {"s", {"Star Trek: Jean-Luc Picard", "At Swim-Two-Birds"}},
        // Folded beyond ASCII.
        {"über", {"Über Menschen"}},
        {"ÜBER M", {"Über Menschen"}},
        // The middle of a word, a trailing blank that no word ends with.
        {"obbit", {}},
        {"ction", {}},
        {"tolkien ", {}},
        {"the ", {"The Hobbit", "The Two Towers"}},
        // LIKE's own characters stand for themselves.
        {"100%", {"100% Pure_Fiction"}},
        {"pure_", {"100% Pure_Fiction"}},
        {"pure%", {}},
        {"_", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Typed.toStdString());
        EXPECT_EQ(Found(c.Typed), c.Titles);
    }
}

TEST(SearchWords, FragmentsBeginWhereWordsBeginAndAreCutToTheirLength)
{
    EXPECT_EQ(SearchWords::Fragments("The Hobbit"), (QStringList{"the hobbit", "hobbit"}));
    EXPECT_EQ(SearchWords::Fragments("Jean-Luc O'Brien"), (QStringList{"jean luc o'brien", "luc o'brien", "o'brien"}));
    // Two separators in a row: the second begins a fragment of its own, as
    // a text typed with a leading separator looks for it.
    EXPECT_EQ(SearchWords::Fragments("a (b"), (QStringList{"a  b", " b", "b"}));
    EXPECT_EQ(SearchWords::Fragments("Tolkien tolkien"), (QStringList{"tolkien tolkien", "tolkien"}));
    EXPECT_EQ(SearchWords::Fragments(""), QStringList{});
    EXPECT_EQ(SearchWords::Fragments("An Extraordinarily Long Title").first(), "an extraordinari");
    // A character outside the basic plane is never cut in half.
    const QString clef = QString::fromUcs4(U"abcdefghijklmno\U0001D11E");
    EXPECT_EQ(SearchWords::Fragments(clef), QStringList{"abcdefghijklmno"});
}

} // namespace
