/*
 * Writes real files in a temporary folder to check how ReplacingFile puts new content in place of
 * a target. The content goes to a temporary first, and a commit renames it over the target;
 * without a commit, or after a failure, the older file stays and the temporary goes. Other tests
 * check the permissions at both stages, the refusal of files in use by this or another process,
 * and the removal of temporaries that killed writers left. Umask, file size limit and recorder act
 * through scope objects, so they must be alive while the call they influence runs.
 */
#include "platform/files/ReplacingFile.h"
#include "platform/files/FilesInUse.h"
#include "platform/files/OutputError.h"
#include "platform/files/OutputTemporaries.h"
#include "support/OutputFaults.h"
#include "support/SyncRecorder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <gmock/gmock.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;

namespace {
// Creates the file or empties an existing one, and closes it on return, so the content is on the
// file system for the next call. A failed ASSERT leaves only this helper: the calling test goes
// on.
void Write(const QString& path, const QByteArray& content)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(content);
}

// Follows links and masks off the file type, so the result compares directly with octal modes,
// set-user-ID and sticky bits included. The status starts zeroed, so a path that cannot be read
// gives 0.
mode_t ModeOf(const QString& path)
{
    struct stat status
    {
    };
    ::stat(QFile::encodeName(path).constData(), &status);
    return status.st_mode & 07777;
}

void SetMode(const QString& path, mode_t mode)
{
    ::chmod(QFile::encodeName(path).constData(), mode);
}

// The umask belongs to the whole process, so the earlier one has to come back at the end of the
// scope or the tests after this one would create files with other permissions.
class UmaskScope
{
public:
    explicit UmaskScope(mode_t mask) : previous_(::umask(mask)) {}
    ~UmaskScope() { ::umask(previous_); }

private:
    mode_t previous_;
};

class ReplacingFileTest : public ::testing::Test
{
protected:
    QString InFolder(const QString& name) const { return folder.filePath(name); }
    QStringList Entries() const { return FolderEntries(folder.path()); }

    QTemporaryDir folder;
};
} // namespace

TEST_F(ReplacingFileTest, CommitPutsTheWholeContentInPlaceWithTheRightPermissions)
{
    // With this mask a new shared file gets 0666 & ~027 = 0640, the first case below. The mask
    // must be set before the ReplacingFile creates its temporary.
    const UmaskScope umask(027);
    const struct
    {
        const char* Name;
        std::optional<mode_t> Older;
        ReplacingFile::Access Access;
        mode_t Expected;
    } cases[] = {
        {"new export", std::nullopt, ReplacingFile::Access::Shared, 0640},
        {"export over a shared file", 0664, ReplacingFile::Access::Shared, 0664},
        {"export over a private file", 0600, ReplacingFile::Access::Shared, 0600},
        // Written with owner write, which the finished file must lose again.
        {"export over a read-only file", 0444, ReplacingFile::Access::Shared, 0444},
        {"new backup", std::nullopt, ReplacingFile::Access::Private, 0600},
        {"backup over a shared file", 0644, ReplacingFile::Access::Private, 0600},
    };
    for (const auto& [name, older, access, expected] : cases) {
        SCOPED_TRACE(name);
        const QString target = InFolder(QString::fromLatin1(name));
        // The mode is set by chmod after the writing because the umask does not apply to chmod:
        // 0664 stays 0664 although files created under 027 lose group write.
        if (older) {
            Write(target, "old");
            SetMode(target, *older);
        }
        // The check on the temporary looks at the group and other bits alone (077). The owner's
        // bits may be wider for a time, as for the 0444 target, which needs owner write until it
        // is finished.
        ReplacingFile file(target, access);
        // While written, never open to more than the finished file.
        EXPECT_EQ(ModeOf(file.TemporaryPath()) & ~expected & 077, 0u);
        std::fputs("new", file.Stream());
        file.Commit();

        EXPECT_EQ(FileBytes(target), QByteArray("new"));
        EXPECT_EQ(ModeOf(target), expected);
    }
    // One entry for each case: an older target was replaced under its own name, and no temporary
    // is left beside it.
    EXPECT_EQ(Entries().size(), std::size(cases));
}

