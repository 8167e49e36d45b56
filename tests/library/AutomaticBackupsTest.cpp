/*
 * Follows the backups of a library file through their life: which days' copies are kept, when a
 * copy is due, how it is checked and compared, and how it is restored. Each call is handed its
 * day, so the tests walk through weeks of program starts without waiting for the clock. The
 * fixture works on one temporary library with a Backups folder beside it, and most results are
 * read back from the files and folder listings. Damage is done to a good backup first, then the
 * check and the restore must both turn it down. Failures must leave the library and the older
 * copies as they were.
 */
#include "library/AutomaticBackups.h"
#include "library/BackupCheck.h"
#include "library/BackupComparison.h"
#include "library/BackupRotation.h"
#include "library/LibraryRestore.h"
#include "platform/db/DatabaseException.h"
#include "platform/db/sqlite/SQLiteDatabase.h"
#include "support/FailureOf.h"
#include "support/LibraryFileReader.h"
#include "support/OutputFaults.h"
#include "support/TempLibrary.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <gmock/gmock.h>
#include <tuple>

using testing::ElementsAre;
using testing::ElementsAreArray;
using testing::HasSubstr;
using testing::IsEmpty;

namespace {

// A Monday.
const QDate Day(2027, 1, 4);

QDate D(int year, int month, int day)
{
    return {year, month, day};
}

// Days may come in any order, but Kept is compared in order, newest first: 2 January, 4 January
// and 1 December give 4 January, 2 January, 1 December.
struct RotationCase
{
    const char* Name;
    QList<QDate> Days;
    QList<QDate> Kept;
};

// GoogleTest finds this overload by the argument's type and prints the name where it would
// otherwise show the raw bytes of the struct.
void PrintTo(const RotationCase& rotation, std::ostream* out)
{
    *out << rotation.Name;
}

class BackupRotationTest : public testing::TestWithParam<RotationCase>
{
};

// In StartsNowAndThen the seven newest days reach back to 15 December. Of the days before, 12 and
// 11 December share a week, so the 11th stays; 2 December, 25 and 18 November stand for three more
// weeks, and 11 November, in a fifth, goes.
TEST_P(BackupRotationTest, KeepsSevenDailyCopiesAndTheFirstCopyOfFourWeeksBefore)
{
    EXPECT_THAT(BackupRotation::DaysToKeep(GetParam().Days), ElementsAreArray(GetParam().Kept));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, BackupRotationTest,
    testing::Values(RotationCase{"FewerThanSevenAllStay",
                                 {D(2027, 1, 2), D(2027, 1, 4), D(2026, 12, 1)},
                                 {D(2027, 1, 4), D(2027, 1, 2), D(2026, 12, 1)}},
                    // Two weeks of daily starts: the older week keeps its Monday only.
                    RotationCase{"AWeekBeforeTheDailyCopiesKeepsItsFirst",
                                 {D(2026, 12, 21), D(2026, 12, 22), D(2026, 12, 23), D(2026, 12, 24), D(2026, 12, 25),
                                  D(2026, 12, 26), D(2026, 12, 27), D(2026, 12, 28), D(2026, 12, 29), D(2026, 12, 30),
                                  D(2026, 12, 31), D(2027, 1, 1), D(2027, 1, 2), D(2027, 1, 3)},
                                 {D(2027, 1, 3), D(2027, 1, 2), D(2027, 1, 1), D(2026, 12, 31), D(2026, 12, 30),
                                  D(2026, 12, 29), D(2026, 12, 28), D(2026, 12, 21)}},
                    // Tomekeep started now and then: a week's first copy is the first
                    // day it ran in that week, and a fifth older week goes.
                    RotationCase{"StartsNowAndThen",
                                 {D(2027, 1, 4), D(2027, 1, 1), D(2026, 12, 30), D(2026, 12, 24), D(2026, 12, 23),
                                  D(2026, 12, 21), D(2026, 12, 15), D(2026, 12, 12), D(2026, 12, 11), D(2026, 12, 2),
                                  D(2026, 11, 25), D(2026, 11, 18), D(2026, 11, 11)},
                                 {D(2027, 1, 4), D(2027, 1, 1), D(2026, 12, 30), D(2026, 12, 24), D(2026, 12, 23),
                                  D(2026, 12, 21), D(2026, 12, 15), D(2026, 12, 11), D(2026, 12, 2), D(2026, 11, 25),
                                  D(2026, 11, 18)}},
                    RotationCase{"ADayGivenTwiceIsKeptOnce", {D(2027, 1, 4), D(2027, 1, 4)}, {D(2027, 1, 4)}}));

// The library's folder holds the library, its backups go to Backups beside it.
class AutomaticBackupsTest : public testing::Test
{
protected:
    QString Folder() const { return AutomaticBackups::FolderBeside(library.Path()); }

