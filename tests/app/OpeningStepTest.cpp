/*
 * Tests the step that makes a library ready at program start: it copies the seed when there is no
 * library file, compacts a file with many free pages, and connects to a server when given a server
 * address. The fixture points the documents folder at an empty directory and the resources folder
 * at a seed library, and RecordingServices collects message boxes and log lines. Each test
 * arranges files, calls RunOpeningStep, then compares its answer, the recorded calls and the files
 * on disk. The answer tells whether start-up may go on, which it may even after some failures that
 * were reported.
 */
#include "app/OpeningStep.h"
#include "library/LibraryLocation.h"
#include "platform/files/ResourcesFolder.h"
#include "platform/ui/NamedPictures.h"
#include "support/ContractLibrary.h"
#include "support/LibraryFileReader.h"
#include "support/RecordingServices.h"
#include "support/TempLibrary.h"

#include <QCryptographicHash>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <cstdlib>
#include <functional>
#include <gmock/gmock.h>
#include <iostream>
#include <sqlite3.h>
#include <string>
#include <sys/stat.h>
#include <vector>

using testing::AllOf;
using testing::ElementsAre;
using testing::EndsWith;
using testing::HasSubstr;
using testing::IsEmpty;
using testing::StartsWith;

namespace {

qint64 BookCount(const QString& file)
{
    return WholeNumberInFile(file, QStringLiteral("SELECT COUNT(*) FROM Books"));
}

// SQLite keeps the pages of dropped data in the file on a free list; a vacuum rebuilds the file
// without them, which brings this count to 0.
qint64 FreePages(const QString& file)
{
    return WholeNumberInFile(file, QStringLiteral("PRAGMA freelist_count"));
}

// Fills and drops a table, leaving unused pages that compacting removes.
void LeaveFreePages(TempLibrary& library)
{
    // The recursion yields 1 to 100, so 100 rows of 4000 zero bytes, about 400,000 bytes, are
    // written and then dropped.
    library.Execute(QStringLiteral("CREATE TABLE Filler(Data); "
                                   "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 100) "
                                   "INSERT INTO Filler SELECT zeroblob(4000) FROM n; "
                                   "DROP TABLE Filler;"));
}

// Hashes the whole content, so a rewrite that keeps the same rows still shows as soon as one byte
// differs.
QByteArray Fingerprint(const QString& file)
{
    QFile content(file);
    content.open(QIODevice::ReadOnly);
    return QCryptographicHash::hash(content.readAll(), QCryptographicHash::Sha256);
}

// File handles this process holds on a file: none once the step has closed
// its connection.
int OpenHandlesOn(const QString& file)
{
    // Each entry in Linux's /proc/self/fd is a link to the resolved path of an open file. The path
    // is made canonical to match, or a symbolic link in the temporary folder's path would hide a
    // handle.
    const QString target = QFileInfo(file).canonicalFilePath();
    int count = 0;
    QDirIterator descriptors(QStringLiteral("/proc/self/fd"), QDir::System | QDir::Files);
    while (descriptors.hasNext())
        count += QFileInfo(descriptors.next()).symLinkTarget() == target;
    return count;
}

// Converts to std::string because gmock's StartsWith, EndsWith and HasSubstr do not work on
// QString.
std::vector<std::string> CallsOf(const RecordingServices& services)
{
    std::vector<std::string> calls;
    for (const QString& call : services.Calls())
        calls.push_back(call.toStdString());
    return calls;
}

class OpeningStepTest : public testing::Test
{
protected:
    OpeningStepTest()
    {
        SetDocumentsFolder(documents.path());
        SetResourcesFolder(seed.Folder());
    }
    ~OpeningStepTest() override
    {
        // Both folders are settings of the whole process; an empty string drops the paths, whose
        // directories are deleted with the members.
        SetDocumentsFolder(QString());
        SetResourcesFolder(QString());
    }

