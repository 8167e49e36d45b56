#include "support/ContractLibrary.h"
#include "support/LibraryFileReader.h"
#include "support/TempLibrary.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>
#include <gmock/gmock.h>

using testing::HasSubstr;
using testing::StartsWith;

namespace {

struct Outcome
{
    int ExitCode = -1;
    std::string Out;
    std::string Error;
};

QString Fixture(const QString& name)
{
    return QStringLiteral(TOMEKEEP_SOURCE_DIR "/tests/exchange/fixtures/") + name;
}

// Runs the program as a script would, with no display at all: a command
// that made a QApplication would fail to start.
Outcome Tomekeep(const QStringList& arguments)
{
    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"})
        environment.remove(QString::fromLatin1(name));
    process.setProcessEnvironment(environment);
    process.start(QStringLiteral(TOMEKEEP_BINARY_DIR "/Tomekeep"), arguments);
    process.waitForFinished(60000);
    return {process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1,
            process.readAllStandardOutput().toStdString(), process.readAllStandardError().toStdString()};
}

// One line on stderr, starting with the program's name.
MATCHER_P(OneLineReason, text, "")
{
    return arg.rfind("Tomekeep: ", 0) == 0 && arg.find('\n') == arg.size() - 1 && arg.find(text) != std::string::npos;
}

class CommandLineTest : public testing::Test
{
protected:
    qint64 Count(const QString& file) const
    {
        return WholeNumberInFile(file, QStringLiteral("SELECT COUNT(*) FROM Books"));
    }
    QString InFolder(const QString& name) const { return Library.Folder() + u'/' + name; }

    TempLibrary Library;
};

} // namespace

TEST_F(CommandLineTest, HelpVersionAndWrongUsage)
{
    const Outcome version = Tomekeep({"--version"});
    EXPECT_EQ(version.ExitCode, 0);
    EXPECT_EQ(version.Out, "Tomekeep 1.5.0\n") << "as the About window shows it";

    const Outcome help = Tomekeep({"--help"});
    EXPECT_EQ(help.ExitCode, 0);
    EXPECT_THAT(help.Out, HasSubstr("import FILE [--skip-duplicates] [--dry-run]"));
    EXPECT_THAT(help.Out, HasSubstr("--library <PATH>"));
    EXPECT_THAT(help.Out, testing::StartsWith("Usage: Tomekeep [options] [command]\n"));
    EXPECT_THAT(help.Out, testing::Not(HasSubstr(TOMEKEEP_BINARY_DIR))) << "no build path";

    const QList<QStringList> wrongUsages = {
        {"frobnicate"},        {"import"},         {"export", "a.csv", "b.csv"}, {"--bogus"},
        {"list", "--dry-run"}, {"check", "extra"},
    };
    for (const QStringList& arguments : wrongUsages) {
        const Outcome run = Tomekeep(QStringList{"--library", Library.Path()} + arguments);
        EXPECT_EQ(run.ExitCode, 2) << arguments.join(' ').toStdString();
        EXPECT_THAT(run.Error, OneLineReason("")) << arguments.join(' ').toStdString();
    }
}

TEST_F(CommandLineTest, ImportSaysWhatItDidAndADryRunChangesNothing)
{
    const qint64 before = Count(Library.Path());
    const QString file = Fixture("goodreads_library_export.csv");

    const Outcome dryRun = Tomekeep({"--library", Library.Path(), "import", file, "--dry-run"});
    EXPECT_EQ(dryRun.ExitCode, 0) << dryRun.Error;
    EXPECT_THAT(dryRun.Out, HasSubstr("Would add 5 books, skipped 0 duplicates, refused 1 rows."));
    EXPECT_EQ(Count(Library.Path()), before);

    const Outcome run = Tomekeep({"import", file, "--skip-duplicates", "--library", Library.Path()});
    EXPECT_EQ(run.ExitCode, 0) << run.Error;
    EXPECT_EQ(run.Out, "Row 6 refused: Number of Pages \"many\" is not a whole number.\n"
                       "Added 4 books, skipped 1 duplicates, refused 1 rows.\n");
    EXPECT_EQ(Count(Library.Path()), before + 4);
}