// The order is what survives a crash: were the rename stored before the data, the target's name
// could lead to an empty or partial file. Storing the folder last makes the rename itself durable.
TEST_F(ReplacingFileTest, CommitStoresTheFileThenRenamesThenStoresTheFolder)
{
    const QString target = InFolder(QStringLiteral("Tomekeep.pdf"));
    const SyncRecorder recorder;
    ReplacingFile file(target);
    std::fputs("%PDF", file.Stream());
    // Resolved before the commit, since canonicalFilePath gives an empty string for a file that
    // does not exist, and the rename takes this name away.
    const QString temporary = QFileInfo(file.TemporaryPath()).canonicalFilePath();

    file.Commit();

    EXPECT_THAT(recorder.Calls(),
                ElementsAre(QStringLiteral("fsync ") + temporary,
                            QStringLiteral("rename %1 %2").arg(temporary, QFileInfo(target).canonicalFilePath()),
                            QStringLiteral("fsync ") + QFileInfo(folder.path()).canonicalFilePath()));
}

TEST_F(ReplacingFileTest, UncommittedOrFailedWritesLeaveTheOlderFileAndNoTemporary)
{
    const QString target = InFolder(QStringLiteral("Tomekeep.xlsx"));
    const struct
    {
        const char* Name;
        void (*Write)(ReplacingFile&);
        // Null means that no error is expected: the case ends by destroying the file without a
        // commit.
        const char* Message;
    } cases[] = {
        {"not committed", [](ReplacingFile& file) { std::fputs("half", file.Stream()); }, nullptr},
        {"nothing written", [](ReplacingFile& file) { file.Commit(); }, "Nothing was written to "},
        {"disk full while written",
         [](ReplacingFile& file) {
             // The limit stays in force through Commit. The loop offers 1000 lines of 39 bytes,
             // 39000 in all, against 4096. The results of fputs are ignored, so it is Commit that
             // has to report the failed writes.
             const FileSizeLimit full(4096);
             for (int line = 0; line < 1000; ++line)
                 std::fputs("a line of the export that does not fit\n", file.Stream());
             file.Commit();
         },
         "Cannot write "},
        // A file system that loses data, or another program, cuts the file
        // short after the writer is done.
        {"cut short after it was written",
         [](ReplacingFile& file) {
             std::fputs("a whole export", file.Stream());
             // The 14 bytes must leave the stream's buffer before the cut. Otherwise truncate
             // would act on an empty file, and the later flush would write the whole content over
             // it.
             ASSERT_EQ(std::fflush(file.Stream()), 0);
             ASSERT_EQ(::truncate(QFile::encodeName(file.TemporaryPath()).constData(), 3), 0);
             file.Commit();
         },
         "Only 3 of 14 bytes reached "},
    };
    for (const auto& [name, write, message] : cases) {
        SCOPED_TRACE(name);
        Write(target, "older export");
        try {
            // Built inside the try block so that its destructor has run, by normal exit or by the
            // exception, before the folder is checked for leftovers.
            ReplacingFile file(target);
            write(file);
            EXPECT_EQ(message, nullptr) << "no error";
        } catch (const OutputError& error) {
            // An error in the case that expects none ends the test here, before HasSubstr would be
            // given a null message.
            ASSERT_NE(message, nullptr) << error.what();
            EXPECT_THAT(error.Message().toStdString(), HasSubstr(message));
            EXPECT_THAT(error.Message().toStdString(), HasSubstr(target.toStdString()));
        }
        EXPECT_EQ(FileBytes(target), QByteArray("older export"));
        EXPECT_THAT(Entries(), ElementsAre(QStringLiteral("Tomekeep.xlsx")));
    }
}

