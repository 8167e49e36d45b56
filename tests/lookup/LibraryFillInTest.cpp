/*
 * Runs LibraryFillIn against a local HTTP server that plays both book databases, and checks the
 * lines it reports, what it stores and what its summary counts. The constructor points the lookup
 * settings at that server and sets its answers; SetUp then puts four books into the library.
 * FillIn makes one whole pass and keeps its summary, so a test changes answers or settings before
 * calling it. The lookups end in callbacks, which arrive only while the Qt event loop runs, so the
 * tests wait with qWaitFor instead of blocking.
 */
#include "lookup/LibraryFillIn.h"

#include "library/CoverStore.h"
#include "support/ContractTest.h"
#include "support/LocalHttpServer.h"
#include "support/ProviderRecords.h"
#include "support/ProviderServer.h"

#include <QTest>
#include <gtest/gtest.h>

namespace {

const QString Fox = QStringLiteral("9780140328721");
const QString Bare = QStringLiteral("9780306406157");
const QString GoogleStory = QStringLiteral("9780553804577");
const QString Nowhere = QStringLiteral("9791034900060");

LocalHttpServer::Answer Answer(const QByteArray& body, int status = 200, const QByteArray& type = "application/json")
{
    LocalHttpServer::Answer answer;
    answer.Status = status;
    answer.Body = body;
    answer.ContentType = type;
    return answer;
}

// Books of the test's own on either database, looked up at the test's own
// server: Open Library has two of them (one without authors or a cover),
// Google Books a third, and nobody the fourth.
class LibraryFillInTest : public ContractTest
{
protected:
    LibraryFillInTest() : ContractTest(false)
    {
        settings = SettingsAt(server);
        // The cover links in the recorded answers are given this address, so the covers too are
        // asked for here, at the two picture paths set below.
        const QString covers = server.Address().toString();
        server.Set("/api/books", Answer(ProviderRecords::WithCovers(ProviderRecords::OpenLibraryTwoEditions, covers)));
        server.Set("/books/v1/volumes",
                   Answer(ProviderRecords::WithCovers(ProviderRecords::GoogleBooksVolume, covers)));
        server.Set("/b/id/8739161-L.jpg", Answer(JpegCover(Qt::darkGreen), 200, "image/jpeg"));
        server.Set("/gb/zyTCAlFPjgYC.jpg", Answer(JpegCover(Qt::darkGreen), 200, "image/jpeg"));
    }

    void SetUp() override
    {
        ContractTest::SetUp();
        // A skip in the base SetUp returns from that function only; without this check the inserts
        // would run for a skipped test.
        if (IsSkipped())
            return;
        // The order of insertion gives the order of the keys, and so of FillIn's lines: lines[0]
        // is Fox, lines[2] the Google Story. The ISBN goes in as a bare number, which is why
        // Stored binds a number as well.
        for (const QString& isbn : {Fox, Bare, GoogleStory, Nowhere})
            Library->Execute(QStringLiteral("INSERT INTO Books (BookName, ISBN) VALUES ('Typed title', %1)").arg(isbn));
    }