TEST_F(CommandLineTest, ImportReadsALibraryFileSuchAsABackup)
{
    const qint64 books = Count(Library.Path());
    const QString backup = InFolder("backup.sqlite");
    ASSERT_EQ(Tomekeep({"--library", Library.Path(), "backup", backup}).ExitCode, 0);
    TempLibrary empty(false);

    const Outcome dryRun = Tomekeep({"--library", empty.Path(), "import", backup, "--dry-run"});
    EXPECT_EQ(dryRun.ExitCode, 0) << dryRun.Error;
    EXPECT_EQ(dryRun.Out,
              QStringLiteral("Would add %1 books, skipped 0 duplicates, refused 0 rows.\n").arg(books).toStdString());
    EXPECT_EQ(Count(empty.Path()), 0);

    EXPECT_EQ(Tomekeep({"--library", empty.Path(), "import", backup}).ExitCode, 0);
    EXPECT_EQ(Count(empty.Path()), books);

    const Outcome again = Tomekeep({"--library", empty.Path(), "import", backup, "--skip-duplicates"});
    EXPECT_EQ(again.Out,
              QStringLiteral("Added 0 books, skipped %1 duplicates, refused 0 rows.\n").arg(books).toStdString());
    EXPECT_EQ(Count(empty.Path()), books);
}

TEST(CommandLineRestore, AServerLibraryComesBackFromItsBackup)
{
    const std::unique_ptr<ContractLibrary> server = ContractLibrary::Make(DatabaseKind::PostgreSQL);
    if (!server)
        GTEST_SKIP() << NoTestServer;
    const std::unique_ptr<ContractLibrary> emptied = ContractLibrary::Make(DatabaseKind::PostgreSQL, false);
    const QTemporaryDir folder;
    const QString backup = folder.filePath("backup.sqlite");
    const int books = server->BookCount();

    const Outcome backedUp = Tomekeep({"--library", server->Address(), "backup", backup});
    ASSERT_EQ(backedUp.ExitCode, 0) << backedUp.Error;
    const Outcome restored = Tomekeep({"import", backup, "--library", emptied->Address()});

    EXPECT_EQ(restored.ExitCode, 0) << restored.Error;
    EXPECT_EQ(restored.Out,
              QStringLiteral("Added %1 books, skipped 0 duplicates, refused 0 rows.\n").arg(books).toStdString());
    EXPECT_EQ(emptied->BookCount(), books);
    EXPECT_EQ(emptied->QueryValue(QStringLiteral("SELECT BorrowDate FROM Books WHERE BookName = 'Emma'")),
              server->QueryValue(QStringLiteral("SELECT BorrowDate FROM Books WHERE BookName = 'Emma'")));
}

TEST_F(CommandLineTest, FailuresExitWithOneLineAndChangeNothing)
{
    const qint64 before = Count(Library.Path());
    const Outcome badFile = Tomekeep({"--library", Library.Path(), "import", Fixture("unclosed_quote.csv")});
    EXPECT_EQ(badFile.ExitCode, 1);
    EXPECT_EQ(badFile.Error, "Tomekeep: Row 3: the quote opened on line 3 never closes.\n");
    EXPECT_EQ(Count(Library.Path()), before);

    const Outcome noLibrary = Tomekeep({"--library", InFolder("missing.sqlite"), "list"});
    EXPECT_EQ(noLibrary.ExitCode, 1);
    EXPECT_THAT(noLibrary.Error, OneLineReason("There is no library at"));
    EXPECT_FALSE(QFile::exists(InFolder("missing.sqlite")));

    const Outcome wrongKind = Tomekeep({"--library", Library.Path(), "export", InFolder("books.doc")});
    EXPECT_EQ(wrongKind.ExitCode, 1);
    EXPECT_THAT(wrongKind.Error, OneLineReason("name a .csv, .xlsx or .pdf file"));

    const Outcome overItself = Tomekeep({"--library", Library.Path(), "backup", Library.Path()});
    EXPECT_EQ(overItself.ExitCode, 1);
    EXPECT_THAT(overItself.Error, OneLineReason("cannot be saved over the library itself"));

    const Outcome intoItself = Tomekeep({"--library", Library.Path(), "import", Library.Path()});
    EXPECT_EQ(intoItself.ExitCode, 1);
    EXPECT_THAT(intoItself.Error, OneLineReason("is the library itself: its books cannot be imported into it."));

    const TempLibrary other;
    other.Execute(QStringLiteral("DROP TABLE Books"));
    const Outcome noBooks = Tomekeep({"--library", Library.Path(), "import", other.Path()});
    EXPECT_EQ(noBooks.ExitCode, 1);
    EXPECT_THAT(noBooks.Error, OneLineReason("is not a Tomekeep library: it has no table Books."));

    const Outcome initFile = Tomekeep({"--library", Library.Path(), "init"});
    EXPECT_EQ(initFile.ExitCode, 1);
    EXPECT_THAT(initFile.Error, OneLineReason("init sets up a library on a PostgreSQL server"));
    EXPECT_EQ(Count(Library.Path()), before);
}

