/*
 * Runs the add-isbn command on a temporary library, with a local HTTP server answering in place of
 * the online book services. The fixture sets up the server's answers and one held book before each
 * test; Tomekeep() then adds the library's path, the server's address and the configuration folder
 * to the test's own arguments. The tests compare the exit code and output with what the server was
 * asked and what the library holds afterwards. Exit code 0 is success, 1 a failure with some ISBN
 * or the look-up, 2 wrong usage.
 */
#include "support/LocalHttpServer.h"
#include "support/LookupCommand.h"
#include "support/ProviderServer.h"
#include "support/TempLibrary.h"

#include <QSettings>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

const QString Fox = QStringLiteral("9780140328721");
// Held from the start. Its ten-digit form is 0306406152: 978 goes in front and the check digit is
// worked out again, 2 becoming 7.
const QString Bare = QStringLiteral("9780306406157");

// The program run as a script would, its look-ups pointed at the test's own
// server: Open Library is asked for every ISBN in one request, and answers
// the editions it has of them.
class AddIsbnCommandTest : public ::testing::Test
{
protected:
    AddIsbnCommandTest()
    {
        AnswerWithTwoEditions(server);
        library.AddBook({{"BookName", "Already Here"}, {"ISBN", Bare.toLongLong()}});
    }

    CommandOutcome Tomekeep(QStringList arguments)
    {
        // The list is taken by value, so appending to it leaves the caller's arguments alone.
        return RunLookupCommand(arguments << QStringLiteral("--library") << library.Path(), server.Address(),
                                configFolder);
    }

    LocalHttpServer server;
    TempLibrary library;
    // The user's configuration folder for the program, when a test gives one.
    QString configFolder;
};

TEST_F(AddIsbnCommandTest, AddsTheBooksFoundAndTellsWhatBecameOfEachIsbn)
{
    const int books = library.BookCount();
    const CommandOutcome outcome = Tomekeep({"add-isbn", "978-0-14-032872-1", "0306406152", "12345", "9791034900060"});
    // One book is added, yet 12345 and 9791034900060 come to nothing, and that is enough for exit
    // code 1.
    EXPECT_EQ(outcome.ExitCode, 1);
    EXPECT_EQ(server.RequestsTo("/api/books").size(), 1);
    // The lines follow the order of the arguments and repeat each ISBN as typed, hyphens included.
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
    const CommandOutcome dry = Tomekeep({"add-isbn", Fox, Bare, "--dry-run"});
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
    // Both look-up paths fail, so that neither can supply the book in place of the other.
    server.Set("/books/v1/volumes", failing);
    const int books = library.BookCount();
    const CommandOutcome outcome = Tomekeep({"add-isbn", Fox});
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
    // The settings object outlives the run below, so the value has to be written to the file now
    // for the program to read it.
    settings.sync();
    const int books = library.BookCount();
    const CommandOutcome outcome = Tomekeep({"add-isbn", Fox});
    EXPECT_EQ(outcome.ExitCode, 1);
    EXPECT_TRUE(outcome.Err.contains(u"Looking books up online is turned off")) << outcome.Err.toStdString();
    // The setting has to stop the command before its first request; an unchanged library alone
    // would not show that.
    EXPECT_TRUE(server.Requests.isEmpty());
    EXPECT_EQ(library.BookCount(), books);
}

TEST_F(AddIsbnCommandTest, WithoutAnIsbnOrWithAnotherCommandsOptionItIsWrongUsage)
{
    EXPECT_EQ(Tomekeep({"add-isbn"}).ExitCode, 2);
    EXPECT_EQ(Tomekeep({"add-isbn", Fox, "--shelf", "read"}).ExitCode, 2);
    // The option is known to add-isbn but still refused for list: options are checked against the
    // command they come with.
    EXPECT_EQ(Tomekeep({"list", "--dry-run"}).ExitCode, 2);
    EXPECT_TRUE(server.Requests.isEmpty());
}

} // namespace