TEST_F(ReplacingFileTest, AFileInUseIsRefusedThroughAnyPathOrLink)
{
    const QString library = InFolder(QStringLiteral("Tomekeep.sqlite"));
    Write(library, "the library");
    QDir(folder.path()).mkdir(QStringLiteral("sub"));
    const QString symbolic = InFolder(QStringLiteral("symbolic.sqlite"));
    const QString hard = InFolder(QStringLiteral("hard.sqlite"));
    ASSERT_TRUE(QFile::link(library, symbolic));
    // A hard link is a second name of the same file and resolves to itself, so unlike the symbolic
    // link it cannot be recognised by comparing canonical paths.
    ASSERT_EQ(::link(QFile::encodeName(library).constData(), QFile::encodeName(hard).constData()), 0);
    const FileInUse inUse(library);

    for (const QString& target : {library, InFolder(QStringLiteral("sub/../Tomekeep.sqlite")), symbolic, hard}) {
        SCOPED_TRACE(target.toStdString());
        // The braces matter: with parentheses, ReplacingFile(target) as a statement would declare
        // a new variable named target and not construct a file from the path.
        EXPECT_THROW(ReplacingFile{target}, OutputError);
    }
    EXPECT_EQ(FileBytes(library), QByteArray("the library"));
    EXPECT_TRUE(QFileInfo(symbolic).isSymLink());
    // A folder cannot be a target either, and the listing below shows that no refused attempt left
    // a temporary.
    EXPECT_THROW(ReplacingFile{InFolder(QStringLiteral("sub"))}, OutputError);
    EXPECT_THAT(Entries(), ElementsAre("Tomekeep.sqlite", "hard.sqlite", "sub", "symbolic.sqlite"));
}

// Another user who opens the temporary while it is written reads no more
// than the finished file lets them: its mode is never wider than that, from
// the moment it exists (a mode narrowed after the creation leaves a window).
TEST(ReplacingFileMode, TheTemporaryIsCreatedNoWiderThanTheFinishedFile)
{
    struct Case
    {
        ReplacingFile::Access Access;
        std::optional<mode_t> Kept;
        mode_t Created;
    };
    // Without an older mode, a shared file asks for 0666 and leaves the narrowing to the umask. An
    // older mode is taken over with changes: 0444 gains owner write and becomes 0644, so that it
    // can be written, and 04755 loses its set-user-ID bit and becomes 0755.
    const Case cases[]{
        {ReplacingFile::Access::Private, std::nullopt, 0600}, {ReplacingFile::Access::Shared, std::nullopt, 0666},
        {ReplacingFile::Access::Shared, 0600, 0600},          {ReplacingFile::Access::Shared, 0640, 0640},
        {ReplacingFile::Access::Shared, 0444, 0644},          {ReplacingFile::Access::Shared, 04755, 0755},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ReplacingFile::TemporaryMode(c.Access, c.Kept), c.Created) << std::oct << c.Kept.value_or(0);
}

// Another running Tomekeep's library is known by its lock, whichever path
// leads there; once that program has let it go, it is a file like any other.
TEST_F(ReplacingFileTest, ALibraryAnotherProcessHasOpenIsRefused)
{
    const QString library = InFolder(QStringLiteral("Tomekeep.sqlite"));
    Write(library, "the library");
    const QString symbolic = InFolder(QStringLiteral("symbolic.sqlite"));
    ASSERT_TRUE(QFile::link(library, symbolic));
    // The pipe tells the parent when the child has the library: the child writes its byte after
    // FileInUse is constructed, and the parent's read blocks until then. Without it the loop below
    // could run before there is a lock to find.
    int ready[2];
    ASSERT_EQ(::pipe(ready), 0);
    const pid_t other = ::fork();
    ASSERT_GE(other, 0);
    // FileInUse is constructed after the fork so that the child is the process holding it. The
    // child then waits to be killed; _exit would end it without running the destructors of this
    // test, among them the one that removes the shared folder.
    if (other == 0) {
        const FileInUse inUse(library);
        (void)!::write(ready[1], "x", 1);
        ::pause();
        ::_exit(0);
    }
    char byte = 0;
    ASSERT_EQ(::read(ready[0], &byte, 1), 1);
    ::close(ready[0]);
    ::close(ready[1]);

    for (const QString& target : {library, symbolic}) {
        try {
            ReplacingFile replacing(target);
            ADD_FAILURE() << "not refused: " << target.toStdString();
        } catch (const OutputError& error) {
            EXPECT_THAT(error.Message().toStdString(), HasSubstr("is a library that Tomekeep has open"));
        }
    }
    EXPECT_EQ(FileBytes(library), QByteArray("the library"));

    ::kill(other, SIGKILL);
    ::waitpid(other, nullptr, 0);
    // waitpid has returned by now, so the child is gone and its lock with it. After kill alone the
    // child might still be running, and this constructor could refuse the library.
    ReplacingFile replacing(library);
    // Written by path and not through Stream(): Commit has to accept content that another writer
    // put into the temporary.
    Write(replacing.TemporaryPath(), "replaced");
    replacing.Commit();
    EXPECT_EQ(FileBytes(library), QByteArray("replaced"));
}