TEST_F(CommandLineTest, ExportAndBackupWriteTheirFiles)
{
    const qint64 books = Count(Library.Path());
    ASSERT_EQ(Tomekeep({"--library", Library.Path(), "export", InFolder("books.csv")}).ExitCode, 0);
    QFile csv(InFolder("books.csv"));
    ASSERT_TRUE(csv.open(QIODevice::ReadOnly));
    EXPECT_TRUE(csv.readLine().startsWith("BookName,Author,Series,SeriesNumber,ISBN,"));

    // The exported file imports into an empty library as the same number of books.
    TempLibrary empty(false);
    const Outcome import = Tomekeep({"--library", empty.Path(), "import", InFolder("books.csv")});
    EXPECT_THAT(import.Out, HasSubstr(QStringLiteral("Added %1 books").arg(books).toStdString()));

    ASSERT_EQ(Tomekeep({"--library", Library.Path(), "export", InFolder("books.xlsx")}).ExitCode, 0);
    QFile xlsx(InFolder("books.xlsx"));
    ASSERT_TRUE(xlsx.open(QIODevice::ReadOnly));
    EXPECT_TRUE(xlsx.read(2) == "PK");

    // The report needs fonts, and finds them without a display.
    const Outcome pdf = Tomekeep({"--library", Library.Path(), "export", InFolder("books.pdf")});
    ASSERT_EQ(pdf.ExitCode, 0) << pdf.Error;
    QFile report(InFolder("books.pdf"));
    ASSERT_TRUE(report.open(QIODevice::ReadOnly));
    EXPECT_TRUE(report.read(5) == "%PDF-");
    const TempLibrary noBooks(false);
    const Outcome nothingToReport = Tomekeep({"--library", noBooks.Path(), "export", InFolder("empty.pdf")});
    EXPECT_EQ(nothingToReport.ExitCode, 1);
    EXPECT_THAT(nothingToReport.Error, OneLineReason("No books found"));
    EXPECT_FALSE(QFile::exists(InFolder("empty.pdf")));

    ASSERT_EQ(Tomekeep({"--library", Library.Path(), "backup", InFolder("copy.sqlite")}).ExitCode, 0);
    EXPECT_EQ(Count(InFolder("copy.sqlite")), books);
}

TEST_F(CommandLineTest, ListUsesTheSearchLanguageAndCheckTellsASoundLibrary)
{
    Library.RemoveAllBooks();
    Library.AddBook({{"BookName", "Emma"}, {"Author", "Jane Austen"}});
    Library.AddBook({{"BookName", "Dune"}, {"Author", "Frank\tHerbert"}, {"Series", "Dune"}, {"SeriesNumber", 1}});
    Library.AddBook(
        {{"BookName", "Dune Messiah"}, {"Author", "Frank Herbert"}, {"Series", "Dune"}, {"SeriesNumber", 2}});

    EXPECT_EQ(Tomekeep({"--library", Library.Path(), "list", "emm"}).Out, "Emma\tJane Austen\t\t\n");
    EXPECT_EQ(Tomekeep({"--library", Library.Path(), "list", ">1"}).Out, "Dune Messiah\tFrank Herbert\tDune\t2\n");
    EXPECT_EQ(Tomekeep({"--library", Library.Path(), "list"}).Out,
              "Emma\tJane Austen\t\t\nDune\tFrank Herbert\tDune\t1\nDune Messiah\tFrank Herbert\tDune\t2\n");

    const Outcome sound = Tomekeep({"--library", Library.Path(), "check"});
    EXPECT_EQ(sound.ExitCode, 0);
    EXPECT_EQ(sound.Out, "The library is sound: 3 books, every column in place.\n");

    Library.Execute(QStringLiteral("ALTER TABLE Books DROP COLUMN Review"));
    const Outcome lacking = Tomekeep({"--library", Library.Path(), "check"});
    EXPECT_EQ(lacking.ExitCode, 1);
    EXPECT_THAT(lacking.Error, OneLineReason("lacks the columns Review"));
}

