/*
 * Drives a main window over a temporary library file to check the day's automatic backup, the
 * notice of a failed one and the restore dialog, and over the contract tests' libraries to check
 * the restore command. The fixture replaces the program's notion of today, so a test moves from
 * day to day by setting a date and reopening the window. Backups run beside the window, so results
 * are awaited through a signal or by polling. Answers to dialogs are queued in the recording
 * services before the action that needs them, and the recorded calls show what the user met.
 */
#include "bindkit/SearchField.h"
#include "library/AutomaticBackups.h"
#include "library/Today.h"
#include "platform/ui/ProgramSettings.h"
#include "support/ContractTest.h"
#include "support/LibraryFileReader.h"
#include "support/MainWindowTesting.h"
#include "support/OutputFaults.h"
#include "support/RecordingServices.h"
#include "support/TempLibrary.h"
#include "windows/AutomaticBackup.h"
#include "windows/BackupFailureNotice.h"
#include "windows/BackupSettings.h"
#include "windows/winRestoreFromBackup.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QSignalSpy>
#include <QTest>
#include <QThreadPool>
#include <QTreeWidget>
#include <gmock/gmock.h>

using testing::ElementsAre;
using testing::HasSubstr;

namespace {

// What the user was shown or asked, without the window's own deferred calls.
QStringList Told(const RecordingServices& services)
{
    QStringList told = services.Calls();
    told.removeIf([](const QString& call) { return call.startsWith(QStringLiteral("CallLater: ")); });
    return told;
}

// A Monday.
const QDate Day(2027, 1, 4);

// Members are destroyed in reverse order: the window goes first, then the scope, the services and
// the library, so the window does not outlive what it was opened with. A new member the window
// relies on belongs above it.
class BackupsWindowTest : public testing::Test
{
protected:
    BackupsWindowTest()
    {
        // The clock reads the member at each call, so changing today is enough to move the date.
        // It holds this, which is why the destructor puts an empty clock in its place before the
        // fixture is gone.
        SetTodayClock([this] { return today; });
    }
    ~BackupsWindowTest() override { SetTodayClock({}); }

    void Open() { OpenActiveMainWindow(window, library.Path(), services); }