    // Spells the expected name out instead of asking the code under test: 4 January 2027 gives
    // "Tomekeep 2027-01-04.sqlite" in the Backups folder.
    QString CopyOf(const QDate& day) const
    {
        return QDir(Folder()).filePath(QStringLiteral("Tomekeep %1.sqlite").arg(day.toString(Qt::ISODate)));
    }

    QList<QDate> DaysOfCopies() const
    {
        QList<QDate> days;
        // Copies kept before a restore are listed along with the daily ones, so they are passed
        // over here.
        for (const AutomaticBackups::BackupCopy& copy : AutomaticBackups::CopiesOf(library.Path(), Folder()))
            if (!copy.BeforeRestore)
                days << copy.Day;
        return days;
    }

    // The program's start on each day from `first` to `last`: a copy when one is due.
    void StartEachDay(const QDate& first, const QDate& last)
    {
        for (QDate day = first; day <= last; day = day.addDays(1)) {
            if (AutomaticBackups::IsDue(library.Path(), Folder(), day))
                AutomaticBackups::BackUp(library.Path(), Folder(), day);
            // Whether a copy was just made or was there already, the day must not be due again.
            // The assertion leaves this helper only, not the test that called it.
            ASSERT_FALSE(AutomaticBackups::IsDue(library.Path(), Folder(), day)) << day.toString().toStdString();
        }
    }

    static qint64 Books(const QString& file)
    {
        return WholeNumberInFile(file, QStringLiteral("SELECT COUNT(*) FROM Books"));
    }

