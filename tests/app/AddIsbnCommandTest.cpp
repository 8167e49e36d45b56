#include "support/LocalHttpServer.h"
#include "support/ProviderRecords.h"
#include "support/TempLibrary.h"

#include <QProcess>
#include <QProcessEnvironment>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

namespace {

const QString Fox = QStringLiteral("9780140328721");
const QString Bare = QStringLiteral("9780306406157");

struct Outcome
{
    int ExitCode = -1;
    QString Out;
    QString Err;
};

// The program run as a script would, its look-ups pointed at the test's own
// server, which answers while the test waits in the event loop.
class AddIsbnCommandTest : public ::testing::Test
{
protected:
    AddIsbnCommandTest()
    {
        LocalHttpServer::Answer editions;
        editions.Body =
            ProviderRecords::WithCovers(ProviderRecords::OpenLibraryTwoEditions, server.Address().toString());
        // Open Library is asked for every ISBN in one request, and answers
        // the editions it has of them.
        server.Set("/api/books", editions);
        LocalHttpServer::Answer nothing;
        nothing.Body = ProviderRecords::GoogleBooksNothing;
        server.Set("/books/v1/volumes", nothing);
        LocalHttpServer::Answer cover;
        cover.Body = QByteArray::fromBase64("R0lGODlhAQABAIAAAAAAAP///yH5BAEAAAAALAAAAAABAAEAAAIBRAA7");
        cover.ContentType = "image/gif";
        server.Set("/b/id/8739161-L.jpg", cover);
        library.AddBook({{"BookName", "Already Here"}, {"ISBN", Bare.toLongLong()}});
    }

    Outcome Tomekeep(QStringList arguments)
    {
        QProcess process;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"})
            environment.remove(QString::fromLatin1(name));
        for (const char* name :
             {"TOMEKEEP_OPENLIBRARY_URL", "TOMEKEEP_OPENLIBRARY_COVERS_URL", "TOMEKEEP_GOOGLE_BOOKS_URL"})
            environment.insert(QString::fromLatin1(name), server.Address().toString());
        if (!configFolder.isEmpty())
            environment.insert(QStringLiteral("XDG_CONFIG_HOME"), configFolder);
        process.setProcessEnvironment(environment);
        process.start(QStringLiteral(TOMEKEEP_BINARY_DIR "/Tomekeep"),
                      arguments << QStringLiteral("--library") << library.Path());
        EXPECT_TRUE(QTest::qWaitFor([&] { return process.state() == QProcess::NotRunning; }, 60'000));
        return {process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1,
                QString::fromUtf8(process.readAllStandardOutput()), QString::fromUtf8(process.readAllStandardError())};
    }

    LocalHttpServer server;
    TempLibrary library;
    // The user's configuration folder for the program, when a test gives one.
    QString configFolder;
};

TEST_F(AddIsbnCommandTest, AddsTheBooksFoundAndTellsWhatBecameOfEachIsbn)
{
    const int books = library.BookCount();
    const Outcome outcome = Tomekeep({"add-isbn", "978-0-14-032872-1", "0306406152", "12345", "9791034900060"});
    EXPECT_EQ(outcome.ExitCode, 1);
    EXPECT_EQ(server.RequestsTo("/api/books").size(), 1);
    EXPECT_EQ(outcome.Out, QStringLiteral("978-0-14-032872-1: added: Fantastic Mr. Fox: A Puffin Book\n"
                                          "0306406152: already in the library\n"
                                          "12345: not a valid ISBN\n"
                                          "9791034900060: not found\n"));
    ASSERT_EQ(library.BookCount(), books + 1);
    EXPECT_EQ(library.QueryValue(QStringLiteral("SELECT COUNT(*) FROM Covers JOIN Books USING (BookID) WHERE ISBN = ?"),
                                 {Fox.toLongLong()}),
              QVariant(qlonglong(1)));
}

TEST_F(AddIsbnCommandTest, ADryRunAddsNothingAndOnlyEveryIsbnAddedOrHeldIsSuccess)
{
    const int books = library.BookCount();
    const Outcome dry = Tomekeep({"add-isbn", Fox, Bare, "--dry-run"});
    EXPECT_EQ(dry.ExitCode, 0);
    EXPECT_EQ(dry.Out,
              Fox + ": would be added: Fantastic Mr. Fox: A Puffin Book\n" + Bare + ": already in the library\n");
    EXPECT_EQ(library.BookCount(), books);
    // An ISBN that is none is no success, whatever the others are.
    EXPECT_EQ(Tomekeep({"add-isbn", Bare, "12345"}).ExitCode, 1);
}

TEST_F(AddIsbnCommandTest, AFailingLookUpIsToldAndIsAFailure)
{
    LocalHttpServer::Answer failing;
    failing.Status = 503;
    server.Set("/api/books", failing);
    server.Set("/books/v1/volumes", failing);
    const int books = library.BookCount();
    const Outcome outcome = Tomekeep({"add-isbn", Fox});
    EXPECT_EQ(outcome.ExitCode, 1);
    EXPECT_TRUE(outcome.Out.startsWith(Fox + ": could not be looked up: Open Library could not be asked"))
        << outcome.Out.toStdString();
    EXPECT_EQ(library.BookCount(), books);
}

TEST_F(AddIsbnCommandTest, WithLookUpsTurnedOffInTheWindowNothingIsAskedOrAdded)
{
    // As Edit > Look Up Books Online leaves it in the user's settings.
    const QTemporaryDir config;
    configFolder = config.path();
    QSettings settings(config.path() + "/tomekeep/tomekeep.conf", QSettings::IniFormat);
    settings.setValue(QStringLiteral("Lookups/Allowed"), false);
    settings.sync();
    const int books = library.BookCount();
    const Outcome outcome = Tomekeep({"add-isbn", Fox});
    EXPECT_EQ(outcome.ExitCode, 1);
    EXPECT_TRUE(outcome.Err.contains(u"Looking books up online is turned off")) << outcome.Err.toStdString();
    EXPECT_TRUE(server.Requests.isEmpty());
    EXPECT_EQ(library.BookCount(), books);
}

TEST_F(AddIsbnCommandTest, WithoutAnIsbnOrWithAnotherCommandsOptionItIsWrongUsage)
{
    EXPECT_EQ(Tomekeep({"add-isbn"}).ExitCode, 2);
    EXPECT_EQ(Tomekeep({"add-isbn", Fox, "--shelf", "read"}).ExitCode, 2);
    EXPECT_EQ(Tomekeep({"list", "--dry-run"}).ExitCode, 2);
    EXPECT_TRUE(server.Requests.isEmpty());
}

} // namespace
