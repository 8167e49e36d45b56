/*
 * Starts the built program as a separate process for each command and checks its exit code, its
 * output and the files or rows it leaves. Start() prepares and launches a process, Finished()
 * waits and collects an Outcome, and Tomekeep() does both in turn; a test that needs two programs
 * running at once calls the first two itself. The fixture's tests work on a library file in a
 * temporary folder, while those declared with plain TEST use PostgreSQL libraries and are skipped
 * without a test server. Exit code 0 means done, 1 a failure and 2 wrong usage.
 */
#include "support/ContractLibrary.h"
#include "support/LibraryFileReader.h"
#include "support/TempLibrary.h"

#include <QDate>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>
#include <gmock/gmock.h>
#include <sys/resource.h>

using testing::HasSubstr;
using testing::StartsWith;

namespace {

struct Outcome
{
    // A run ended by a signal keeps -1, which no exit code of a finished process equals, so a
    // crash cannot pass for an expected failure.
    int ExitCode = -1;
    std::string Out;
    std::string Error;
};

// The source folder is compiled in as an absolute path, so the fixtures are found whatever folder
// the tests run from.
QString Fixture(const QString& name)
{
    return QStringLiteral(TOMEKEEP_SOURCE_DIR "/tests/exchange/fixtures/") + name;
}

// Starts the program as a script would, with no display at all: a command
// that made a QApplication would fail to start. A file-size limit (bytes,
// as ulimit -f sets one) applies to the program alone when given.
void Start(QProcess& process, const QStringList& arguments, rlim_t fileSizeLimit = RLIM_INFINITY)
{
    // The modifier runs in the child process between fork and exec, so the limit holds for the
    // program and not for the test that goes on to read its files.
    process.setChildProcessModifier([fileSizeLimit] {
        // Soft and hard limit are the same, so the program cannot raise its soft limit again.
        const rlimit limit{fileSizeLimit, fileSizeLimit};
        setrlimit(RLIMIT_FSIZE, &limit);
    });
    // The rest of the test's environment is passed on. QT_QPA_PLATFORM goes with the display
    // variables because a value such as offscreen would let a QApplication start without a
    // display.
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"})
        environment.remove(QString::fromLatin1(name));
    process.setProcessEnvironment(environment);
    process.start(QStringLiteral(TOMEKEEP_BINARY_DIR "/Tomekeep"), arguments);
}

Outcome Finished(QProcess& process)
{
    process.waitForFinished(60000);
    // The exit code means something only after a normal exit, so the exit status is asked first.
    return {process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1,
            process.readAllStandardOutput().toStdString(), process.readAllStandardError().toStdString()};
}

Outcome Tomekeep(const QStringList& arguments, rlim_t fileSizeLimit = RLIM_INFINITY)
{
    QProcess process;
    Start(process, arguments, fileSizeLimit);
    return Finished(process);
}

// Returns the last line with its newline, which OneLineReason needs. The search starts before the
// final character so that the closing newline is not the one found: in "a\nb\n" it starts at index
// 2, finds the newline at 1 and returns "b\n". A text of one line comes back whole.
std::string LastLine(const std::string& text)
{
    const std::size_t end = text.find_last_of('\n', text.size() >= 2 ? text.size() - 2 : 0);
    return end == std::string::npos ? text : text.substr(end + 1);
}

// One line on stderr, starting with the program's name.
MATCHER_P(OneLineReason, text, "")
{
    // The first newline must also be the last character, which rules out both a second line and an
    // unfinished one. An empty text is found in any line, so OneLineReason("") checks the form
    // alone.
    return arg.rfind("Tomekeep: ", 0) == 0 && arg.find('\n') == arg.size() - 1 && arg.find(text) != std::string::npos;
}

class CommandLineTest : public testing::Test
{
protected:
    // Counts with a query on the file itself rather than by asking the program, so that a wrong
    // report cannot confirm itself. Taking a path lets it count in backups and newly made
    // libraries too.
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
    EXPECT_THAT(help.Out, HasSubstr("import FILE [--skip-duplicates|--add-duplicates] [--dry-run] [--shelf NAME]"));
    EXPECT_THAT(help.Out, HasSubstr("--library <PATH>"));
    // The program is started here by its full path in the build folder, but the usage line must
    // give its bare name.
    EXPECT_THAT(help.Out, testing::StartsWith("Usage: Tomekeep [options] [command]\n"));
    EXPECT_THAT(help.Out, testing::Not(HasSubstr(TOMEKEEP_BINARY_DIR))) << "no build path";

