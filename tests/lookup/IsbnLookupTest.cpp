/*
 * Runs the ISBN look-up against local servers that play the providers and record each request. A
 * test sets the answer for each path, starts a look-up through the fixture and checks both the
 * outcomes and the requests that arrived. Open Library is asked first, Google Books for what it
 * did not deliver, and covers are fetched after that. Outcomes come by callback, so the event loop
 * must run while a test waits. Changes to the settings must be made before the look-up they are
 * meant for.
 */
#include "lookup/IsbnLookup.h"
#include "lookup/HttpFetcher.h"
#include "support/LocalHttpServer.h"
#include "support/ProviderRecords.h"
#include "support/ProviderServer.h"
#include "support/SelfSignedCertificate.h"

#include <QRegularExpression>
#include <QTcpServer>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// The tests rely on what the canned records hold: OpenLibraryTwoEditions has Fox, with a cover,
// and Bare, without one, but not GoogleStory, which only the Google Books record supplies.
const QString Fox = QStringLiteral("9780140328721");
const QString Bare = QStringLiteral("9780306406157");
const QString GoogleStory = QStringLiteral("9780553804577");

LocalHttpServer::Answer Json(const QByteArray& body, int status = 200)
{
    LocalHttpServer::Answer answer;
    answer.Status = status;
    answer.Body = body;
    return answer;
}

// The type is a parameter so that a test can send something other than a picture from a cover's
// address.
LocalHttpServer::Answer Image(const QByteArray& body, const QByteArray& type = "image/jpeg")
{
    LocalHttpServer::Answer answer;
    answer.Body = body;
    answer.ContentType = type;
    return answer;
}

// Open Library, its covers and Google Books all answered by one server of
// the test's own, quickly: no pause between requests unless a test sets one.
class IsbnLookupTest : public ::testing::Test
{
protected:
    // The two paths are the cover addresses used by the Open Library and the Google Books records.
    // Without them a found book would come back with no cover.
    IsbnLookupTest()
    {
        settings = SettingsAt(server);
        server.Set("/b/id/8739161-L.jpg", Image(JpegCover(Qt::darkGreen)));
        server.Set("/gb/zyTCAlFPjgYC.jpg", Image(JpegCover(Qt::darkGreen)));
    }

    // The canned records must name covers on this server, whose address is known only at run time,
    // so a record goes through here before it is set as an answer.
    QByteArray Record(const QByteArray& record) const
    {
        return ProviderRecords::WithCovers(record, server.Address().toString());
    }