    // Every book's line, in the order of the books' keys.
    QStringList FillIn(bool coversOnly = false)
    {
        LibraryFillIn fillIn(*Database, settings, coversOnly, false);
        // Sorted by the key as a number, so the lines come in a fixed order however the answers
        // arrive; as text, 10 would come before 2.
        QMap<qlonglong, QString> lines;
        bool finished = false;
        fillIn.Start(
            FillInStore::BooksToFillIn(*Database, {coversOnly, {}}),
            [&](const BookFillIn& done) { lines.insert(done.Book.Key.toLongLong(), FillInLine(done, false)); },
            [&] { finished = true; });
        // Runs the event loop until the second callback has been called, for 20 seconds at most.
        EXPECT_TRUE(QTest::qWaitFor([&] { return finished; }, 20'000));
        summary = fillIn.Summary();
        return lines.values();
    }

    QVariant Stored(const char* column, const QString& isbn) const
    {
        return Library->QueryValue(QStringLiteral("SELECT %1 FROM Books WHERE ISBN = ?").arg(column),
                                   {isbn.toLongLong()});
    }

    LocalHttpServer server;
    LookupSettings settings;
    FillInSummary summary;
};
INSTANTIATE_CONTRACT_TESTS(LibraryFillInTest);

TEST_P(LibraryFillInTest, EachBookIsFilledFromTheProviderThatHasItAndTheSummaryCountsWhatBecameOfThem)
{
    // Open Library knows Bare but has only a title for it, and the typed title stays: nothing to
    // fill in. Nowhere is in neither database: not found.
    EXPECT_EQ(FillIn(), QStringList({Fox + " Typed title: filled author, publisher, pages; cover added",
                                     Bare + " Typed title: nothing to fill in",
                                     GoogleStory
                                         + " Typed title: filled author, publisher, language, pages; "
                                           "cover added",
                                     Nowhere + " Typed title: not found"}));
    // One request carries the ISBNs of all four books.
    EXPECT_EQ(server.RequestsTo("/api/books").size(), 1);
    EXPECT_EQ(Stored("BookName", Fox).toString(), u"Typed title");
    EXPECT_EQ(Stored("Author", Fox).toString(), u"Roald Dahl & Quentin Blake");
    EXPECT_FALSE(Stored("Author", Bare).isValid());
    EXPECT_EQ(Stored("Publisher", GoogleStory).toString(), u"Random House Publishing Group");
    EXPECT_EQ(Library->QueryValue(QStringLiteral("SELECT COUNT(*) FROM Covers")).toInt(), 2);
    // Two filled and one not found make three of the four; Bare, found but left as it was, shows
    // in LookedUp alone.
    EXPECT_EQ(summary.LookedUp, 4);
    EXPECT_EQ(summary.Filled, 2);
    EXPECT_EQ(summary.CoversAdded, 2);
    EXPECT_EQ(summary.NotFound, 1);
    EXPECT_EQ(summary.Failed, 0);

    // Filled in once, the books lack nothing any provider has: those still
    // lacking a detail (Fox its language) are looked up again, without
    // asking for the covers they now have.
    server.Requests.clear();
    // The Google Story has no line now: with all its details and a cover it is no longer among the
    // books to fill in.
    EXPECT_EQ(FillIn(), QStringList({Fox + " Typed title: nothing to fill in",
                                     Bare + " Typed title: nothing to fill in", Nowhere + " Typed title: not found"}));
    EXPECT_TRUE(server.RequestsTo("/b/id/").isEmpty());
}

TEST_P(LibraryFillInTest, AFailingProviderOrACoverThatIsAWebPageIsToldAndWhatCouldBeFilledIsFilled)
{
    server.Set("/books/v1/volumes", Answer("{}", 503));
    // The status is 200, so it does not tell that this is no picture.
    server.Set("/b/id/8739161-L.jpg", Answer("<html><body>Not found</body></html>", 200, "text/html"));
    const QStringList lines = FillIn();
    // An ASSERT, as lines[2] below needs the list to be long enough.
    ASSERT_EQ(lines.size(), 4);
    EXPECT_TRUE(lines[0].startsWith(Fox + " Typed title: filled author, publisher, pages; no cover: "))
        << lines[0].toStdString();
    EXPECT_TRUE(lines[2].startsWith(GoogleStory + " Typed title: could not be looked up: Google Books"))
        << lines[2].toStdString();
    EXPECT_EQ(Stored("Author", Fox).toString(), u"Roald Dahl & Quentin Blake");
    EXPECT_FALSE(Stored("Author", GoogleStory).isValid());
    // The covers are read only if their table exists, which it need not when none was stored.
    EXPECT_FALSE(CoverStore::HasTable(*Database) && CoverStore::CoverOf(*Database, Stored("BookID", Fox)));
    // Fox counts as failed although its details were filled. Nowhere is failed, not missing,
    // because Google Books gave no answer about it; hence NotFound is 0.
    EXPECT_EQ(summary.Failed, 3) << "the book without its cover, and the two Google Books was asked for";
    EXPECT_EQ(summary.NotFound, 0);
}

TEST_P(LibraryFillInTest, CancelledTheBooksAlreadyWrittenStayAndNothingMoreIsDone)
{
    LocalHttpServer::Answer silent;
    silent.Silent = true;
    server.Set("/books/v1/volumes", silent);
    // Short, so that the wait below, twice as long, outlasts the unanswered request.
    settings.TimeoutMilliseconds = 2'000;
    // Fox, found at once, and the Google Story that Google Books never answers for.
    Library->Execute(QStringLiteral("DELETE FROM Books WHERE ISBN IN (%1, %2)").arg(Bare, Nowhere));
    // Outlives fillIn, whose callbacks write into it, so that a report made while fillIn is
    // destroyed would show as well.
    QStringList told;
    {
        LibraryFillIn fillIn(*Database, settings, false, false);
        fillIn.Start(
            FillInStore::BooksToFillIn(*Database, {}),
            [&](const BookFillIn& done) {
                told << done.Book.Isbn13;
                fillIn.Cancel();
            },
            [&] { told << "finished"; });
        EXPECT_TRUE(QTest::qWaitFor([&] { return told.contains(Fox); }, 10'000));
        QTest::qWait(2 * settings.TimeoutMilliseconds);
    }
    // Neither the other book nor "finished" was told: a cancelled pass does not report its end.
    EXPECT_EQ(told, QStringList{Fox});
    EXPECT_EQ(Stored("Author", Fox).toString(), u"Roald Dahl & Quentin Blake");
    EXPECT_FALSE(Stored("Publisher", GoogleStory).isValid());
}

} // namespace