TEST(CommandLineServer, ListAndCheckWorkOnAServerLibrary)
{
    const std::unique_ptr<ContractLibrary> server = ContractLibrary::Make(DatabaseKind::PostgreSQL);
    if (!server)
        GTEST_SKIP() << NoTestServer;
    const Outcome listed = Tomekeep({"--library", server->Address(), "list", "sherlock"});
    EXPECT_EQ(listed.ExitCode, 0) << listed.Error;
    EXPECT_EQ(QString::fromStdString(listed.Out).count(u'\n'), 4) << listed.Out;
    EXPECT_NE(listed.Out.find("The Hound of the Baskervilles\tArthur Conan Doyle\tSherlock Holmes\t5\n"),
              std::string::npos);

    const Outcome checked = Tomekeep({"--library", server->Address(), "check"});
    EXPECT_EQ(checked.ExitCode, 0) << checked.Error;
    EXPECT_EQ(checked.Out, QStringLiteral("The library is sound: %1 books, every column in place.\n")
                               .arg(server->BookCount())
                               .toStdString());
}

TEST(CommandLineInit, SetsUpAServerLibraryOnceAndLeavesAnotherBooksAlone)
{
    const std::unique_ptr<ContractLibrary> server = ContractLibrary::MakeServerSchemaWithoutBooks();
    if (!server)
        GTEST_SKIP() << NoTestServer;
    const QStringList init{"--library", server->Address(), "init"};
    const auto indexes = [&server] {
        return server
            ->QueryValue(QStringLiteral("SELECT COUNT(*) FROM pg_indexes WHERE schemaname = "
                                        "current_schema() AND tablename = 'books'"))
            .toInt();
    };

    const Outcome made = Tomekeep(init);
    EXPECT_EQ(made.ExitCode, 0) << made.Error;
    EXPECT_EQ(made.Out, "The library is set up: Books, its search indexes and its change notices are made.\n");
    EXPECT_EQ(server
                  ->QueryValue(QStringLiteral("SELECT COUNT(*) FROM information_schema.columns WHERE table_schema "
                                              "= current_schema() AND table_name = 'books'"))
                  .toInt(),
              22);
    EXPECT_EQ(indexes(), 5); // the key's and the search's four
    EXPECT_EQ(server
                  ->QueryValue(QStringLiteral("SELECT COUNT(*) FROM pg_trigger WHERE tgrelid = 'books'::regclass "
                                              "AND NOT tgisinternal"))
                  .toInt(),
              1); // the one that tells the windows of a change
    // The key is generated.
    server->Execute(QStringLiteral("INSERT INTO Books (BookName) VALUES ('Emma')"));
    EXPECT_EQ(server->QueryValue(QStringLiteral("SELECT BookID FROM Books")).toInt(), 1);

    const Outcome again = Tomekeep(init);
    EXPECT_EQ(again.ExitCode, 0) << again.Error;
    EXPECT_EQ(again.Out, "The library was set up already: nothing is changed.\n");
    EXPECT_EQ(server->BookCount(), 1);

    server->Execute(QStringLiteral("ALTER TABLE Books DROP COLUMN Review; ALTER TABLE Books ADD COLUMN Notes text"));
    const Outcome other = Tomekeep(init);
    EXPECT_EQ(other.ExitCode, 1);
    EXPECT_THAT(other.Error, OneLineReason("not Tomekeep's (it lacks review; it has notes besides)"));
    EXPECT_EQ(server->BookCount(), 1);
    EXPECT_EQ(indexes(), 5);
}