    TempLibrary library;
};

TEST_F(AutomaticBackupsTest, ACopyADayOverFortyDaysLeavesSevenDailyAndFourWeeklyCopies)
{
    // The folder is made by hand because the foreign files must lie there before the first backup
    // runs.
    QDir().mkpath(Folder());
    // What the user or another library keeps there stays.
    const QStringList others{QStringLiteral("notes.txt"), QStringLiteral("Other 2026-10-01.sqlite"),
                             QStringLiteral("Tomekeep 2026-10-01 before restore.sqlite")};
    for (const QString& name : others) {
        QFile file(QDir(Folder()).filePath(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }
    // Both ends count, so 39 days back gives forty starts, the first on 26 November 2026.
    const QDate first = Day.addDays(-39);

    StartEachDay(first, Day);

    // The seven newest copies run from 4 January back to 29 December. The Mondays 28, 21, 14 and 7
    // December follow as the first copies of the four weeks before, which makes eleven.
    EXPECT_THAT(DaysOfCopies(), ElementsAre(D(2027, 1, 4), D(2027, 1, 3), D(2027, 1, 2), D(2027, 1, 1), D(2026, 12, 31),
                                            D(2026, 12, 30), D(2026, 12, 29), D(2026, 12, 28), D(2026, 12, 21),
                                            D(2026, 12, 14), D(2026, 12, 7)));
    for (const QString& name : others)
        EXPECT_TRUE(QFileInfo::exists(QDir(Folder()).filePath(name))) << name.toStdString();
    EXPECT_EQ(Books(CopyOf(Day)), library.BookCount());
}

TEST_F(AutomaticBackupsTest, TheDaysCopyHoldsTheLibraryAsItStoodThatDay)
{
    StartEachDay(Day.addDays(-1), Day.addDays(-1));
    library.AddBook({{QStringLiteral("BookName"), QStringLiteral("Bought today")}});

    StartEachDay(Day, Day);

    // The book came after yesterday's copy, so that copy holds one less than the library does now:
    // today's backup did not touch it.
    EXPECT_EQ(Books(CopyOf(Day.addDays(-1))), library.BookCount() - 1);
    EXPECT_EQ(Books(CopyOf(Day)), library.BookCount());
    // The mask covers Qt's permission bits for the group and for others, so nobody but the owner
    // may read, write or run the copy.
    EXPECT_EQ(QFileInfo(CopyOf(Day)).permissions() & 0x0077, QFileDevice::Permissions());
}

TEST_F(AutomaticBackupsTest, AFullDiskFailsTheBackupAndKeepsEveryOlderCopy)
{
    // Copies that a rotation would thin out: ten days, three in one week.
    QDir().mkpath(Folder());
    // The copies run from 3 January back to 25 December. A rotation would drop the 26th and 27th,
    // since the 25th stands for their week, so it would show in the listing if one ran after the
    // failed backup.
    for (int back = 1; back <= 10; ++back)
        ASSERT_TRUE(QFile::copy(library.Path(), CopyOf(Day.addDays(-back))));
    const QStringList before = FolderEntries(Folder());

    QString failure;
    {
        // The limit belongs to this block alone, so that the listing and the checks below run
        // without it.
        const FileSizeLimit full(4096);
        failure = FailureOf<DatabaseException>([&] { AutomaticBackups::BackUp(library.Path(), Folder(), Day); });
    }

    EXPECT_THAT(failure.toStdString(), HasSubstr(QDir::toNativeSeparators(CopyOf(Day)).toStdString()));
    // The same listing means two things: no half-written copy was left behind, and no older one
    // was removed.
    EXPECT_EQ(FolderEntries(Folder()), before);
    // A failed backup does not count for its day, so the next start tries again.
    EXPECT_TRUE(AutomaticBackups::IsDue(library.Path(), Folder(), Day));
}

// A backup that ends after its library's folder went (a test's, a removed
// drive's) makes no folders again.
TEST_F(AutomaticBackupsTest, AFolderOfBackupsIsMadeInsideAnExistingFolderOnly)
{
    // The parent folder "gone" does not exist either. When the parent does exist, BackUp makes the
    // Backups folder itself, which other tests here rely on.
    const QString gone = library.Folder() + QStringLiteral("/gone/Backups");

    const QString failure = FailureOf<DatabaseException>([&] { AutomaticBackups::BackUp(library.Path(), gone, Day); });

    EXPECT_THAT(failure.toStdString(), HasSubstr("cannot be made"));
    EXPECT_THAT(FolderEntries(library.Folder()), ElementsAre(QStringLiteral("Tomekeep.sqlite")));
}

TEST_F(AutomaticBackupsTest, AKeptCopyBeforeARestoreTakesANameOfItsOwnAndIsNeverRotated)
{
    const QString first = AutomaticBackups::KeepBeforeRestore(library.Path(), Folder(), Day.addDays(-30));
    // The same day is used twice on purpose: the first name is taken, so the second copy gets a
    // number and the first is not overwritten.
    const QString second = AutomaticBackups::KeepBeforeRestore(library.Path(), Folder(), Day.addDays(-30));
    // Thirty more starts follow, enough for the rotation to remove daily copies of the same age.
    StartEachDay(Day.addDays(-29), Day);

    EXPECT_EQ(QFileInfo(first).fileName(), QStringLiteral("Tomekeep 2026-12-05 before restore.sqlite"));
    EXPECT_EQ(QFileInfo(second).fileName(), QStringLiteral("Tomekeep 2026-12-05 before restore 2.sqlite"));
    EXPECT_TRUE(QFileInfo::exists(first));
    EXPECT_TRUE(QFileInfo::exists(second));
    EXPECT_EQ(Books(second), library.BookCount());
}

// Ways a file may fail to be a backup, each found before any restore uses it.
struct DamagedCase
{
    const char* Name;
    // Receives the path of a sound backup and spoils that file in place.
    std::function<void(const QString& file)> Damage;
    // A part of the text that the check must give as the damage.
    const char* Told;
};

void PrintTo(const DamagedCase& damaged, std::ostream* out)
{
    *out << damaged.Name;
}

// Replaces bytes in the middle of a file and keeps the rest. ReadWrite matters here, since opening
// a QFile with WriteOnly alone would empty it first.
void Overwrite(const QString& file, qint64 at, const QByteArray& bytes)
{
    QFile content(file);
    ASSERT_TRUE(content.open(QIODevice::ReadWrite));
    content.seek(at);
    content.write(bytes);
}

// An index of the titles whose entry for "Book 150" says "Zook 150".
void PutIndexOutOfStep(const QString& file)
{
    // The temporary connection closes at the end of this statement, so the new index is in the
    // file before its bytes are read.
    SQLiteDatabase(file).ExecuteSQL(QStringLiteral("CREATE INDEX ByTitle ON Books (BookName)"));
    const QByteArray bytes = FileBytes(file);
    // The index was built last and lies behind the table, so the last "Book 150" is the index's
    // entry. One letter replaces another, so no length or offset changes and the table still says
    // "Book 150".
    Overwrite(file, bytes.lastIndexOf("Book 150"), "Z");
}

class DamagedBackupTest : public testing::TestWithParam<DamagedCase>
{
protected:
    TempLibrary library;
    QTemporaryDir backups;
};

TEST_P(DamagedBackupTest, IsFoundByTheCheckAndNeverRestored)
{
    // Makes the file large enough that cutting it short loses pages, and supplies the title that
    // PutIndexOutOfStep looks for.
    library.AddGeneratedBooks(300);
    const QString backup = backups.filePath(QStringLiteral("Tomekeep 2027-01-03.sqlite"));
    AutomaticBackups::BackUp(library.Path(), backups.path(), Day.addDays(-1));
    // The backup has to be sound at first; otherwise the failures below would not prove that the
    // damage was noticed.
    ASSERT_TRUE(CheckBackup(backup).IsSound());
    GetParam().Damage(backup);
    const QByteArray libraryBefore = FileBytes(library.Path());

    const BackupContent content = CheckBackup(backup);
    const QString failure =
        FailureOf<DatabaseException>([&] { RestoreLibraryFromBackup(library.Path(), backup, backups.path(), Day); });

    EXPECT_FALSE(content.IsSound());
    EXPECT_THAT(content.Damage.toStdString(), HasSubstr(GetParam().Told));
    EXPECT_THAT(failure.toStdString(), HasSubstr("cannot be restored"));
    EXPECT_EQ(FileBytes(library.Path()), libraryBefore);
    // No copy "before restore" was added, so the backup is refused before the library is set
    // aside.
    EXPECT_THAT(FolderEntries(backups.path()), ElementsAre(QFileInfo(backup).fileName()));
}

// Each case fails at another point. CutShort keeps the beginning of the file, so it still starts
// like a database, while NotADatabase overwrites that beginning; NoBooks leaves a sound database
// that has nothing to restore.
INSTANTIATE_TEST_SUITE_P(
    Cases, DamagedBackupTest,
    testing::Values(
        // The books read well; only reading every page, as the check does,
        // finds the index out of step with them.
        DamagedCase{"AnIndexOutOfStep", &PutIndexOutOfStep, "SQLite finds it damaged: row"},
        DamagedCase{"CutShort", [](const QString& file) { QFile::resize(file, 4096 + 100); }, "malformed"},
        DamagedCase{"NotADatabase",
                    [](const QString& file) { Overwrite(file, 0, QByteArray("not a database at all")); },
                    "cannot be read"},
        DamagedCase{"NoBooks",
                    [](const QString& file) { SQLiteDatabase(file).ExecuteSQL(QStringLiteral("DROP TABLE Books")); },
                    "no table Books"}));

// The counterpart of the damaged cases: a good copy must not be turned down, and its count and
// size must match the library and the file.
TEST_F(AutomaticBackupsTest, ASoundBackupIsCheckedAndItsBooksCounted)
{
    AutomaticBackups::BackUp(library.Path(), Folder(), Day);

    const BackupContent content = CheckBackup(CopyOf(Day));

    EXPECT_TRUE(content.IsSound()) << content.Damage.toStdString();
    EXPECT_EQ(content.BookCount, library.BookCount());
    EXPECT_EQ(content.Size, QFileInfo(CopyOf(Day)).size());
}

// Added, removed, changed.
std::tuple<int, int, int> Counts(const BackupComparison& comparison)
{
    // One tuple lets a single check compare the three numbers and print them all when one is off.
    return {comparison.Added, comparison.Removed, comparison.Changed};
}

TEST_F(AutomaticBackupsTest, TheComparisonCountsBooksAddedRemovedAndChangedSinceTheBackup)
{
    AutomaticBackups::BackUp(library.Path(), Folder(), Day);
    EXPECT_EQ(Counts(CompareWithBackup(library.Path(), CopyOf(Day))), std::make_tuple(0, 0, 0));
    const qint64 first = library.QueryValue(QStringLiteral("SELECT MIN(BookID) FROM Books")).toLongLong();
    const qint64 last = library.QueryValue(QStringLiteral("SELECT MAX(BookID) FROM Books")).toLongLong();
    // The lowest key is deleted and the highest stays. SQLite may give a deleted highest key to
    // the next new book, which would then stand in the place of the old one.
    library.Execute(QStringLiteral("DELETE FROM Books WHERE BookID = %1").arg(first));
    // A column emptied is a change as much as one rewritten.
    library.Execute(QStringLiteral("UPDATE Books SET Author = NULL WHERE BookID = %1").arg(last));
    library.AddBook({{QStringLiteral("BookName"), QStringLiteral("New one")}});
    library.AddBook({{QStringLiteral("BookName"), QStringLiteral("Another new one")}});

    const BackupComparison comparison = CompareWithBackup(library.Path(), CopyOf(Day));

    // Two books were added, the first one was deleted, and the last one lost its author. Each book
    // counts once, under one heading.
    EXPECT_EQ(Counts(comparison), std::make_tuple(2, 1, 1));
}

TEST_F(AutomaticBackupsTest, ARestorePutsTheBackupInPlaceAndKeepsTheLibraryAsItWasBesideIt)
{
    AutomaticBackups::BackUp(library.Path(), Folder(), Day.addDays(-1));
    library.AddBook({{QStringLiteral("BookName"), QStringLiteral("Added after the backup")}});
    const int booksBefore = library.BookCount();
    // The library is opened to its group, which a backup copy is not, so the check below tells
    // whether the restored file has the library's permissions or the copy's.
    QFile::setPermissions(library.Path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup
                                              | QFileDevice::WriteGroup);
    // They are read back instead of compared with the flags set above, because Qt may report
    // further flags for the current user.
    const QFileDevice::Permissions permissions = QFileInfo(library.Path()).permissions();

    const QString kept = RestoreLibraryFromBackup(library.Path(), CopyOf(Day.addDays(-1)), Folder(), Day);

    EXPECT_EQ(library.BookCount(), booksBefore - 1);
    EXPECT_EQ(library.QueryValue(QStringLiteral("SELECT COUNT(*) FROM Books WHERE BookName = 'Added after the backup'"))
                  .toLongLong(),
              0);
    EXPECT_EQ(QFileInfo(library.Path()).permissions(), permissions);
    EXPECT_EQ(QFileInfo(kept).fileName(), QStringLiteral("Tomekeep 2027-01-04 before restore.sqlite"));
    // The kept copy includes the book added after the backup, so the state that the restore
    // replaced can still be had.
    EXPECT_EQ(Books(kept), booksBefore);
    // No temporary file or journal of the restore may remain beside the library.
    EXPECT_THAT(FolderEntries(library.Folder()),
                ElementsAre(QStringLiteral("Backups"), QStringLiteral("Tomekeep.sqlite")));
}

// A damaged library is the one most worth restoring: it is kept byte for byte.
TEST_F(AutomaticBackupsTest, ALibrarySQLiteCannotReadIsKeptAsItIsAndRestored)
{
    AutomaticBackups::BackUp(library.Path(), Folder(), Day.addDays(-1));
    // Counted before the damage, as the library cannot be asked afterwards.
    const int backedUp = library.BookCount();
    QFile::resize(library.Path(), 4096 + 100);
    const QByteArray damaged = FileBytes(library.Path());

    const QString kept = RestoreLibraryFromBackup(library.Path(), CopyOf(Day.addDays(-1)), Folder(), Day);

    // Equal bytes show that the library was copied as a plain file; going through SQLite would
    // have failed on it.
    EXPECT_EQ(FileBytes(kept), damaged);
    EXPECT_EQ(library.BookCount(), backedUp);
}

TEST_F(AutomaticBackupsTest, ALibraryStillOpenIsNotReplaced)
{
    AutomaticBackups::BackUp(library.Path(), Folder(), Day.addDays(-1));
    library.AddBook({{QStringLiteral("BookName"), QStringLiteral("Added after the backup")}});
    // The connection runs no statement; being open is enough to stop the restore. It has to live
    // until the attempt below is over.
    const SQLiteDatabase open(library.Path());
    const QByteArray before = FileBytes(library.Path());

    const QString failure = FailureOf<DatabaseException>(
        [&] { RestoreLibraryFromBackup(library.Path(), CopyOf(Day.addDays(-1)), Folder(), Day); });

    EXPECT_THAT(failure.toStdString(), HasSubstr("The restore of"));
    // The added book tells the library from its backup, so equal bytes prove that the file was not
    // replaced.
    EXPECT_EQ(FileBytes(library.Path()), before);
}

} // namespace
