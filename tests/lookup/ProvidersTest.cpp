/*
 * Checks the two book providers without sending a request: the address RequestFor builds for some
 * ISBNs, and the books BooksIn reads from a recorded answer. BooksIn gets the ISBNs asked for
 * along with the answer and returns the books found by ISBN, which ValuesOf turns into values for
 * the columns of a book. An answer that cannot be read ends in a LookupFailure, while one without
 * the book gives an empty result. The last tests cover the helpers that name languages and join
 * titles.
 */
#include "lookup/GoogleBooksProvider.h"
#include "lookup/LookupFailure.h"
#include "lookup/OpenLibraryProvider.h"
#include "support/ProviderRecords.h"

#include <QUrlQuery>
#include <gtest/gtest.h>

namespace {

// Has a path of its own, so that a provider which replaced the path instead of adding to it would
// fail: api/books has to become /books-mirror/api/books.
const QUrl Base(QStringLiteral("https://mirror.example.org/books-mirror/"));

TEST(OpenLibraryProviderTest, AsksForSeveralIsbnsInOneRequestBelowTheBaseAddress)
{
    const OpenLibraryProvider provider(Base);
    const QUrl url = provider.RequestFor({"9780140328721", "9780306406157"});
    EXPECT_EQ(url.host(), u"mirror.example.org");
    EXPECT_EQ(url.path(), u"/books-mirror/api/books");
    const QUrlQuery query(url);
    EXPECT_EQ(query.queryItemValue("bibkeys"), u"ISBN:9780140328721,ISBN:9780306406157");
    EXPECT_EQ(query.queryItemValue("format"), u"json");
    EXPECT_EQ(query.queryItemValue("jscmd"), u"data");
}

TEST(OpenLibraryProviderTest, ReadsEachEditionAsAPersonWouldTypeItAndGuessesNothingItLacks)
{
    const OpenLibraryProvider provider(Base);
    // The third ISBN is not in the recorded answer. It gets no entry at all, not an empty book,
    // hence two books for three ISBNs.
    const auto books =
        provider.BooksIn(ProviderRecords::WithCovers(ProviderRecords::OpenLibraryTwoEditions, "https://c.example.org"),
                         {"9780140328721", "9780306406157", "9781111111113"});
    ASSERT_EQ(books.size(), 2);
    const FoundBook fox = books.value("9780140328721");
    EXPECT_EQ(fox.Isbn13, u"9780140328721");
    EXPECT_EQ(fox.Title, u"Fantastic Mr. Fox: A Puffin Book");
    EXPECT_EQ(fox.Authors, QStringList({"Roald Dahl", "Quentin Blake"}));
    EXPECT_EQ(fox.Publisher, u"Puffin");
    EXPECT_EQ(fox.Pages, 96);
    EXPECT_EQ(fox.CoverUrl, QUrl("https://c.example.org/b/id/8739161-L.jpg"));
    EXPECT_TRUE(fox.Language.isEmpty());

    const FoundBook bare = books.value("9780306406157");
    EXPECT_EQ(bare.Title, u"An Edition Without Authors");
    EXPECT_TRUE(bare.Authors.isEmpty());
    EXPECT_TRUE(bare.Publisher.isEmpty());
    // 0 pages stands for a number not known, as empty text does for the other details.
    EXPECT_EQ(bare.Pages, 0);
    EXPECT_TRUE(bare.CoverUrl.isEmpty());

    // What is lacking becomes an invalid value, so that neither empty text nor 0 pages passes for
    // a detail of the book.
    const BookValues values = ValuesOf(bare);
    EXPECT_FALSE(values[BookColumns::Author].isValid());
    EXPECT_FALSE(values[BookColumns::Publisher].isValid());
    EXPECT_FALSE(values[BookColumns::PagesHours].isValid());
    EXPECT_FALSE(values[BookColumns::Language].isValid());
    // The ISBN becomes a 64-bit number; its 13 digits do not fit into 32 bits.
    EXPECT_EQ(values[BookColumns::ISBN], QVariant(qint64(9780306406157)));
}

TEST(GoogleBooksProviderTest, TakesOnlyTheVolumeOfTheIsbnAskedFor)
{
    const GoogleBooksProvider provider(Base);
    const QUrl url = provider.RequestFor({"9780553804577"});
    EXPECT_EQ(url.path(), u"/books-mirror/books/v1/volumes");
    EXPECT_EQ(QUrlQuery(url).queryItemValue("q"), u"isbn:9780553804577");

    const auto books = provider.BooksIn(
        ProviderRecords::WithCovers(ProviderRecords::GoogleBooksVolume, "http://c.example.org"), {"9780553804577"});
    ASSERT_EQ(books.size(), 1);
    const FoundBook book = books.value("9780553804577");
    EXPECT_EQ(book.Title, u"The Google Story: Inside the Hottest Business, Media, and Technology Success of Our Time");
    EXPECT_EQ(book.Authors, QStringList({"David A. Vise", "Mark Malseed"}));
    EXPECT_EQ(book.Publisher, u"Random House Publishing Group");
    EXPECT_EQ(book.Pages, 207);
    EXPECT_EQ(book.Language, u"English");
    // Given as http, asked for over https as the provider is.
    EXPECT_EQ(book.CoverUrl, QUrl("https://c.example.org/gb/zyTCAlFPjgYC.jpg"));
    EXPECT_EQ(ValuesOf(book)[BookColumns::Author], QVariant(QStringLiteral("David A. Vise & Mark Malseed")));

    // The answer holds a volume, but of another ISBN than the one asked for, so it is dropped. The
    // answer after it holds no volume, which is an empty result and no failure.
    EXPECT_TRUE(provider.BooksIn(ProviderRecords::GoogleBooksVolume, {"9780306406157"}).isEmpty());
    EXPECT_TRUE(provider.BooksIn(ProviderRecords::GoogleBooksNothing, {"9780553804577"}).isEmpty());
}

TEST(ProvidersTest, AnAnswerThatIsNotJsonIsAFailureNamingTheProvider)
{
    const OpenLibraryProvider openLibrary(Base);
    const GoogleBooksProvider googleBooks(Base);
    // The casts give both pointers one type, without which the braced list could not be looped
    // over.
    for (const BookProvider* provider :
         {static_cast<const BookProvider*>(&openLibrary), static_cast<const BookProvider*>(&googleBooks)}) {
        // "[1, 2]" is valid JSON but an array where an object is needed, so parsing alone is not
        // enough of a check; the last answer is empty.
        for (const QByteArray& answer :
             {QByteArray("<html><body>Service Unavailable</body></html>"), QByteArray("[1, 2]"), QByteArray()}) {
            // Caught by hand, as the reason's text is checked too. ADD_FAILURE does not end the
            // test, so the remaining answers are still tried.
            try {
                provider->BooksIn(answer, {"9780306406157"});
                ADD_FAILURE() << "taken: " << answer.constData();
            } catch (const LookupFailure& failure) {
                EXPECT_TRUE(failure.Reason.startsWith(provider->Name())) << failure.Reason.toStdString();
            }
        }
    }
}

TEST(ProvidersTest, LanguagesAreNamedAsTheFormNamesThemOrNotAtAll)
{
    // Codes of two and of three letters are known, and French by both of its three-letter codes. A
    // code with a region, such as zh-CN, is not cut down to its language but gives no name.
    const struct
    {
        const char* Code;
        const char* Name;
    } cases[] = {{"en", "English"}, {"fre", "French"}, {"fra", "French"}, {"de", "German"},
                 {"sl", "Slovene"}, {"bn", "Bengali"}, {"lah", "Lahnda"}, {"zh-CN", ""},
                 {"cy", ""},        {"xx", ""},        {"", ""}};
    for (const auto& language : cases)
        EXPECT_EQ(FormLanguageOfCode(language.Code), QString::fromLatin1(language.Name)) << language.Code;
}

TEST(ProvidersTest, ATitleWithoutItsMainTitleIsNotMadeFromTheSubtitle)
{
    // Both parts are trimmed first, so a blank subtitle adds no colon. Without a main title the
    // result is empty, even when there is a subtitle.
    EXPECT_EQ(TitleWithSubtitle(" Dune ", " "), u"Dune");
    EXPECT_EQ(TitleWithSubtitle("Dune", "Deluxe Edition"), u"Dune: Deluxe Edition");
    EXPECT_EQ(TitleWithSubtitle("", "Deluxe Edition"), u"");
}

} // namespace