TEST_F(ReplacingFileTest, CommitUnlessTargetExistsKeepsWhatIsThere)
{
    const QString target = InFolder(QStringLiteral("Tomekeep.sqlite"));
    {
        ReplacingFile first(target);
        std::fputs("first", first.Stream());
        EXPECT_TRUE(first.CommitUnlessTargetExists());
    }
    // The target exists already, yet constructing and writing succeed: the conflict is decided at
    // the commit, which answers false and does not throw.
    ReplacingFile second(target);
    std::fputs("second", second.Stream());
    EXPECT_FALSE(second.CommitUnlessTargetExists());

    EXPECT_EQ(FileBytes(target), QByteArray("first"));
    // The second file is still alive here, so the commit that gave way must have removed its
    // temporary itself, without waiting for the destructor.
    EXPECT_THAT(Entries(), ElementsAre(QStringLiteral("Tomekeep.sqlite")));
}

// Only a target that exists by now is kept as it is; any other failure to
// put the file in its place is reported as what it is.
TEST_F(ReplacingFileTest, ARenameThatFailsForAnotherReasonIsReportedAsThatFailure)
{
    const QString target = InFolder(QStringLiteral("Tomekeep.sqlite"));
    const struct
    {
        const char* Name;
        void (*Commit)(ReplacingFile&);
    } cases[] = {
        {"Commit", [](ReplacingFile& file) { file.Commit(); }},
        {"CommitUnlessTargetExists", [](ReplacingFile& file) { file.CommitUnlessTargetExists(); }},
    };
    for (const auto& [name, commit] : cases) {
        SCOPED_TRACE(name);
        {
            // The inner scope destroys the file before the folder is listed, so the listing also
            // covers what the destructor has to clear away.
            ReplacingFile file(target);
            std::fputs("written", file.Stream());
            // Removed by someone else meanwhile.
            ASSERT_TRUE(QFile::remove(file.TemporaryPath()));
            try {
                commit(file);
                ADD_FAILURE() << "no error";
            } catch (const OutputError& error) {
                // With the temporary gone the rename fails with ENOENT. The whole message is
                // compared, so CommitUnlessTargetExists can neither return false here nor report
                // another reason than Commit does.
                EXPECT_EQ(error.Message(),
                          QStringLiteral("Cannot replace %1: %2")
                              .arg(QDir::toNativeSeparators(target), QString::fromLocal8Bit(std::strerror(ENOENT))));
            }
        }
        EXPECT_THAT(Entries(), IsEmpty());
    }
}