    QTemporaryDir documents;
    TempLibrary seed;
    RecordingServices services;
    // Declared after services, which it refers to: members are destroyed in reverse order, so the
    // scope ends while services still exists.
    ScopedServices scope{services};
};

TEST_F(OpeningStepTest, FirstStartCreatesTheFolderCopiesTheSeedAndCompactsIt)
{
    // Without free pages in the seed, a count of 0 in the copy would not show that compacting took
    // place.
    LeaveFreePages(seed);
    ASSERT_GT(FreePages(seed.Path()), 0);
    const QByteArray seedBefore = Fingerprint(seed.Path());

    ASSERT_TRUE(RunOpeningStep());

    EXPECT_TRUE(QFileInfo(DataFolder()).isDir());
    EXPECT_EQ(BookCount(DataFile()), seed.BookCount());
    // Rules out that the counts above match merely because both libraries are empty.
    EXPECT_GT(BookCount(DataFile()), 0);
    EXPECT_EQ(FreePages(DataFile()), 0);
    EXPECT_EQ(OpenHandlesOn(DataFile()), 0);
    // Compacting must work on the copy; the seed stays the same to the byte.
    EXPECT_EQ(Fingerprint(seed.Path()), seedBefore);
    EXPECT_THAT(services.Calls(), IsEmpty());
}

TEST_F(OpeningStepTest, FolderWithoutLibraryGetsOnlyTheCopy)
{
    ASSERT_TRUE(QDir().mkpath(DataFolder()));
    QFile notes(DataFolder() + QStringLiteral("/notes.txt"));
    ASSERT_TRUE(notes.open(QIODevice::WriteOnly));
    notes.write("my notes");
    notes.close();

    ASSERT_TRUE(RunOpeningStep());

    EXPECT_EQ(BookCount(DataFile()), seed.BookCount());
    ASSERT_TRUE(notes.open(QIODevice::ReadOnly));
    EXPECT_EQ(notes.readAll(), QByteArray("my notes"));
    EXPECT_THAT(services.Calls(), IsEmpty());
}

TEST_F(OpeningStepTest, ExistingLibraryIsNeverReplacedOnlyCompacted)
{
    TempLibrary mine(false);
    mine.AddBook({{QStringLiteral("BookName"), QStringLiteral("Only in my library")}});
    LeaveFreePages(mine);
    ASSERT_TRUE(QDir().mkpath(DataFolder()));
    ASSERT_TRUE(QFile::copy(mine.Path(), DataFile()));
    // Gives the seed a book that the user's library lacks, so the two files can be told apart by
    // their content.
    seed.AddBook({{QStringLiteral("BookName"), QStringLiteral("Only in the seed")}});

    ASSERT_TRUE(RunOpeningStep());

    EXPECT_EQ(BookCount(DataFile()), 1);
    EXPECT_EQ(WholeNumberInFile(DataFile(),
                                QStringLiteral("SELECT COUNT(*) FROM Books WHERE BookName = 'Only in my library'")),
              1);
    EXPECT_EQ(FreePages(DataFile()), 0);
    EXPECT_THAT(services.Calls(), IsEmpty());
}

// Compacting rewrites the whole file: a few free pages among many are left
// for later, and the file stays exactly as it was.
TEST_F(OpeningStepTest, ALibraryWithFewFreePagesIsNotRewritten)
{
    TempLibrary mine;
    // The many books make the file large, so that the pages freed next are a small share of it. A
    // blob of 20000 bytes would take about five pages of 4096 bytes.
    mine.AddGeneratedBooks(3000);
    mine.Execute(
        QStringLiteral("CREATE TABLE Filler(Data); INSERT INTO Filler VALUES (zeroblob(20000)); DROP TABLE Filler;"));
    ASSERT_TRUE(QDir().mkpath(DataFolder()));
    ASSERT_TRUE(QFile::copy(mine.Path(), DataFile()));
    const qint64 freePages = FreePages(DataFile());
    ASSERT_GT(freePages, 0);
    // Guards the set-up: fewer than a tenth of the pages may be free. With 6 free pages, for
    // example, the file needs more than 60 in all.
    ASSERT_LT(freePages * 10, WholeNumberInFile(DataFile(), QStringLiteral("PRAGMA page_count")));
    const QByteArray before = Fingerprint(DataFile());

    ASSERT_TRUE(RunOpeningStep());

    EXPECT_EQ(Fingerprint(DataFile()), before);
    EXPECT_EQ(FreePages(DataFile()), freePages);
    EXPECT_THAT(services.Calls(), IsEmpty());
}

TEST_F(OpeningStepTest, UnreachableLibraryShowsOneMessageLogsOneLineAndStartUpGoesOn)
{
    // A folder where the library file should be cannot be opened as one.
    ASSERT_TRUE(QDir().mkpath(DataFile()));

    // True although the library could not be opened: unlike a library that cannot be placed, this
    // failure is reported and does not stop the program.
    EXPECT_TRUE(RunOpeningStep());

    // ElementsAre also checks order and number: the message box comes first, then a single log
    // line.
    EXPECT_THAT(CallsOf(services), ElementsAre("MessageBox: Could not connect to database",
                                               StartsWith("DebugLog: Database vacuum error: ")));
}

TEST_F(OpeningStepTest, FailedCompactingOfAReachableFileIsOnlyLogged)
{
    ASSERT_TRUE(QDir().mkpath(DataFolder()));
    QFile notALibrary(DataFile());
    ASSERT_TRUE(notALibrary.open(QIODevice::WriteOnly));
    // These bytes lack SQLite's file header. Opening such a file still succeeds, because SQLite
    // reads it only when a statement needs it, so the error comes up in compacting and not in
    // connecting.
    notALibrary.write(QByteArray(4096, 'x'));
    notALibrary.close();
    const QByteArray before = Fingerprint(DataFile());

    EXPECT_TRUE(RunOpeningStep());

    EXPECT_THAT(CallsOf(services), ElementsAre(StartsWith("DebugLog: Database vacuum error: ")));
    EXPECT_EQ(Fingerprint(DataFile()), before);
}

TEST_F(OpeningStepTest, ReadOnlySeedStillGivesAWritableLibrary)
{
    // QFile::copy hands the source's permissions on to the copy, so a plain copy of this seed
    // would be a library the user could not write to.
    ASSERT_TRUE(QFile::setPermissions(seed.Path(), QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther));

    ASSERT_TRUE(RunOpeningStep());

    EXPECT_TRUE(QFileInfo(DataFile()).permissions() & QFile::WriteOwner);
}

TEST_F(OpeningStepTest, TheLibraryIsCreatedAsTheUmaskAllowsWhateverTheSeedsPermissions)
{
    ASSERT_TRUE(QFile::setPermissions(seed.Path(), QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther));
    for (const mode_t umask : {mode_t(022), mode_t(077)}) {
        SCOPED_TRACE(umask);
        QTemporaryDir freshDocuments;
        SetDocumentsFolder(freshDocuments.path());
        // The call sets the mask and returns the old one. The mask holds for the whole process, so
        // it is put back straight after the step, before an assertion can leave the test.
        const mode_t previous = ::umask(umask);

        const bool placed = RunOpeningStep();
        ::umask(previous);

        ASSERT_TRUE(placed);
        struct stat status
        {
        };
        ASSERT_EQ(::stat(QFile::encodeName(DataFile()).constData(), &status), 0);
        // New files ask for 0666 and lose the bits of the mask: 022 gives 0644, and 077 gives
        // 0600.
        EXPECT_EQ(status.st_mode & 0777, 0666 & ~umask);
        EXPECT_EQ(BookCount(DataFile()), seed.BookCount());
        // Hidden files are listed too, so a temporary file left beside the library would fail the
        // test.
        EXPECT_THAT(QDir(DataFolder()).entryList(QDir::Files | QDir::Hidden), ElementsAre("Tomekeep.sqlite"));
    }
}

struct PlacementFailure
{
    const char* Case;
    std::function<QString(const QTemporaryDir& emptyFolder)> Arrange; // answers the path the message must name
};

TEST_F(OpeningStepTest, LibraryThatCannotBePlacedIsExplainedAndStopsTheProgram)
{
    const std::vector<PlacementFailure> cases{
        {"a file stands where the data folder belongs",
         [](const QTemporaryDir&) {
             // A plain file with the folder's name keeps the folder from being created.
             QFile blocker(DataFolder());
             blocker.open(QIODevice::WriteOnly);
             return DataFolder();
         }},
        {"the seed is missing",
         [](const QTemporaryDir& emptyFolder) {
             SetResourcesFolder(emptyFolder.path());
             return SeedFile();
         }},
    };
    for (const PlacementFailure& failure : cases) {
        SCOPED_TRACE(failure.Case);
        QTemporaryDir freshDocuments;
        QTemporaryDir emptyFolder;
        SetDocumentsFolder(freshDocuments.path());
        // Set again for each case, since an Arrange may point it elsewhere; the blocked-folder
        // case needs a seed that is present, so that the blocker is its sole cause of failure.
        SetResourcesFolder(seed.Folder());
        services.Clear();
        // Arrange has to run after the folders are set: the paths it returns depend on them, and
        // it may replace the resources folder.
        const QString named = QDir::toNativeSeparators(failure.Arrange(emptyFolder));

        EXPECT_FALSE(RunOpeningStep());

        EXPECT_THAT(CallsOf(services), ElementsAre(AllOf(StartsWith("MessageBox: "), HasSubstr(named.toStdString()))));
        EXPECT_FALSE(QFileInfo(DataFile()).isFile());
    }
}

// A server remembered from last time that cannot be reached is told with
// what the start does about it; without one, the program cannot go on.
TEST_F(OpeningStepTest, AFailureEndsWithWhatFollowsFromIt)
{
    // The test relies on nothing listening on port 1 of this machine, so that the connection fails
    // without any outside server.
    const QString unreachable = QStringLiteral("postgresql://nobody@127.0.0.1:1/none");
    // The second argument becomes the end of the message. Left out, as in the call further down,
    // the message ends with ClosesWithoutLibrary; the answer is false both times.
    EXPECT_FALSE(RunOpeningStep(LibraryAddress::Parse(unreachable), QStringLiteral("The default opens instead.")));
    EXPECT_THAT(CallsOf(services), ElementsAre(AllOf(HasSubstr("127.0.0.1"), EndsWith("The default opens instead."))));
    services.Clear();
    EXPECT_FALSE(RunOpeningStep(LibraryAddress::Parse(unreachable)));
    EXPECT_THAT(CallsOf(services), ElementsAre(EndsWith(ClosesWithoutLibrary.toStdString())));
}

// SQLite takes the program's set-up only before it has started. Started
// first by something else, it keeps its own settings, which costs speed
// only: the opening step goes on and the debug log says so. A process of its
// own stands for a start in which SQLite has not been set up yet.
TEST(OpeningStepDeathTest, ASetUpOfSQLiteThatFailedIsLogged)
{
    // In this style the child process starts the test program afresh and runs just this test, so
    // SQLite has not been started by earlier tests.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // The recorded calls go to standard error because that is the output the pattern is matched
    // against. The inner block closes before std::exit, which does not destroy local objects, so
    // the temporary folders are still removed.
    EXPECT_EXIT(
        {
            sqlite3_initialize();
            bool opened = false;
            {
                QTemporaryDir documents;
                TempLibrary seed;
                SetDocumentsFolder(documents.path());
                SetResourcesFolder(seed.Folder());
                RecordingServices services;
                ScopedServices scope(services);
                opened = RunOpeningStep();
                std::cerr << services.Calls().join(u'\n').toStdString() << std::endl;
            }
            std::exit(opened ? EXIT_SUCCESS : EXIT_FAILURE);
        },
        testing::ExitedWithCode(EXIT_SUCCESS), "DebugLog: SQLite keeps its memory statistics");
}

} // namespace

