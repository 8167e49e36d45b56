/*
 * Checks how books found by a look-up enter the library as new rows, and how the library tells
 * whether it holds an ISBN already. FoundBookStore::AddAll takes pairs of a record and an optional
 * cover and returns the new keys, which the tests use to read the rows and covers back. Several
 * books added in one call stand or fall together.
 */
#include "lookup/FoundBookStore.h"

#include "library/CoverImage.h"
#include "library/CoverStore.h"
#include "platform/db/DatabaseException.h"
#include "support/ContractTest.h"
#include "support/TestPictures.h"

#include <gtest/gtest.h>

namespace {

FoundBook GoogleStory()
{
    FoundBook book;
    book.Isbn13 = QStringLiteral("9780553804577");
    book.Title = QStringLiteral("The Google Story");
    book.Authors = QStringList{"David A. Vise", "Mark Malseed"};
    book.Publisher = QStringLiteral("Random House");
    book.Pages = 207;
    book.Language = QStringLiteral("English");
    return book;
}

class FoundBookStoreTest : public ContractTest
{
};
INSTANTIATE_CONTRACT_TESTS(FoundBookStoreTest);

TEST_P(FoundBookStoreTest, AFoundBookIsStoredWithItsCoverAndNothingElseFilledIn)
{
    // value(0) gives an empty key if AddAll returned none, so the checks below fail instead of
    // reading past the end of the list.
    const QVariant key = FoundBookStore::AddAll(*Database, {{GoogleStory(), PictureCover(Qt::blue)}}).value(0);
    // Returns the raw value, so that a column without a value can be told from one holding an
    // empty text.
    const auto value = [&](const char* column) {
        return Library->QueryValue(QStringLiteral("SELECT %1 FROM Books WHERE BookID = ?").arg(column), {key});
    };
    EXPECT_EQ(value("BookName"), QVariant("The Google Story"));
    EXPECT_EQ(value("Author"), QVariant("David A. Vise & Mark Malseed"));
    // Read as a 64-bit number, since 13 digits do not fit into 32 bits.
    EXPECT_EQ(value("ISBN").toLongLong(), 9780553804577);
    EXPECT_EQ(value("Publisher"), QVariant("Random House"));
    EXPECT_EQ(value("PagesHours").toLongLong(), 207);
    EXPECT_EQ(value("Language"), QVariant("English"));
    for (const char* untouched : {"Series", "SeriesNumber", "FictionNonfiction", "Format", "Genre", "Condition",
                                  "BorrowerName", "BorrowDate", "Room", "PersonalRating", "Review"})
        EXPECT_FALSE(value(untouched).isValid()) << untouched;
    const std::optional<Cover> stored = CoverStore::CoverOf(*Database, key);
    ASSERT_TRUE(stored.has_value());
    EXPECT_EQ(stored->Image, PictureCover(Qt::blue).Image);
}

TEST_P(FoundBookStoreTest, ABookFoundWithoutACoverIsStoredWithoutOne)
{
    // The count is taken before adding and compared afterwards, so the test does not depend on how
    // many books the library starts with.
    const int books = Library->BookCount();
    const QVariant key = FoundBookStore::AddAll(*Database, {{GoogleStory(), std::nullopt}}).value(0);
    EXPECT_EQ(Library->BookCount(), books + 1);
    EXPECT_EQ(Library->QueryValue(QStringLiteral("SELECT BookName FROM Books WHERE BookID = ?"), {key}),
              QVariant("The Google Story"));
    EXPECT_FALSE(CoverStore::CoverOf(*Database, key).has_value());
}

TEST_P(FoundBookStoreTest, ABookIsHeldByItsIsbn13OrTheNumberItsIsbn10Makes)
{
    // 9780306406157 without its 978 and its check digit is 030640615, whose ISBN-10 check digit is
    // 2. As a number 0306406152 loses its leading 0, so a search for the ISBN-13 must also find
    // 306406152.
    Library->Execute(QStringLiteral("INSERT INTO Books (BookName, ISBN) VALUES ('Typed as ISBN-10', 306406152); "
                                    "INSERT INTO Books (BookName, ISBN) VALUES ('Stored as ISBN-13', 9780553804577)"));
    EXPECT_TRUE(FoundBookStore::LibraryHolds(*Database, QStringLiteral("9780306406157")));
    EXPECT_TRUE(FoundBookStore::LibraryHolds(*Database, QStringLiteral("9780553804577")));
    EXPECT_FALSE(FoundBookStore::LibraryHolds(*Database, QStringLiteral("9780140328721")));
}

TEST_P(FoundBookStoreTest, BooksAreAddedAllOrNoneWhenACoverCannotBeStored)
{
    const int books = Library->BookCount();
    // A cover table with nothing but a key has no place for a picture, so storing a cover in it
    // fails.
    Database->ExecuteSQL(QStringLiteral("CREATE TABLE IF NOT EXISTS Covers (BookID INTEGER PRIMARY KEY)"));
    // The book without a cover goes first and could be stored by itself. The unchanged count at
    // the end therefore shows that its row was taken back when the second book failed.
    FoundBook withoutCover = GoogleStory();
    withoutCover.Title = QStringLiteral("Stored before the one whose cover fails");
    EXPECT_THROW(
        FoundBookStore::AddAll(*Database, {{withoutCover, std::nullopt}, {GoogleStory(), PictureCover(Qt::blue)}}),
        DatabaseException);
    EXPECT_EQ(Library->BookCount(), books);
}

} // namespace
