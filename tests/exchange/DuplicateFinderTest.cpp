#include "exchange/DuplicateFinder.h"
#include "support/LibraryTest.h"

#include <gtest/gtest.h>

namespace {

BookValues Book(const char* title, const char* author, const QVariant& isbn = {})
{
    BookValues book;
    book[BookColumns::BookName] = QString::fromUtf8(title);
    book[BookColumns::Author] = QString::fromUtf8(author);
    book[BookColumns::ISBN] = isbn;
    return book;
}

class DuplicateFinderTest : public LibraryTest
{
protected:
    DuplicateFinderTest() : LibraryTest(false)
    {
        Library.AddBook({{"BookName", "Les Miserables"}, {"Author", "Victor Hugo"}});
        Library.AddBook({{"BookName", "Germinal"}, {"Author", QString::fromUtf8("Émile Zola")}});
        Library.AddBook({{"BookName", "Der Zauberberg"}, {"Author", "Thomas Mann"}, {"ISBN", 9783596294336LL}});
    }
};

} // namespace

// Files from other programs spell the same book with or without accents, in
// another case, with blanks around it, or with an accent as a letter and a
// combining mark.
TEST_F(DuplicateFinderTest, TheSameIsbnOrTitleAndAuthorBarCaseAndAccentsIsADuplicate)
{
    const DuplicateFinder finder(*Database);
    const struct
    {
        BookValues Book;
        bool Duplicate;
    } cases[] = {
        {Book("Les Misérables", "Victor Hugo"), true},
        {Book("LES MISÉRABLES", "victor hugo"), true},
        {Book("Les Mise\u0301rables ", " Victor Hugo"), true},
        {Book("Germinal", "Emile Zola"), true},
        {Book("The Magic Mountain", "Thomas Mann", 9783596294336LL), true},
        {Book("Les Misérables", "Hugo"), false},
        {Book("Les Misérables II", "Victor Hugo"), false},
        {Book("Germinal", ""), false},
        {Book("Buddenbrooks", "Thomas Mann", 9783596294329LL), false},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.Book[BookColumns::BookName].toString().toStdString() + " by "
                     + test.Book[BookColumns::Author].toString().toStdString());
        EXPECT_EQ(finder.HeldBy(test.Book) >= 0, test.Duplicate);
    }
}

// A book met earlier in the same file counts as held, however it was spelt.
TEST_F(DuplicateFinderTest, ABookAddedIsHeldFromThenOn)
{
    DuplicateFinder finder(*Database);
    const BookValues first = Book("Cien años de soledad", "Gabriel García Márquez", 9780307474728LL);
    EXPECT_FALSE(finder.HeldBy(first) >= 0);
    finder.Add(first);
    EXPECT_TRUE(finder.HeldBy(Book("Cien anos de soledad", "Gabriel Garcia Marquez")) >= 0);
    EXPECT_TRUE(finder.HeldBy(Book("One Hundred Years of Solitude", "", 9780307474728LL)) >= 0);
}