// A server library is only reached: nothing is placed or compacted, and a
// server that cannot be reached stops the program with its reason.
TEST(OpeningStepServer, AServerIsReachedOnceOrTheProgramIsToldWhy)
{
    const std::unique_ptr<ContractLibrary> server = ContractLibrary::Make(DatabaseKind::PostgreSQL);
    if (!server)
        GTEST_SKIP() << NoTestServer;
    RecordingServices services;
    ScopedServices scope(services);
    EXPECT_TRUE(RunOpeningStep(LibraryAddress::Parse(server->Address())));
    EXPECT_TRUE(services.Messages().isEmpty()) << services.Messages().join('\n').toStdString();

    EXPECT_FALSE(RunOpeningStep(LibraryAddress::Parse(QStringLiteral("postgresql://tomekeep@127.0.0.1:1/none"))));
    // The recorder was not cleared, but it was empty after the successful start, so the one
    // message belongs to the failed one.
    ASSERT_EQ(services.Messages().size(), 1);
    EXPECT_TRUE(services.Messages().front().endsWith(
        QStringLiteral("Tomekeep cannot run without its library and will close.")));
    // An address taken for a relative file path would have left a folder of this name in the
    // working directory.
    EXPECT_FALSE(QFileInfo::exists(QStringLiteral("postgresql:")));
}