    // Among these are an unknown command, a missing file, a file too many, an unknown option,
    // options of other commands and two options that contradict each other.
    const QList<QStringList> wrongUsages = {
        {"frobnicate"},
        {"import"},
        {"export", "a.csv", "b.csv"},
        {"--bogus"},
        {"list", "--dry-run"},
        {"check", "extra"},
        {"list", "--shelf", "read"},
        {"import", "books.csv", "--skip-duplicates", "--add-duplicates"},
    };
    for (const QStringList& arguments : wrongUsages) {
        // The library named is a real one, so the arguments that follow are all that can make the
        // run fail.
        const Outcome run = Tomekeep(QStringList{"--library", Library.Path()} + arguments);
        EXPECT_EQ(run.ExitCode, 2) << arguments.join(' ').toStdString();
        EXPECT_THAT(run.Error, OneLineReason("")) << arguments.join(' ').toStdString();
    }
}

TEST_F(CommandLineTest, ImportSaysWhatItDidAndADryRunChangesNothing)
{
    const qint64 before = Count(Library.Path());
    // The file lists six books, five on the shelf read and one on to-read. Of the five, three are
    // new, one is held already and one has a page count that is no number, which gives the 3, 1
    // and 1 below.
    const QString file = Fixture("goodreads_library_export.csv");

    const Outcome dryRun = Tomekeep({"--library", Library.Path(), "import", file, "--dry-run"});
    EXPECT_EQ(dryRun.ExitCode, 0) << dryRun.Error;
    // The dry run names the duplicates, as the window's preview does.
    EXPECT_THAT(dryRun.Out, HasSubstr("Row 5: Pride and Prejudice by Jane Austen is in the library already.\n"));
    EXPECT_THAT(dryRun.Out, HasSubstr("Would add 3 books, skipped 1 duplicates, refused 1 rows."));
    EXPECT_EQ(Count(Library.Path()), before);

    // Here --library comes after the command and its file, elsewhere before them; both places have
    // to work.
    const Outcome run = Tomekeep({"import", file, "--skip-duplicates", "--library", Library.Path()});
    EXPECT_EQ(run.ExitCode, 0) << run.Error;
    // A refused row is part of the report on standard output and does not turn the import into a
    // failure. Asking for --skip-duplicates outright prints the same line as leaving it out.
    EXPECT_EQ(run.Out, "Row 6 refused: Number of Pages \"many\" is not a whole number.\n"
                       "Left out 1 books on shelves not imported: to-read (1). --shelf NAME chooses the shelves "
                       "to import.\n"
                       "Duplicates: skipped, the default (--add-duplicates adds them).\n"
                       "Added 3 books, skipped 1 duplicates, refused 1 rows.\n");
    // The count is taken from before the dry run, so a book added by that run would show here as
    // well.
    EXPECT_EQ(Count(Library.Path()), before + 3);
}

// As in the window, books like ones held are skipped unless asked otherwise,
// and the import says which it did.
TEST_F(CommandLineTest, ImportSkipsDuplicatesByDefaultAndSaysSo)
{
    const qint64 before = Count(Library.Path());
    const QString file = Fixture("goodreads_library_export.csv");

    const Outcome byDefault = Tomekeep({"--library", Library.Path(), "import", file});
    EXPECT_EQ(byDefault.ExitCode, 0) << byDefault.Error;
    EXPECT_THAT(byDefault.Out, HasSubstr("Duplicates: skipped, the default (--add-duplicates adds them).\n"
                                         "Added 3 books, skipped 1 duplicates, refused 1 rows.\n"));
    EXPECT_EQ(Count(Library.Path()), before + 3);

    // All four readable books on the shelf are held by now, the one from the start and the three
    // just added, so all four count as duplicates and are added again.
    const Outcome added = Tomekeep({"--library", Library.Path(), "import", file, "--add-duplicates"});
    EXPECT_THAT(added.Out, HasSubstr("Duplicates: added, as --add-duplicates asks.\n"
                                     "Added 4 books, skipped 0 duplicates, refused 1 rows.\n"));
    // 3 from the first import and 4 from the second make 7.
    EXPECT_EQ(Count(Library.Path()), before + 7);
}

// The books wished for come in only when their shelf is named.
TEST_F(CommandLineTest, ImportTakesTheShelvesNamed)
{
    const qint64 before = Count(Library.Path());
    // Naming a shelf replaces the default choice instead of adding to it: to-read comes in and the
    // five on read stay out.
    const Outcome run = Tomekeep(
        {"--library", Library.Path(), "import", Fixture("goodreads_library_export.csv"), "--shelf", "to-read"});
    EXPECT_EQ(run.ExitCode, 0) << run.Error;
    // The row with the bad page count is on the shelf read. It counts among the 5 left out and is
    // not refused, so only rows on the chosen shelves are reported as refused.
    EXPECT_EQ(run.Out, "Left out 5 books on shelves not imported: read (5). --shelf NAME chooses the shelves to "
                       "import.\n"
                       "Duplicates: skipped, the default (--add-duplicates adds them).\n"
                       "Added 1 books, skipped 0 duplicates, refused 0 rows.\n");
    EXPECT_EQ(Count(Library.Path()), before + 1);

    // Good Omens, held now, is skipped with Pride and Prejudice.
    const Outcome both = Tomekeep({"--library", Library.Path(), "import", Fixture("goodreads_library_export.csv"),
                                   "--shelf", "read", "--shelf", "to-read", "--dry-run"});
    // With both shelves chosen nothing is left out and that line is missing: 3 added, 2 skipped
    // and 1 refused account for all six. Refused rows are told before duplicates, so row 6 stands
    // above rows 4 and 5.
    EXPECT_EQ(both.Out, "Row 6 refused: Number of Pages \"many\" is not a whole number.\n"
                        "Row 4: Good Omens: The Nice and Accurate Prophecies of Agnes Nutter, Witch by Terry "
                        "Pratchett & Neil Gaiman is in the library already.\n"
                        "Row 5: Pride and Prejudice by Jane Austen is in the library already.\n"
                        "Duplicates: skipped, the default (--add-duplicates adds them).\n"
                        "Would add 3 books, skipped 2 duplicates, refused 1 rows.\n");
}

TEST_F(CommandLineTest, ImportReadsALibraryFileSuchAsABackup)
{
    const qint64 books = Count(Library.Path());
    const QString backup = InFolder("backup.sqlite");
    ASSERT_EQ(Tomekeep({"--library", Library.Path(), "backup", backup}).ExitCode, 0);
    // Passing false makes a library without books, so whatever is counted in it later came from
    // the backup.
    TempLibrary empty(false);

    const Outcome dryRun = Tomekeep({"--library", empty.Path(), "import", backup, "--dry-run"});
    EXPECT_EQ(dryRun.ExitCode, 0) << dryRun.Error;
    EXPECT_EQ(dryRun.Out, QStringLiteral("Duplicates: skipped, the default (--add-duplicates adds them).\n"
                                         "Would add %1 books, skipped 0 duplicates, refused 0 rows.\n")
                              .arg(books)
                              .toStdString());
    EXPECT_EQ(Count(empty.Path()), 0);

    EXPECT_EQ(Tomekeep({"--library", empty.Path(), "import", backup}).ExitCode, 0);
    EXPECT_EQ(Count(empty.Path()), books);

    // Importing the same backup again finds every book held and adds none, so a repeated restore
    // makes no second copies.
    const Outcome again = Tomekeep({"--library", empty.Path(), "import", backup, "--skip-duplicates"});
    EXPECT_EQ(again.Out, QStringLiteral("Duplicates: skipped, the default (--add-duplicates adds them).\n"
                                        "Added 0 books, skipped %1 duplicates, refused 0 rows.\n")
                             .arg(books)
                             .toStdString());
    EXPECT_EQ(Count(empty.Path()), books);
}

TEST(CommandLineRestore, AServerLibraryComesBackFromItsBackup)
{
    const std::unique_ptr<ContractLibrary> server = ContractLibrary::Make(DatabaseKind::PostgreSQL);
    // Make() gives a null pointer when there is no test server. The skip leaves the test at once,
    // before the pointer is used.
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
    EXPECT_EQ(restored.Out, QStringLiteral("Duplicates: skipped, the default (--add-duplicates adds them).\n"
                                           "Added %1 books, skipped 0 duplicates, refused 0 rows.\n")
                                .arg(books)
                                .toStdString());
    EXPECT_EQ(emptied->BookCount(), books);
    // The number of books would not show a date lost or altered on its way from the server to the
    // SQLite file and back, so one is compared as well.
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
    // SQLite by default creates a database file that is missing when it opens one. A mistyped path
    // must not leave an empty library behind.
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

    // This is a valid SQLite file that has lost its Books table, so the refusal has to come from
    // looking at the tables and not from failing to open the file.
    const TempLibrary other;
    other.Execute(QStringLiteral("DROP TABLE Books"));
    const Outcome noBooks = Tomekeep({"--library", Library.Path(), "import", other.Path()});
    EXPECT_EQ(noBooks.ExitCode, 1);
    EXPECT_THAT(noBooks.Error, OneLineReason("is not a Tomekeep library: it has no table Books."));

    const Outcome initOverLibrary = Tomekeep({"--library", Library.Path(), "init"});
    EXPECT_EQ(initOverLibrary.ExitCode, 1);
    EXPECT_THAT(initOverLibrary.Error, OneLineReason("is a file at"));
    // The count is compared once more at the end, so it covers the refused backup, imports and
    // init as well.
    EXPECT_EQ(Count(Library.Path()), before);
}

// Past a file-size limit a write fails as on a full disk: one line naming
// the file, no temporary left, nothing killed.
TEST_F(CommandLineTest, AFileSizeLimitIsReportedLikeAFullDisk)
{
    // The file's ending picks the command, so that the CSV export, the spreadsheet export and the
    // backup each meet the limit.
    for (const char* name : {"books.csv", "books.xlsx", "copy.sqlite"}) {
        const QString target = InFolder(QString::fromLatin1(name));
        const QString command = target.endsWith(".sqlite") ? "backup" : "export";
        const Outcome limited = Tomekeep({"--library", Library.Path(), command, target}, 2048);
        // Writing past the limit raises SIGXFSZ, which ends a process by default and would give -1
        // here. Exit code 1 shows that the program lived on to see the write fail with EFBIG,
        // whose system text is "File too large".
        EXPECT_EQ(limited.ExitCode, 1) << name << ": " << limited.Error;
        // The spreadsheet writer's library tells of the failure on stderr
        // itself; the program's own reason is the last line.
        const std::string reason = LastLine(limited.Error);
        EXPECT_THAT(reason, OneLineReason("File too large")) << name;
        EXPECT_THAT(reason, HasSubstr(name));
        EXPECT_FALSE(QFile::exists(target)) << name;
        // Hidden files and folders are listed too, as a leftover could be either. Comparing with
        // an empty list makes a failing test print the names it found.
        EXPECT_EQ(QDir(Library.Folder()).entryList({"*.tomekeep-tmp*"}, QDir::Files | QDir::Dirs | QDir::Hidden),
                  QStringList{})
            << name;
    }
}

TEST_F(CommandLineTest, InitMakesAnEmptyLibraryFileThatImportFills)
{
    const QString made = InFolder("new.sqlite");
    const Outcome init = Tomekeep({"--library", made, "init"});
    ASSERT_EQ(init.ExitCode, 0) << init.Error;
    EXPECT_THAT(init.Out, HasSubstr("is made, without books"));
    EXPECT_EQ(Count(made), 0);
    // The new file has to pass the program's own check, not merely hold an empty Books table.
    EXPECT_EQ(Tomekeep({"--library", made, "check"}).Out, "The library is sound: 0 books, every column in place.\n");

    const Outcome import = Tomekeep({"--library", made, "import", Fixture("goodreads_library_export.csv")});
    ASSERT_EQ(import.ExitCode, 0) << import.Error;
    const qint64 imported = Count(made);
    EXPECT_GT(imported, 0);

    // Neither a library nor any other file is ever made over.
    const Outcome again = Tomekeep({"--library", made, "init"});
    EXPECT_EQ(again.ExitCode, 1);
    EXPECT_THAT(again.Error, OneLineReason("is left as it is"));
    EXPECT_EQ(Count(made), imported);
    // A file that is no library at all must be left alone too, so its content is read back after
    // the refused init.
    QFile notes(InFolder("notes.txt"));
    ASSERT_TRUE(notes.open(QIODevice::WriteOnly));
    notes.write("mine");
    notes.close();
    EXPECT_EQ(Tomekeep({"--library", notes.fileName(), "init"}).ExitCode, 1);
    ASSERT_TRUE(notes.open(QIODevice::ReadOnly));
    EXPECT_EQ(notes.readAll(), "mine");

    // init makes the library file but not the folders above it.
    const Outcome noFolder = Tomekeep({"--library", InFolder("absent/new.sqlite"), "init"});
    EXPECT_EQ(noFolder.ExitCode, 1);
    EXPECT_THAT(noFolder.Error, OneLineReason("could not be made"));
    // This looks for leftovers of all the init runs above, the successful one and the refused
    // ones.
    EXPECT_TRUE(
        QDir(Library.Folder()).entryList(QDir::Hidden | QDir::Files | QDir::Dirs).filter("tomekeep-tmp").isEmpty());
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
    // The import takes the export's own column headings without being told what they are.
    const Outcome import = Tomekeep({"--library", empty.Path(), "import", InFolder("books.csv")});
    EXPECT_THAT(import.Out, HasSubstr(QStringLiteral("Added %1 books").arg(books).toStdString()));

    ASSERT_EQ(Tomekeep({"--library", Library.Path(), "export", InFolder("books.xlsx")}).ExitCode, 0);
    QFile xlsx(InFolder("books.xlsx"));
    ASSERT_TRUE(xlsx.open(QIODevice::ReadOnly));
    // An .xlsx file is a ZIP archive, and those begin with the letters PK.
    EXPECT_TRUE(xlsx.read(2) == "PK");

    // The report needs fonts, and finds them without a display.
    const Outcome pdf = Tomekeep({"--library", Library.Path(), "export", InFolder("books.pdf")});
    ASSERT_EQ(pdf.ExitCode, 0) << pdf.Error;
    QFile report(InFolder("books.pdf"));
    ASSERT_TRUE(report.open(QIODevice::ReadOnly));
    EXPECT_TRUE(report.read(5) == "%PDF-");
    const TempLibrary noBooks(false);
    // Without books there is no report to print: the export fails and must not leave an empty PDF
    // behind.
    const Outcome nothingToReport = Tomekeep({"--library", noBooks.Path(), "export", InFolder("empty.pdf")});
    EXPECT_EQ(nothingToReport.ExitCode, 1);
    EXPECT_THAT(nothingToReport.Error, OneLineReason("No books found"));
    EXPECT_FALSE(QFile::exists(InFolder("empty.pdf")));

    ASSERT_EQ(Tomekeep({"--library", Library.Path(), "backup", InFolder("copy.sqlite")}).ExitCode, 0);
    EXPECT_EQ(Count(InFolder("copy.sqlite")), books);
}

// Each import reads what the library holds only once it may write: the
// second waits for the first and skips every book the first added.
TEST_F(CommandLineTest, TwoImportsAtOnceAddEachBookOnce)
{
    // The expected text at the end of the test spells this number out, so the two have to be
    // changed together.
    constexpr int Books = 5000;
    QFile csv(InFolder("many.csv"));
    ASSERT_TRUE(csv.open(QIODevice::WriteOnly));
    csv.write("BookName,Author\n");
    for (int book = 0; book < Books; ++book)
        csv.write(QStringLiteral("Title %1,Author %1\n").arg(book).toUtf8());
    csv.close();
    const qint64 before = Count(Library.Path());

    QProcess first;
    QProcess second;
    const QStringList import{"--library", Library.Path(), "import", csv.fileName(), "--skip-duplicates"};
    // Start() does not wait, so both programs are under way before the first is waited for.
    Start(first, import);
    Start(second, import);
    const Outcome firstDone = Finished(first);
    const Outcome secondDone = Finished(second);

    EXPECT_EQ(firstDone.ExitCode, 0) << firstDone.Error;
    EXPECT_EQ(secondDone.ExitCode, 0) << secondDone.Error;
    // Had both imports added their books, this would be 10000 more instead of 5000.
    EXPECT_EQ(Count(Library.Path()), before + Books);
    // Either process may get to write first, so the skipped books are looked for in the two
    // outputs together.
    EXPECT_THAT(firstDone.Out + secondDone.Out, HasSubstr("skipped 5000 duplicates"));
}

// The export succeeds, and names on stderr each text that a cell could not hold.
TEST_F(CommandLineTest, ASpreadsheetExportNamesTheTextsItCut)
{
    Library.RemoveAllBooks();
    // 40000 characters are 7233 more than the 32767 a cell takes.
    Library.AddBook({{"BookName", "Long Thoughts"}, {"Author", "A"}, {"Review", QString(40000, u'r')}});
    Library.AddBook({{"BookName", "Short"}, {"Author", "B"}, {"Review", "fine"}});
    const Outcome cut = Tomekeep({"--library", Library.Path(), "export", InFolder("books.xlsx")});
    // A cut text is a warning and no failure: the exit code stays 0 and the file is kept.
    EXPECT_EQ(cut.ExitCode, 0);
    EXPECT_EQ(cut.Error, "Tomekeep: row 2, \u201CLong Thoughts\u201D: Review was cut at 32767 characters, as much as "
                         "a spreadsheet cell holds.\n");
    EXPECT_TRUE(QFile::exists(InFolder("books.xlsx")));
}

// Scripts read the statistics as tab-separated lines: every total, then
// the books per value of each chart, variants of a value counted together.
TEST_F(CommandLineTest, StatsPrintsTheTotalsAndTheBooksPerValue)
{
    Library.RemoveAllBooks();
    Library.AddBook({{"BookName", "Emma"},
                     {"Author", "Jane Austen"},
                     {"Genre", "Romance"},
                     {"PagesHours", 474},
                     {"BorrowerName", "Tom"},
                     {"ReturnDate", "2001-02-03"}});
    // The author differs from Emma's in case and by a space at the end, and the genre in case, yet
    // both must count as the same value. As the format is Audio, the 9 counts as hours and not as
    // pages.
    Library.AddBook({{"BookName", "Persuasion"},
                     {"Author", "jane austen "},
                     {"Genre", "romance"},
                     {"PagesHours", 9},
                     {"Format", "Audio"},
                     {"ISBN", 9780141439686LL}});
    Library.AddBook({{"BookName", "Dune"}, {"Author", "Frank Herbert"}, {"Genre", "Romance"}, {"Series", "Dune"}});
    // A genre of spaces counts as none, and a book without an author adds nothing to the number of
    // authors.
    Library.AddBook({{"BookName", "Notes"}, {"Genre", "  "}});

    const Outcome run = Tomekeep({"--library", Library.Path(), "stats"});
    ASSERT_EQ(run.ExitCode, 0) << run.Error;
    // Emma alone has a borrower, and her return date is long past, so she is both lent out and
    // overdue. One book of four has an ISBN, which leaves 3 without.
    EXPECT_THAT(run.Out, StartsWith("Totals\tBooks\t4\nTotals\tAuthors\t2\nTotals\tSeries\t1\nTotals\tPages\t474\n"
                                    "Totals\tHours\t9\nTotals\tLent out\t1\nTotals\tOverdue\t1\n"
                                    "Totals\tWithout ISBN\t3\nTotals\tWithout cover\t4\n"));
    // Romance stands twice and romance once, which gives 3 books in 2 spellings.
    EXPECT_THAT(run.Out, HasSubstr("\nGenre\tRomance\t3\tspelled 2 ways\nGenre\t(none)\t1\n"));
    EXPECT_THAT(run.Out, HasSubstr("\nTop authors\tJane Austen\t2\tspelled 2 ways\nTop authors\tFrank Herbert\t1\n"));
    EXPECT_THAT(run.Out, HasSubstr("\nFormat\t(none)\t3\nFormat\tAudio\t1\n"));
    EXPECT_TRUE(run.Error.empty()) << run.Error;

    const Outcome missing = Tomekeep({"--library", InFolder("none.sqlite"), "stats"});
    EXPECT_EQ(missing.ExitCode, 1);
    EXPECT_THAT(missing.Error, OneLineReason("There is no library at"));
}

// Far past and far future due days, as the program runs on today's date.
TEST_F(CommandLineTest, LoansPrintsTheBooksLentOutOverdueFirst)
{
    Library.RemoveAllBooks();
    Library.AddBook(
        {{"BookName", "Emma"}, {"BorrowerName", "Tom"}, {"BorrowDate", "2999-01-01"}, {"ReturnDate", "2999-02-03"}});
    // The tab in the title has to come out as a space, or it would push the later fields one
    // column along. There is no borrow date, so that field is printed empty.
    Library.AddBook({{"BookName", "Dune\tPart One"}, {"BorrowerName", "Ann"}, {"ReturnDate", "2001-02-03"}});
    // A return date without a borrower is no loan, so this book must not be listed although the
    // date is past.
    Library.AddBook({{"BookName", "Kept"}, {"ReturnDate", "2001-02-03"}});
    // Worked out when the test runs, since the number grows by one each day; on 3 February 2002 it
    // would have been 365.
    const QString overdueDays = QString::number(QDate(2001, 2, 3).daysTo(QDate::currentDate()));

    const Outcome all = Tomekeep({"--library", Library.Path(), "loans"});
    ASSERT_EQ(all.ExitCode, 0) << all.Error;
    // The fields are title, borrower, borrow date, return date and days overdue. Emma was added
    // first but comes second, and her line ends in a tab because the last field is empty for a
    // loan not yet due.
    EXPECT_EQ(
        all.Out,
        ("Dune Part One\tAnn\t\t2001-02-03\t" + overdueDays + "\nEmma\tTom\t2999-01-01\t2999-02-03\t\n").toStdString());

    const Outcome overdue = Tomekeep({"--library", Library.Path(), "loans", "--overdue"});
    ASSERT_EQ(overdue.ExitCode, 0) << overdue.Error;
    EXPECT_EQ(overdue.Out, ("Dune Part One\tAnn\t\t2001-02-03\t" + overdueDays + "\n").toStdString());

    // The option belongs to another command, so this is wrong usage with exit code 2, not a failed
    // command with 1.
    const Outcome misplaced = Tomekeep({"--library", Library.Path(), "list", "--overdue"});
    EXPECT_EQ(misplaced.ExitCode, 2);
    EXPECT_THAT(misplaced.Error, OneLineReason("--overdue belongs to loans."));
}

TEST_F(CommandLineTest, ListUsesTheSearchLanguageAndCheckTellsASoundLibrary)
{
    Library.RemoveAllBooks();
    Library.AddBook({{"BookName", "Emma"}, {"Author", "Jane Austen"}});
    // The tab in the author's name is printed as a space in the full list below, which keeps four
    // fields to a line.
    Library.AddBook({{"BookName", "Dune"}, {"Author", "Frank\tHerbert"}, {"Series", "Dune"}, {"SeriesNumber", 1}});
    Library.AddBook(
        {{"BookName", "Dune Messiah"}, {"Author", "Frank Herbert"}, {"Series", "Dune"}, {"SeriesNumber", 2}});

    // Part of a word is enough and case does not matter. Missing series and number still print as
    // empty fields, so the tabs stay.
    EXPECT_EQ(Tomekeep({"--library", Library.Path(), "list", "emm"}).Out, "Emma\tJane Austen\t\t\n");
    // The comparison is strict and looks at the number in the series: 2 is found, 1 is not, and
    // Emma without a number is not either.
    EXPECT_EQ(Tomekeep({"--library", Library.Path(), "list", ">1"}).Out, "Dune Messiah\tFrank Herbert\tDune\t2\n");
    // A typed % or _ is no wildcard.
    EXPECT_EQ(Tomekeep({"--library", Library.Path(), "list", "%"}).Out, "");
    // Taken as LIKE patterns, %e would find Dune and _mma would find Emma.
    EXPECT_EQ(Tomekeep({"--library", Library.Path(), "list", "%e"}).Out, "");
    EXPECT_EQ(Tomekeep({"--library", Library.Path(), "list", "_mma"}).Out, "");
    // Without a search text all the books are listed, here in the order they were added.
    EXPECT_EQ(Tomekeep({"--library", Library.Path(), "list"}).Out,
              "Emma\tJane Austen\t\t\nDune\tFrank Herbert\tDune\t1\nDune Messiah\tFrank Herbert\tDune\t2\n");

    const Outcome sound = Tomekeep({"--library", Library.Path(), "check"});
    EXPECT_EQ(sound.ExitCode, 0);
    EXPECT_EQ(sound.Out, "The library is sound: 3 books, every column in place.\n");

    // The table remains and only a column goes, so check has to compare the columns by name to
    // notice it.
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
    // The title lacks the word searched for; the series name holds it. The line may stand anywhere
    // in the output, as this test does not fix an order.
    EXPECT_NE(listed.Out.find("The Hound of the Baskervilles\tArthur Conan Doyle\tSherlock Holmes\t5\n"),
              std::string::npos);

    const Outcome checked = Tomekeep({"--library", server->Address(), "check"});
    EXPECT_EQ(checked.ExitCode, 0) << checked.Error;
    // The expected number is asked of the server, so the test does not depend on how many books
    // the library starts with.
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
    // Asks the server anew at each call, as the number is checked after several runs of init. The
    // table's name is in lower case because PostgreSQL folds unquoted names, and the current
    // schema keeps other libraries on the server out of the count.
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
    EXPECT_EQ(indexes(), 8); // the key's, the search's four and the word search's three
    // PostgreSQL makes internal triggers of its own, for foreign keys for instance; they are left
    // out of the count.
    EXPECT_EQ(server
                  ->QueryValue(QStringLiteral("SELECT COUNT(*) FROM pg_trigger WHERE tgrelid = 'books'::regclass "
                                              "AND NOT tgisinternal"))
                  .toInt(),
              1); // the one that tells the windows of a change
    // The key is generated.
    server->Execute(QStringLiteral("INSERT INTO Books (BookName) VALUES ('Emma')"));
    // The INSERT names no BookID, so the 1 can come only from the column's own numbering.
    EXPECT_EQ(server->QueryValue(QStringLiteral("SELECT BookID FROM Books")).toInt(), 1);

    const Outcome again = Tomekeep(init);
    // Running init on a server library that is set up already succeeds, whereas on an existing
    // library file it is refused.
    EXPECT_EQ(again.ExitCode, 0) << again.Error;
    EXPECT_EQ(again.Out, "The library was set up already: nothing is changed.\n");
    EXPECT_EQ(server->BookCount(), 1);

    // A library set up before the word search's indexes gets them.
    server->Execute(QStringLiteral("DROP INDEX books_series_words"));
    // With one index dropped 7 remain; init has to notice that and make the missing one, which
    // brings the count back to 8.
    const Outcome upgraded = Tomekeep(init);
    EXPECT_EQ(upgraded.ExitCode, 0) << upgraded.Error;
    EXPECT_EQ(upgraded.Out, "The library was set up already: the word search's missing indexes are made.\n");
    EXPECT_EQ(indexes(), 8);

    // One column goes and another comes, so the table still has 22. Only a comparison by name can
    // tell that it is no longer the program's own.
    server->Execute(QStringLiteral("ALTER TABLE Books DROP COLUMN Review; ALTER TABLE Books ADD COLUMN Notes text"));
    const Outcome other = Tomekeep(init);
    EXPECT_EQ(other.ExitCode, 1);
    EXPECT_THAT(other.Error, OneLineReason("not Tomekeep's (it lacks review; it has notes besides)"));
    // The refused table keeps its book and its indexes: init must neither repair nor replace a
    // table it does not recognise.
    EXPECT_EQ(server->BookCount(), 1);
    EXPECT_EQ(indexes(), 8);
}