    // A start of the program: the window opens, then its backup runs to its end.
    void StartOn(const QDate& day)
    {
        today = day;
        Open();
        QSignalSpy finished(window->DailyBackup, &AutomaticBackup::Finished);
        window->StartAutomaticBackup();
        // A start that begins no backup would time out here, so StartOn suits only days on which
        // one is due. Finished also comes after a failed backup, as the full disk test relies on.
        // A failed assertion leaves StartOn but not the test that called it.
        ASSERT_TRUE(finished.wait(10'000));
    }

    QString Folder() const { return AutomaticBackups::FolderBeside(library.Path()); }
    QString CopyOf(const QDate& day) const
    {
        // For 4 January 2027 this gives Tomekeep 2027-01-04.sqlite in the folder beside the
        // library.
        return QDir(Folder()).filePath(QStringLiteral("Tomekeep %1.sqlite").arg(day.toString(Qt::ISODate)));
    }

    std::unique_ptr<Window1> Successor() { return SuccessorOf(*window, services); }

    void ChooseRestoreFromBackup()
    {
        QAction* item = window->MenuBar->findChild<QAction*>("FileRestoreFromBackup");
        ASSERT_NE(item, nullptr);
        item->trigger();
    }

    // The texts of one row, column by column. The tests read column 2 as the number of books and
    // column 3 as the state of the check, so mid(2) gives just those two. The row must exist, as
    // the item is used without a test for null.
    static QStringList Row(const QTreeWidget& list, int row)
    {
        QStringList texts;
        for (int column = 0; column < list.columnCount(); ++column)
            texts << list.topLevelItem(row)->text(column);
        return texts;
    }

    QDate today = Day;
    TempLibrary library;
    RecordingServices services;
    ScopedServices scope{services};
    std::unique_ptr<Window1> window;
};

TEST_F(BackupsWindowTest, TheFirstStartOfADayBacksTheLibraryUpBesideItAndSaysNothing)
{
    StartOn(Day);

    EXPECT_TRUE(QFileInfo(CopyOf(Day)).isFile());
    EXPECT_EQ(WholeNumberInFile(CopyOf(Day), QStringLiteral("SELECT COUNT(*) FROM Books")), library.BookCount());
    EXPECT_FALSE(window->BackupBar->isVisible());
    EXPECT_THAT(Told(services), ElementsAre());
}

// A library opened by File > Open has its day's copy as at a start.
TEST_F(BackupsWindowTest, ALibraryOpenedFromTheWindowIsBackedUpAsAtAStart)
{
    StartOn(Day);
    const TempLibrary other;
    const QString otherCopy =
        QDir(AutomaticBackups::FolderBeside(other.Path())).filePath(QStringLiteral("Tomekeep 2027-01-04.sqlite"));
    ASSERT_NE(other.Folder(), library.Folder());

    window->ShowLibrary(other.Address());

    const std::unique_ptr<Window1> shown = Successor();
    ASSERT_NE(shown, nullptr);
    // The backup belongs to a window that the test did not open itself, so the file is polled for
    // instead of a signal awaited.
    EXPECT_TRUE(QTest::qWaitFor([&] { return QFileInfo(otherCopy).isFile(); }, 10'000));
    // The file's presence alone does not tell that the work is over; the global pool is drained
    // before the books in the copy are counted.
    EXPECT_TRUE(QThreadPool::globalInstance()->waitForDone(10'000));
    EXPECT_EQ(WholeNumberInFile(otherCopy, QStringLiteral("SELECT COUNT(*) FROM Books")), other.BookCount());
    EXPECT_FALSE(shown->BackupBar->isVisible());
}

TEST_F(BackupsWindowTest, BackupsTurnedOffOrSentElsewhereFollowTheSettings)
{
    QTemporaryDir elsewhere;
    ProgramSettings().setValue(QStringLiteral("Backups/Folder"), elsewhere.path());
    StartOn(Day);
    ProgramSettings().setValue(QStringLiteral("Backups/Automatic"), false);
    Open();

    EXPECT_FALSE(window->DailyBackup->Start(window->Library()));
    const QString own = BackupSettings::FolderFor(library.Path());
    EXPECT_EQ(QFileInfo(own).absolutePath(), QFileInfo(elsewhere.path()).absoluteFilePath());
    EXPECT_THAT(FolderEntries(own), ElementsAre(QStringLiteral("Tomekeep 2027-01-04.sqlite")));
    EXPECT_FALSE(QFileInfo::exists(Folder()));
}

// One folder chosen for every library's backups: two libraries of one file
// name each get their day's copy and are offered only their own to restore.
TEST_F(BackupsWindowTest, LibrariesOfOneNameKeepTheirOwnCopiesInAChosenFolder)
{
    QTemporaryDir elsewhere;
    ProgramSettings().setValue(QStringLiteral("Backups/Folder"), elsewhere.path());
    TempLibrary other(false);
    other.AddBook({{QStringLiteral("BookName"), QStringLiteral("Matilda")}});
    ASSERT_EQ(QFileInfo(other.Path()).fileName(), QFileInfo(library.Path()).fileName());
    StartOn(Day);
    QSignalSpy finished(window->DailyBackup, &AutomaticBackup::Finished);
    ASSERT_TRUE(window->DailyBackup->Start(other.Address()));
    ASSERT_TRUE(finished.wait(10'000));

    EXPECT_EQ(FolderEntries(elsewhere.path()).size(), 2);
    for (const TempLibrary* backedUp : {&library, &other}) {
        winRestoreFromBackup dialog(backedUp->Path(), BackupSettings::FolderFor(backedUp->Path()), true, nullptr);
        // The text comes once the copy is checked and found equal to the library, so the row read
        // next is already filled in.
        EXPECT_TRUE(QTest::qWaitFor([&] { return dialog.lblComparison->text().startsWith(u"The library holds"); }));
        EXPECT_THAT(Row(*dialog.lstBackups, 0).mid(2),
                    ElementsAre(QString::number(backedUp->BookCount()), QStringLiteral("Sound")));
        EXPECT_EQ(dialog.lstBackups->topLevelItemCount(), 1);
    }
    EXPECT_FALSE(window->BackupBar->isVisible());
}

// A full disk on the first start of the day: told in the window's notice,
// not in a dialog; the same day's next start neither tries nor tells again,
// the next day's tries anew.
TEST_F(BackupsWindowTest, AFailedBackupIsToldOnceInTheWindowAndKeepsTheOlderCopies)
{
    StartOn(Day.addDays(-1));
    {
        // The block bounds the limit's lifetime: the copy of Day meets it, while the start on the
        // day after can write again.
        const FileSizeLimit full(4096);
        StartOn(Day);
    }
    EXPECT_TRUE(window->BackupBar->isVisible());
    EXPECT_THAT(window->BackupBar->lblBackupFailed->text().toStdString(),
                HasSubstr(QDir::toNativeSeparators(CopyOf(Day)).toStdString()));
    EXPECT_THAT(Told(services), ElementsAre());
    // Yesterday's copy is listed and nothing else: the failed backup leaves no partial file
    // behind.
    EXPECT_THAT(FolderEntries(Folder()), ElementsAre(QFileInfo(CopyOf(Day.addDays(-1))).fileName()));

    Open();
    // Start is called directly because StartOn would wait for a Finished that does not come when
    // no backup begins.
    EXPECT_FALSE(window->DailyBackup->Start(window->Library()));
    EXPECT_FALSE(window->BackupBar->isVisible());

    StartOn(Day.addDays(1));
    EXPECT_FALSE(window->BackupBar->isVisible());
    EXPECT_TRUE(QFileInfo(CopyOf(Day.addDays(1))).isFile());
}

// The user restores yesterday's backup: the dialog lists it and tells what
// changed since, the question comes first, the library as it was is kept
// beside the backups, and the window shows the restored books.
TEST_F(BackupsWindowTest, RestoreFromBackupPutsTheChosenBackupInPlaceAfterAQuestion)
{
    // Made directly under yesterday's date, before the extra book is added, so the copy holds one
    // book fewer than the library.
    AutomaticBackups::BackUp(library.Path(), Folder(), Day.addDays(-1));
    const int backedUp = library.BookCount();
    library.AddBook({{QStringLiteral("BookName"), QStringLiteral("Bought today")}});
    Open();
    // A search typed, and taken back, leaves a connection of its own open in
    // the library.
    for (const Qt::Key key : {Qt::Key_B, Qt::Key_Backspace}) {
        QTest::keyClick(window->SearchBooks, key);
        ASSERT_TRUE(QTest::qWaitFor([&] { return !window->SearchBooks->SearchUnderWay(); }));
    }
    const QStringList listedBefore = ListedNamesOf(*window);
    // The two answers are taken in this order by the two clicks on Restore below: the first click
    // is cancelled, the second confirmed.
    services.AnswerDialogWith(QStringLiteral("Cancel"));
    services.AnswerDialogWith(QStringLiteral("Restore"));
    // Runs while the dialog is open; the value returned tells whether it was accepted. The cast to
    // a reference throws if another dialog is shown.
    services.AnswerOwnDialogWith([&](QDialog& shown) {
        auto& dialog = dynamic_cast<winRestoreFromBackup&>(shown);
        EXPECT_TRUE(QTest::qWaitFor([&] { return dialog.lblComparison->text().startsWith(u"Since"); }));
        EXPECT_EQ(dialog.lstBackups->topLevelItemCount(), 1);
        EXPECT_THAT(Row(*dialog.lstBackups, 0).mid(2), ElementsAre(QString::number(backedUp), QStringLiteral("Sound")));
        EXPECT_EQ(dialog.lblComparison->text(), QStringLiteral("Since this backup: 1 book added, 0 books removed, 0 "
                                                               "books changed. Restoring it takes the library back "
                                                               "to how it was then."));
        dialog.btnRestore->click();
        EXPECT_EQ(dialog.result(), QDialog::Rejected);
        dialog.btnRestore->click();
        return dialog.result() == QDialog::Accepted;
    });

    ChooseRestoreFromBackup();

    const std::unique_ptr<Window1> shown = Successor();
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(shown->Library(), window->Library());
    EXPECT_EQ(shown->SearchResults->RowCount(), backedUp);
    EXPECT_FALSE(ListedNamesOf(*shown).contains(QStringLiteral("Bought today")));
    EXPECT_TRUE(listedBefore.contains(QStringLiteral("Bought today")));
    const QString kept = QDir(Folder()).filePath(QStringLiteral("Tomekeep 2027-01-04 before restore.sqlite"));
    // The copy kept is dated by the clock's today, 2027-01-04, not by the backup's day, and holds
    // the book that the restore took away.
    EXPECT_EQ(WholeNumberInFile(kept, QStringLiteral("SELECT COUNT(*) FROM Books WHERE BookName = 'Bought today'")), 1);
    const QStringList calls = Told(services);
    // The dialog, a question for each of the two clicks, and the closing message: 1 + 2 + 1 calls.
    ASSERT_EQ(calls.size(), 4) << calls.join(u'\n').toStdString();
    EXPECT_EQ(calls.at(0), QStringLiteral("Dialog: Restore From Backup"));
    EXPECT_THAT(calls.at(1).toStdString(), HasSubstr("MessageDialog: Restore From Backup | Do you want to restore"));
    EXPECT_EQ(calls.at(3), QStringLiteral("MessageBox: The library is restored from the backup %1. The library as it "
                                          "was is kept in %2.")
                               .arg(QDir::toNativeSeparators(CopyOf(Day.addDays(-1))), QDir::toNativeSeparators(kept)));
}

TEST_F(BackupsWindowTest, ADamagedBackupIsListedButCannotBeRestored)
{
    AutomaticBackups::BackUp(library.Path(), Folder(), Day.addDays(-1));
    AutomaticBackups::BackUp(library.Path(), Folder(), Day);
    // Sets the newer copy's length to 4,196 bytes, so that its check finds it damaged while
    // yesterday's copy stays whole.
    QFile::resize(CopyOf(Day), 4096 + 100);
    Open();
    services.AnswerOwnDialogWith([&](QDialog& shown) {
        auto& dialog = dynamic_cast<winRestoreFromBackup&>(shown);
        EXPECT_EQ(dialog.lstBackups->topLevelItemCount(), 2);
        // The newest copy comes first, so row 1 is yesterday's. Row 0 is read below without a wait
        // of its own, which counts on the rows being checked from the top.
        EXPECT_TRUE(QTest::qWaitFor([&] { return Row(*dialog.lstBackups, 1).at(3) != u"Checking…"; }));
        EXPECT_EQ(Row(*dialog.lstBackups, 0).at(3), QStringLiteral("Damaged"));
        EXPECT_FALSE(dialog.btnRestore->isEnabled());
        EXPECT_THAT(dialog.lblComparison->text().toStdString(), HasSubstr("damaged and cannot be restored"));
        dialog.lstBackups->setCurrentItem(dialog.lstBackups->topLevelItem(1));
        EXPECT_EQ(Row(*dialog.lstBackups, 1).at(3), QStringLiteral("Sound"));
        EXPECT_TRUE(dialog.btnRestore->isEnabled());
        return false;
    });

    ChooseRestoreFromBackup();

    EXPECT_EQ(Successor(), nullptr);
    EXPECT_THAT(Told(services), ElementsAre(QStringLiteral("Dialog: Restore From Backup")));
}

// Checking every page of each backup and comparing a large library take
// seconds: the dialog shows its list at once, each row and the comparison
// filled in as they come, and no copy can be restored before its check.
TEST_F(BackupsWindowTest, TheRestoreDialogOpensAtOnceAndChecksAndComparesBesideIt)
{
    // Yesterday's copy precedes the added book and today's follows it: today's equals the library,
    // yesterday's differs by one book.
    AutomaticBackups::BackUp(library.Path(), Folder(), Day.addDays(-1));
    library.AddBook({{QStringLiteral("BookName"), QStringLiteral("Bought today")}});
    AutomaticBackups::BackUp(library.Path(), Folder(), Day);
    winRestoreFromBackup dialog(library.Path(), Folder(), true, nullptr);

    // No events have run since the constructor, so results from the checks cannot have arrived;
    // the row still shows an empty count.
    EXPECT_THAT(Row(*dialog.lstBackups, 0).mid(2), ElementsAre(QString(), QStringLiteral("Checking…")));
    EXPECT_EQ(dialog.lblComparison->text(), QStringLiteral("Checking this backup…"));
    EXPECT_FALSE(dialog.btnRestore->isEnabled());

    EXPECT_TRUE(QTest::qWaitFor([&] { return dialog.lblComparison->text().startsWith(u"The library holds"); }));
    EXPECT_TRUE(dialog.btnRestore->isEnabled());
    EXPECT_TRUE(QTest::qWaitFor([&] { return Row(*dialog.lstBackups, 1).at(3) == u"Sound"; }));
    EXPECT_EQ(Row(*dialog.lstBackups, 1).at(2), QString::number(library.BookCount() - 1));

    dialog.lstBackups->setCurrentItem(dialog.lstBackups->topLevelItem(1));
    // Choosing a checked row starts its comparison; the text is read before events run again, so
    // it is still the placeholder.
    EXPECT_EQ(dialog.lblComparison->text(), QStringLiteral("Comparing this backup with the library…"));
    EXPECT_TRUE(QTest::qWaitFor([&] { return dialog.lblComparison->text().startsWith(u"Since this backup: 1 book"); }));
    // Back to the first, compared before: its text is kept.
    dialog.lstBackups->setCurrentItem(dialog.lstBackups->topLevelItem(0));
    EXPECT_THAT(dialog.lblComparison->text().toStdString(), HasSubstr("The library holds the same books"));
}

// The command on each kind of library: a library file's backups are
// listed; a server library is backed up by its server, and the manual
// backup is offered instead.
class RestoreCommandTest : public ContractTest
{
protected:
    RecordingServices services;
    ScopedServices scope{services};
};

TEST_P(RestoreCommandTest, ListsAFilesBackupsAndSendsAServerLibraryToItsServer)
{
    Window1 window(LibraryAddress::Parse(Library->Address()));
    services.RunDeferredCalls();
    // Queued for both kinds of library, but it answers the server's question; a file library does
    // not ask it.
    services.AnswerDialogWith(QStringLiteral("Backup Data"));

    window.RestoreFromBackup_Chosen();

    const QStringList calls = Told(services);
    ASSERT_FALSE(calls.isEmpty());
    if (OnPostgreSQL()) {
        EXPECT_THAT(calls.at(0).toStdString(), HasSubstr("This library is on a server, which backs it up itself."));
        EXPECT_THAT(calls.at(1).toStdString(), HasSubstr("SaveFileDialog: Save Backup Data"));
    } else {
        EXPECT_THAT(calls, ElementsAre(QStringLiteral("Dialog: Restore From Backup")));
    }
}

// The macro supplies the library kinds as parameters; without it the TEST_P above would not run.
INSTANTIATE_CONTRACT_TESTS(RestoreCommandTest);

} // namespace