    // Looks the ISBNs up and waits until each has its outcome. A new IsbnLookup is made per call,
    // so settings changed between two calls take effect. The ISBNs must differ: the hash keeps one
    // outcome per ISBN, so a repeated one would leave its size below the list's and the wait would
    // run out after 20 seconds.
    QHash<QString, LookupOutcome> LookUp(const QStringList& isbns)
    {
        IsbnLookup lookup(settings);
        QHash<QString, LookupOutcome> outcomes;
        lookup.LookUp(isbns, [&](const LookupOutcome& outcome) {
            // Checked before inserting, because insert would silently replace the first outcome
            // and hide the second call.
            EXPECT_FALSE(outcomes.contains(outcome.Isbn13)) << "told twice: " << outcome.Isbn13.toStdString();
            outcomes.insert(outcome.Isbn13, outcome);
        });
        EXPECT_TRUE(QTest::qWaitFor([&] { return outcomes.size() == isbns.size(); }, 20'000));
        return outcomes;
    }

    // The requests pile up over all look-ups of a test. A test that counts them after several
    // look-ups must clear them or allow for the earlier ones.
    LocalHttpServer server;
    LookupSettings settings;
};

TEST_F(IsbnLookupTest, OpenLibraryIsAskedForSeveralIsbnsAtOnceAndGoogleBooksOnlyForTheOnesItLacks)
{
    server.Set("/api/books", Json(Record(ProviderRecords::OpenLibraryTwoEditions)));
    server.Set("/books/v1/volumes", Json(Record(ProviderRecords::GoogleBooksVolume)));
    const auto outcomes = LookUp({Fox, Bare, GoogleStory});

    // Three ISBNs, but one request: Open Library takes them together, while Google Books gets a
    // query for a single ISBN.
    EXPECT_EQ(server.RequestsTo("/api/books").size(), 1);
    const auto google = server.RequestsTo("/books/v1/volumes");
    ASSERT_EQ(google.size(), 1);
    EXPECT_EQ(google[0].Target, "/books/v1/volumes?q=isbn:" + GoogleStory);

    EXPECT_EQ(outcomes.value(Fox).Result, LookupOutcome::Found);
    EXPECT_EQ(outcomes.value(Fox).Book.Title, u"Fantastic Mr. Fox: A Puffin Book");
    ASSERT_TRUE(outcomes.value(Fox).BookCover.has_value());
    EXPECT_EQ(outcomes.value(Fox).BookCover->Image, JpegCover(Qt::darkGreen));
    EXPECT_EQ(outcomes.value(GoogleStory).Result, LookupOutcome::Found);
    EXPECT_EQ(outcomes.value(GoogleStory).Book.Publisher, u"Random House Publishing Group");
    EXPECT_TRUE(outcomes.value(GoogleStory).BookCover.has_value());

    // The edition without a cover of its own gets Open Library's cover by
    // ISBN, asked for so that a missing one is a 404 and not a blank picture.
    EXPECT_EQ(outcomes.value(Bare).Result, LookupOutcome::Found);
    EXPECT_EQ(server.RequestsTo("/b/isbn/").value(0).Target, "/b/isbn/" + Bare + "-L.jpg?default=false");
    // This server was given no answer for that address. A cover that does not exist is an ordinary
    // result, so the book is found and no problem is told.
    EXPECT_FALSE(outcomes.value(Bare).BookCover.has_value());
    EXPECT_TRUE(outcomes.value(Bare).Problem.isEmpty()) << outcomes.value(Bare).Problem.toStdString();

    // Covers the picture requests as well as those for records.
    for (const LocalHttpServer::Request& request : server.Requests)
        EXPECT_EQ(request.UserAgent, "Tomekeep/1.5.0.0") << request.Target.toStdString();
}

TEST_F(IsbnLookupTest, AFailingOrSilentOpenLibraryIsFollowedByGoogleBooks)
{
    LocalHttpServer::Answer silent;
    silent.Silent = true;
    // Three ways to fail: an error status, a page that is not JSON although its status is 200, and
    // no answer until the time limit passes.
    for (const LocalHttpServer::Answer& openLibrary :
         {Json("{\"error\": \"internal\"}", 500), Json("<html>Service Unavailable</html>"), silent}) {
        // Cleared for each round, so that the single Google Books request expected below belongs
        // to this round alone.
        server.Requests.clear();
        server.Set("/api/books", openLibrary);
        server.Set("/books/v1/volumes", Json(Record(ProviderRecords::GoogleBooksVolume)));
        const LookupOutcome outcome = LookUp({GoogleStory}).value(GoogleStory);
        EXPECT_EQ(outcome.Result, LookupOutcome::Found) << openLibrary.Body.constData();
        EXPECT_EQ(outcome.Book.Title.left(16), u"The Google Story");
        EXPECT_EQ(server.RequestsTo("/books/v1/volumes").size(), 1);
    }
}

TEST_F(IsbnLookupTest, AnIsbnNoProviderHasIsNotFoundButOneWhoseProvidersFailedIsAFailureThatSaysWhy)
{
    // NotFound needs both providers to have answered that they lack the book. Below, neither gives
    // a usable answer, so nothing is known about the book and the result is Failed.
    server.Set("/api/books", Json(ProviderRecords::OpenLibraryNothing));
    server.Set("/books/v1/volumes", Json(ProviderRecords::GoogleBooksNothing));
    EXPECT_EQ(LookUp({Bare}).value(Bare).Result, LookupOutcome::NotFound);

    LocalHttpServer::Answer silent;
    silent.Silent = true;
    server.Set("/api/books", silent);
    server.Set("/books/v1/volumes", Json("{}", 503));
    const LookupOutcome failed = LookUp({Bare}).value(Bare);
    EXPECT_EQ(failed.Result, LookupOutcome::Failed);
    // The message gives the time limit in seconds, so this text holds only while the fixture's
    // settings allow 500 milliseconds.
    EXPECT_TRUE(failed.Problem.contains(u"Open Library did not answer within 0.5 seconds."))
        << failed.Problem.toStdString();
    EXPECT_TRUE(failed.Problem.contains(u"Google Books could not be asked")) << failed.Problem.toStdString();
}

TEST_F(IsbnLookupTest, WhenNoProviderCanBeReachedTheLookUpIsOffline)
{
    // Nothing listens at a port that was free a moment ago.
    QTcpServer closed;
    ASSERT_TRUE(closed.listen(QHostAddress::LocalHost));
    const QUrl nowhere(QStringLiteral("http://127.0.0.1:%1").arg(closed.serverPort()));
    closed.close();
    settings.OpenLibrary = nowhere;
    settings.GoogleBooks = nowhere;
    const LookupOutcome offline = LookUp({Bare}).value(Bare);
    EXPECT_EQ(offline.Result, LookupOutcome::Offline);
    // Each provider's problem a sentence of its own, Qt's text given its full stop.
    EXPECT_TRUE(
        QRegularExpression(
            QStringLiteral("^Open Library could not be asked: [^.]+\\. Google Books could not be asked: [^.]+\\.$"))
            .match(offline.Problem)
            .hasMatch())
        << offline.Problem.toStdString();

    // One provider reached, though it has no record, is not offline: the
    // other may have the book.
    settings.GoogleBooks = server.Address();
    server.Set("/books/v1/volumes", Json(ProviderRecords::GoogleBooksNothing));
    EXPECT_EQ(LookUp({Bare}).value(Bare).Result, LookupOutcome::Failed);
}

TEST_F(IsbnLookupTest, AnOversizedAnswerIsRefused)
{
    // The limit is 65536 bytes and the title alone has 102400. The body is well-formed JSON for
    // the ISBN asked, so its size is the only reason to refuse it.
    settings.MaxAnswerBytes = 64 * 1024;
    QByteArray huge = "{\"ISBN:" + Bare.toLatin1() + "\": {\"title\": \"" + QByteArray(100 * 1024, 'a') + "\"}}";
    server.Set("/api/books", Json(huge));
    server.Set("/books/v1/volumes", Json(ProviderRecords::GoogleBooksNothing));
    const LookupOutcome outcome = LookUp({Bare}).value(Bare);
    // Google Books has no record, but the refused answer might have held one, so this is Failed
    // and not NotFound.
    EXPECT_EQ(outcome.Result, LookupOutcome::Failed);
    EXPECT_TRUE(outcome.Problem.startsWith(u"Open Library answered with more than 64 KB"))
        << outcome.Problem.toStdString();
}

TEST_F(IsbnLookupTest, ACoverThatIsAWebPageOrTooLargeLeavesTheBookFoundWithoutOneAndSaysWhy)
{
    server.Set("/api/books", Json(Record(ProviderRecords::OpenLibraryTwoEditions)));
    // The record stays good and only the picture's address answers with a page, so the fault must
    // touch the cover and leave the book found.
    server.Set("/b/id/8739161-L.jpg", Image("<html><body>Not found</body></html>", "text/html"));
    const LookupOutcome webPage = LookUp({Fox}).value(Fox);
    EXPECT_EQ(webPage.Result, LookupOutcome::Found);
    EXPECT_FALSE(webPage.BookCover.has_value());
    EXPECT_FALSE(webPage.Problem.isEmpty());

    // The picture sent next is the one other tests accept; only the limit makes it too large. In
    // whole kilobytes 100 bytes are 0, hence the "more than 0 KB" expected below.
    settings.MaxImageBytes = 100;
    server.Set("/b/id/8739161-L.jpg", Image(JpegCover(Qt::darkGreen)));
    const LookupOutcome large = LookUp({Fox}).value(Fox);
    EXPECT_EQ(large.Result, LookupOutcome::Found);
    EXPECT_FALSE(large.BookCover.has_value());
    EXPECT_TRUE(large.Problem.contains(u"more than 0 KB")) << large.Problem.toStdString();
}

TEST_F(IsbnLookupTest, ARedirectIsFollowedOnlyWhereItStaysAsSafe)
{
    LocalHttpServer::Answer moved;
    moved.Status = 302;
    moved.Location = (server.Address().toString() + "/moved/api/books").toUtf8();
    server.Set("/api/books", moved);
    server.Set("/moved/api/books", Json(Record(ProviderRecords::OpenLibraryTwoEditions)));
    EXPECT_EQ(LookUp({Fox}).value(Fox).Result, LookupOutcome::Found);
    // The answer at the new address counts as Open Library's own, so there is no reason to go on
    // to Google Books.
    EXPECT_EQ(server.RequestsTo("/books/v1/volumes").size(), 0);

    // From https only https may follow, on another host too, and the case of the scheme's letters
    // makes no difference. From http both http and https may follow. Schemes such as file and ftp
    // are refused from either.
    const struct
    {
        const char* From;
        const char* To;
        bool Allowed;
    } redirects[] = {{"https://openlibrary.org/a", "https://archive.org/b", true},
                     {"https://openlibrary.org/a", "http://openlibrary.org/a", false},
                     {"https://openlibrary.org/a", "HTTP://openlibrary.org/a", false},
                     {"http://127.0.0.1/a", "https://127.0.0.1/b", true},
                     {"http://127.0.0.1/a", "http://127.0.0.1/b", true},
                     {"https://openlibrary.org/a", "file:///etc/passwd", false},
                     {"http://127.0.0.1/a", "ftp://127.0.0.1/b", false}};
    for (const auto& redirect : redirects)
        EXPECT_EQ(RedirectAllowed(QUrl(redirect.From), QUrl(redirect.To)), redirect.Allowed)
            << redirect.From << " -> " << redirect.To;
}

// Over a real https connection to a server of the test's own, whose
// certificate the look-up trusts only because the test says so.
TEST_F(IsbnLookupTest, AnHttpsProviderRedirectingToHttpIsNotFollowed)
{
    const SelfSignedCertificate certificate = SelfSignedCertificate::ForLocalHost();
    LocalHttpServer secure(certificate);
    ASSERT_EQ(secure.Address().scheme(), u"https");
    settings.OpenLibrary = secure.Address();
    settings.GoogleBooks = secure.Address();
    settings.TrustedCertificates = {certificate.Certificate};
    // The plain server holds good records on purpose: if a redirect to it were followed, the book
    // would be found and the checks for Failed below would notice.
    server.Set("/api/books", Json(Record(ProviderRecords::OpenLibraryTwoEditions)));
    server.Set("/books/v1/volumes", Json(Record(ProviderRecords::GoogleBooksVolume)));

    secure.Set("/api/books", Json(Record(ProviderRecords::OpenLibraryTwoEditions)));
    // A control: it shows that the https connection and its certificate work, so that the later
    // failure can be put down to the redirect.
    EXPECT_EQ(LookUp({Fox}).value(Fox).Result, LookupOutcome::Found) << "the test's certificate is not trusted";

    // Both providers redirect to http, since otherwise Google Books could still supply the book
    // after Open Library's redirect was refused.
    for (const char* path : {"/api/books", "/books/v1/volumes"}) {
        LocalHttpServer::Answer toHttp;
        toHttp.Status = 302;
        toHttp.Location = (server.Address().toString() + path).toUtf8();
        secure.Set(QString::fromLatin1(path), toHttp);
    }
    const LookupOutcome redirected = LookUp({Fox}).value(Fox);
    EXPECT_EQ(redirected.Result, LookupOutcome::Failed);
    EXPECT_TRUE(redirected.Problem.contains(u"redirected the request to an address that is not secure"))
        << redirected.Problem.toStdString();
    // The first look-up found its book at Open Library, so this one request comes from the second.
    // It shows that Google Books was tried after the first refusal.
    EXPECT_EQ(secure.RequestsTo("/books/v1/volumes").size(), 1);
    EXPECT_TRUE(server.RequestsTo("/api/books").isEmpty());
    EXPECT_TRUE(server.RequestsTo("/books/v1/volumes").isEmpty());

    // Trusted only where the test says so: otherwise the server's
    // certificate is refused before anything is asked.
    settings.TrustedCertificates.clear();
    // The earlier look-ups have left requests here, so the number must stay the same rather than
    // be zero.
    const qsizetype asked = secure.Requests.size();
    EXPECT_EQ(LookUp({Fox}).value(Fox).Result, LookupOutcome::Failed);
    EXPECT_EQ(secure.Requests.size(), asked);
}

TEST_F(IsbnLookupTest, ALookUpEndedWhileItsProviderKeepsSilentTellsNothingAfterwards)
{
    LocalHttpServer::Answer silent;
    silent.Silent = true;
    server.Set("/api/books", silent);
    server.Set("/books/v1/volumes", Json(ProviderRecords::GoogleBooksNothing));
    // Declared outside the block because the callback refers to it and it must outlive the
    // look-up.
    int told = 0;
    {
        IsbnLookup lookup(settings);
        lookup.LookUp({Fox, Bare}, [&](const LookupOutcome&) { ++told; });
        // Waits until the request has arrived, so that the look-up is destroyed with an answer
        // still outstanding and not before it has asked anything.
        EXPECT_TRUE(QTest::qWaitFor([&] { return server.RequestsTo("/api/books").size() == 1; }, 5'000));
    }
    // Twice the time limit is long enough for a leftover timer to fire, which would tell an
    // outcome or move on to Google Books. qWait keeps the event loop running, so either would
    // show.
    QTest::qWait(2 * settings.TimeoutMilliseconds);
    EXPECT_EQ(told, 0);
    EXPECT_TRUE(server.RequestsTo("/books/v1/volumes").isEmpty());
}

TEST_F(IsbnLookupTest, ACookieAProviderSetsIsNeverSentBack)
{
    LocalHttpServer::Answer nothing = Json(ProviderRecords::OpenLibraryNothing);
    nothing.Cookie = "session=tracking-42; Path=/";
    server.Set("/api/books", nothing);
    server.Set("/books/v1/volumes", Json(ProviderRecords::GoogleBooksNothing));
    // Google Books, asked next, is on the same host as the cookie's.
    LookUp({Fox});
    // Without this request, sent after the cookie was set, the loop below would have nothing to
    // prove.
    ASSERT_EQ(server.RequestsTo("/books/v1/volumes").size(), 1);
    // The whole head is put in lower case first, so the header is caught however its name is
    // written.
    for (const LocalHttpServer::Request& request : server.Requests)
        EXPECT_FALSE(request.Head.toLower().contains("cookie")) << request.Head.constData();
}

TEST_F(IsbnLookupTest, ManyBooksAreAskedForNoCloserThanTheIntervalToOneProvider)
{
    settings.RequestIntervalMilliseconds = 300;
    server.Set("/api/books", Json(ProviderRecords::OpenLibraryNothing));
    server.Set("/books/v1/volumes", Json(ProviderRecords::GoogleBooksNothing));
    LookUp({Fox, Bare, GoogleStory});
    // Open Library gets all three ISBNs in one request, so the interval can be seen only at Google
    // Books, which is asked three times. At 300 milliseconds apart, the last goes out at least 600
    // after the first.
    const auto google = server.RequestsTo("/books/v1/volumes");
    ASSERT_EQ(google.size(), 3);
    // The server sees a request when it arrives, and on a loaded machine the
    // first (which opens the connection too) may arrive late: a margin well
    // below the interval, and well above what half the interval would give.
    for (int i = 1; i < google.size(); ++i)
        EXPECT_GE(google[i].AtMilliseconds - google[i - 1].AtMilliseconds, 200);
}

} // namespace