// Only the program's own temporaries are removed, and only once their
// writer is gone and a moment has passed; a live writer keeps its file and
// its journal however old they are, and a user's file that only looks like
// a temporary stays however old it is, as does whatever a link leads to.
TEST_F(ReplacingFileTest, TheNextOutputRemovesStaleTemporariesOnly)
{
    const QString elsewhere = InFolder(QStringLiteral("sub"));
    QDir(folder.path()).mkdir(QStringLiteral("sub"));
    Write(InFolder(QStringLiteral("sub/link")), "not ours");
    // Builds what a killed writer leaves: a folder under a temporary's name, open to its owner
    // alone, holding the given files. It returns the folder's path, and everything in it is new
    // until it is aged below.
    const auto madeBy = [this](const QString& target, const QStringList& files) {
        const QString temporary = OutputTemporaries::NewName(InFolder(target));
        QDir().mkdir(temporary, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        for (const QString& file : files)
            Write(temporary + u'/' + file, "left by a killed writer");
        return temporary;
    };
    // The journal lies in the folder with the database, and both have to go before the folder can
    // be removed.
    const QString stale = madeBy(QStringLiteral("Backup.sqlite"), {"Backup.sqlite", "Backup.sqlite-journal"});
    // Left out of the ageing below, so it stands for a writer that stopped just now and has to
    // stay.
    const QString fresh = madeBy(QStringLiteral("Tomekeep.pdf"), {"Tomekeep.pdf"});
    // The link has a temporary's name and leads to a folder holding a file called "link", the name
    // a temporary made for this target would hold. A removal that followed the link would
    // therefore delete a file of the user's.
    const QString link = OutputTemporaries::NewName(InFolder(QStringLiteral("link")));
    ASSERT_TRUE(QFile::link(elsewhere, link));
    // Earlier versions wrote their temporaries in the folder itself.
    const QString earlier = OutputTemporaries::NewName(InFolder(QStringLiteral("Old.sqlite")));
    Write(earlier, "left by an earlier version");
    // This journal is not aged below and is still expected to go: its temporary is missing, so no
    // writer can be using it.
    const QString orphan =
        OutputTemporaries::NewName(InFolder(QStringLiteral("Gone.sqlite"))) + QStringLiteral("-journal");
    Write(orphan, "journal of a temporary removed by hand");
    // Near misses of a temporary's name, and the target of the next output itself. They are aged
    // too, so age alone must not condemn them.
    const QStringList keptNames{QStringLiteral(".Tomekeep.xlsx.AbCdEf"), QStringLiteral("notes.tomekeep-tmp"),
                                QStringLiteral(".notes.tomekeep-tmp"), QStringLiteral("Tomekeep.xlsx")};
    for (const QString& name : keptNames)
        Write(InFolder(name), "the user's");
    // Held by pointer so that the writer can be ended at the close of the test, after the others
    // have been checked.
    auto live =
        std::make_unique<ReplacingFile>(InFolder(QStringLiteral("Live.sqlite")), ReplacingFile::Access::Private);
    const QString liveTemporary = QFileInfo(live->TemporaryPath()).canonicalFilePath();
    // A backup's SQLite writer keeps its journal beside the temporary.
    const QString liveJournal = liveTemporary + QStringLiteral("-journal");
    Write(liveJournal, "journal of a backup being written");
    // Ageing follows the writing, since another write would give a file a new time. It also
    // follows the creation of the live writer, so that the next output is the first to find these
    // files old.
    for (const QString& old : {stale + "/Backup.sqlite", stale + "/Backup.sqlite-journal", stale, link, earlier,
                               liveTemporary, liveJournal, QFileInfo(liveTemporary).path()})
        AgeFile(old, std::chrono::hours(48));
    for (const QString& name : keptNames)
        AgeFile(InFolder(name), std::chrono::hours(48));

    {
        // Neither written nor committed: constructing an output is enough to start the removal,
        // and destroying it leaves the user's Tomekeep.xlsx as it was.
        ReplacingFile next(InFolder(QStringLiteral("Tomekeep.xlsx")));
    }

    EXPECT_FALSE(QFileInfo::exists(stale));
    EXPECT_FALSE(QFileInfo::exists(earlier));
    EXPECT_FALSE(QFile::exists(orphan));
    EXPECT_TRUE(QFile::exists(fresh + QStringLiteral("/Tomekeep.pdf")));
    EXPECT_TRUE(QFileInfo(link).isSymLink());
    EXPECT_EQ(FileBytes(InFolder(QStringLiteral("sub/link"))), QByteArray("not ours"));
    EXPECT_TRUE(QFile::exists(liveTemporary));
    EXPECT_EQ(FileBytes(liveJournal), QByteArray("journal of a backup being written"));
    for (const QString& name : keptNames)
        EXPECT_EQ(FileBytes(InFolder(name)), QByteArray("the user's")) << name.toStdString();

    live.reset();
    // The live writer's folder goes with it, although it also holds a journal that was written by
    // path and not by ReplacingFile.
    EXPECT_FALSE(QFileInfo::exists(QFileInfo(liveTemporary).path()));
}
