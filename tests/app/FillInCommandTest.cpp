/*
 * Runs the fill-in command on a temporary library with its look-ups sent to a local server, then
 * checks the exit code, the printed lines and the stored rows. The fixture adds the books and
 * keeps the row id of the first, and Tomekeep adds the library's path and the server's address to
 * each run. Printed claims are compared with queries on the library itself, so a run that reports
 * a change without storing it fails.
 */
#include "support/LocalHttpServer.h"
#include "support/LookupCommand.h"
#include "support/ProviderServer.h"
#include "support/TempLibrary.h"

#include <gtest/gtest.h>

namespace {

const QString Fox = QStringLiteral("9780140328721");
const QString Bare = QStringLiteral("9780306406157");
const QString Nowhere = QStringLiteral("9791034900060");

// The program run as a script would on a library of three books, its
// look-ups pointed at the test's own server: Open Library has two of them,
// nobody the third.
class FillInCommandTest : public ::testing::Test
{
protected:
    FillInCommandTest() : library(false)
    {
        AnswerWithTwoEditions(server);
        fox = library.AddBook({{"BookName", "Fox"}, {"ISBN", Fox.toLongLong()}});
        // The author is set beforehand, so the first test can show that a field with a value
        // survives a fill-in.
        library.AddBook({{"BookName", "Bare"}, {"ISBN", Bare.toLongLong()}, {"Author", "Typed By Hand"}});
        library.AddBook({{"BookName", "Nowhere"}, {"ISBN", Nowhere.toLongLong()}});
    }

    struct Outcome
    {
        int ExitCode = -1;
        // The books are told as their look-ups end, in any order: sorted.
        QStringList Lines;
    };

    Outcome Tomekeep(QStringList arguments)
    {
        // The library option goes after the test's own arguments: {"fill-in", "--dry-run"} runs as
        // fill-in --dry-run --library and the path.
        const CommandOutcome outcome =
            RunLookupCommand(arguments << QStringLiteral("--library") << library.Path(), server.Address());
        QStringList lines = outcome.Out.split(u'\n', Qt::SkipEmptyParts);
        // Lines start with the ISBN, so sorting puts 9780140328721 before 9780306406157 and
        // 9791034900060. That is why Lines.value(0) is the line for Fox.
        lines.sort();
        return {outcome.ExitCode, lines};
    }

    QVariant FoxValue(const char* column) const
    {
        // The column name is spliced in because a placeholder can stand for a value but not for a
        // column. Pass fixed names here.
        return library.QueryValue(QStringLiteral("SELECT %1 FROM Books WHERE BookID = ?").arg(column), {fox});
    }
    bool FoxHasCover() const
    {
        // The table is looked up first because a library may not have Covers yet; && then keeps
        // the count from querying a missing table.
        return library.QueryValue(QStringLiteral("SELECT name FROM sqlite_master WHERE name = 'Covers'")).isValid()
               && library.QueryValue(QStringLiteral("SELECT COUNT(*) FROM Covers WHERE BookID = ?"), {fox}).toInt()
                      == 1;
    }

    LocalHttpServer server;
    TempLibrary library;
    qint64 fox = 0;
};

TEST_F(FillInCommandTest, FillsInTheLibraryAndTellsWhatBecameOfEachBook)
{
    const Outcome outcome = Tomekeep({"fill-in"});
    EXPECT_EQ(outcome.ExitCode, 1) << "a book was found nowhere";
    EXPECT_EQ(outcome.Lines, QStringList({Fox + " Fox: filled author, publisher, pages; cover added",
                                          Bare + " Bare: nothing to fill in", Nowhere + " Nowhere: not found"}));
    EXPECT_EQ(FoxValue("Author"), QVariant("Roald Dahl & Quentin Blake"));
    EXPECT_EQ(FoxValue("BookName"), QVariant("Fox"));
    EXPECT_TRUE(FoxHasCover());
    EXPECT_EQ(library.QueryValue(QStringLiteral("SELECT Author FROM Books WHERE ISBN = ?"), {Bare.toLongLong()}),
              QVariant("Typed By Hand"));

    // Nothing left that a provider has: every book looked up was found.
    library.Execute(QStringLiteral("DELETE FROM Books WHERE ISBN = %1").arg(Nowhere));
    EXPECT_EQ(Tomekeep({"fill-in"}).ExitCode, 0);
}

TEST_F(FillInCommandTest, ADryRunWritesNothingAndCoversOnlyLeavesTheDetails)
{
    // The dry run has to come first: both runs share one library, and the second adds the cover
    // that the first must leave out.
    const Outcome dry = Tomekeep({"fill-in", "--dry-run"});
    EXPECT_EQ(dry.Lines.value(0), Fox + " Fox: would fill author, publisher, pages; cover would be added");
    EXPECT_FALSE(FoxValue("Author").isValid());
    EXPECT_FALSE(FoxHasCover());

    const Outcome covers = Tomekeep({"fill-in", "--covers-only"});
    EXPECT_EQ(covers.Lines.value(0), Fox + " Fox: cover added");
    EXPECT_FALSE(FoxValue("Author").isValid());
    EXPECT_TRUE(FoxHasCover());
}

TEST_F(FillInCommandTest, AnArgumentOrAnotherCommandsOptionIsWrongUsage)
{
    // The cases are a stray argument, an option fill-in does not take, and a fill-in option given
    // to list.
    for (const QStringList& arguments :
         {QStringList{"fill-in", Fox}, QStringList{"fill-in", "--shelf", "read"}, QStringList{"list", "--covers-only"}})
        EXPECT_EQ(Tomekeep(arguments).ExitCode, 2) << arguments.join(u' ').toStdString();
    EXPECT_TRUE(server.Requests.isEmpty());
}

} // namespace
