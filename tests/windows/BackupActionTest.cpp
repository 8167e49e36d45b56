/*
 * Runs BackupData, which asks for a target in the save dialog and writes a copy of the library
 * there. A test prepares the dialog's answer, calls it, then reads the last message, the target
 * and the folder around it. The fixture makes a documents folder with a library inside;
 * BackupFailureTest adds the check that a failed backup leaves the older file alone. The failures
 * are brought about for real, by a missing folder, a size limit, a small disk or a killed child
 * process, and the order of writing is read from recorded system calls.
 */
#include "windows/BackupAction.h"
#include "library/LibraryLocation.h"
#include "platform/db/sqlite/SQLiteDatabase.h"
#include "support/LibraryFileReader.h"
#include "support/OutputFaults.h"
#include "support/RecordingServices.h"
#include "support/SyncRecorder.h"
#include "support/TempLibrary.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <algorithm>
#include <chrono>
#include <gmock/gmock.h>
#include <sys/stat.h>

using testing::ElementsAre;
using testing::HasSubstr;
using testing::Not;

namespace {

QByteArray Fingerprint(const QString& file)
{
    QFile content(file);
    content.open(QIODevice::ReadOnly);
    return QCryptographicHash::hash(content.readAll(), QCryptographicHash::Sha256);
}

// The name goes into the SQL text as it is, so it must not contain a single quote.
qint64 BooksNamed(const QString& file, const QString& name)
{
    return WholeNumberInFile(file, QStringLiteral("SELECT COUNT(*) FROM Books WHERE BookName = '%1'").arg(name));
}

class BackupActionTest : public testing::Test
{
protected:
    // DataFolder and DataFile lie within the documents folder, so that is set before either is
    // used. QFile::copy creates no folders, hence mkpath comes first.
    BackupActionTest()
    {
        SetDocumentsFolder(documents.path());
        QDir().mkpath(DataFolder());
        QFile::copy(library.Path(), DataFile());
    }
    ~BackupActionTest() override { SetDocumentsFolder(QString()); }

    QString InDocuments(const QString& name) const { return documents.path() + u'/' + name; }
    QStringList DocumentsContent() const
    {
        // Hidden entries are listed too, so a temporary file left under a dotted name would show.
        return QDir(documents.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
    }
    QString LastCall() const { return services.Calls().isEmpty() ? QString() : services.Calls().last(); }

    QTemporaryDir documents;
    TempLibrary library;
    RecordingServices services;
    ScopedServices scope{services};
};

TEST_F(BackupActionTest, CancelWritesNothingAndSaysNothing)
{
    // The save dialog has no prepared answer, which counts as Cancel.
    BackupData(LibraryAddress::Parse(DataFile()));

    EXPECT_THAT(services.Calls(),
                ElementsAre(QStringLiteral("SaveFileDialog: Save Backup Data | Tomekeep.sqlite | SQLite (*.sqlite)")));
    const SaveFileRequest& request = services.SaveFileRequests().at(0);
    EXPECT_EQ(request.InitialFolder, documents.path());
    EXPECT_EQ(request.ActionCaption, QStringLiteral("Save"));
    EXPECT_EQ(request.CancelCaption, QStringLiteral("Cancel"));
    // Tomekeep is the folder the fixture made for the library; nothing may have joined it.
    EXPECT_THAT(DocumentsContent(), ElementsAre(QStringLiteral("Tomekeep")));
}

TEST_F(BackupActionTest, SavingOverAnOlderFileReplacesItWithAFreshCopy)
{
    const QString target = InDocuments(QStringLiteral("Backup.sqlite"));
    QFile older(target);
    ASSERT_TRUE(older.open(QIODevice::WriteOnly));
    // This text is no database, so the count read from the target later can only come from a file
    // that was replaced.
    older.write("an older backup");
    older.close();
    services.AnswerSaveDialogWith(target);

    BackupData(LibraryAddress::Parse(DataFile()));

    EXPECT_EQ(LastCall(), QStringLiteral("MessageBox: Data is backed up."));
    const QString count = QStringLiteral("SELECT COUNT(*) FROM Books");
    EXPECT_EQ(WholeNumberInFile(target, count), WholeNumberInFile(DataFile(), count));
    // Two equal counts would prove little if both were 0.
    EXPECT_GT(WholeNumberInFile(target, count), 0);
    EXPECT_THAT(DocumentsContent(), ElementsAre(QStringLiteral("Backup.sqlite"), QStringLiteral("Tomekeep")));
}

TEST_F(BackupActionTest, TheLibraryItselfAsTargetIsRefusedAndLeftUntouched)
{
    const QString link = InDocuments(QStringLiteral("link.sqlite"));
    ASSERT_TRUE(QFile::link(DataFile(), link));
    // One file under three names: its plain path, a path that leaves the folder and returns, and a
    // symbolic link. Comparing the paths as text would catch only the first.
    const QStringList sameFile{DataFile(), DataFolder() + QStringLiteral("/../Tomekeep/Tomekeep.sqlite"), link};
    const QByteArray before = Fingerprint(DataFile());

    for (const QString& target : sameFile) {
        SCOPED_TRACE(target.toStdString());
        services.Clear();
        services.AnswerSaveDialogWith(target);

        BackupData(LibraryAddress::Parse(DataFile()));

        EXPECT_THAT(LastCall().toStdString(), HasSubstr("cannot be saved over the library itself"));
        EXPECT_EQ(Fingerprint(DataFile()), before);
        // A link replaced by a file of its own would leave the library's bytes as they were, so
        // the fingerprint alone would not tell.
        EXPECT_TRUE(QFileInfo(link).isSymLink());
    }
}

TEST_F(BackupActionTest, BackupDuringAnEditHoldsCommittedChangesOnly)
{
    // A second connection with a change under way: the row inserted before BeginTransaction is
    // committed at once, the one after it stays open.
    SQLiteDatabase editing(DataFile());
    const QString insert = QStringLiteral("INSERT INTO Books (BookName) VALUES (?)");
    editing.ExecuteSQL(insert, {QStringLiteral("Committed before the backup")});
    editing.BeginTransaction();
    editing.ExecuteSQL(insert, {QStringLiteral("Still being edited")});
    const QString target = InDocuments(QStringLiteral("During edit.sqlite"));
    services.AnswerSaveDialogWith(target);

    BackupData(LibraryAddress::Parse(DataFile()));
    // Rolled back only after the backup; any earlier and there would be no uncommitted row for the
    // copy to leave out.
    editing.RollbackTransaction();

    EXPECT_EQ(LastCall(), QStringLiteral("MessageBox: Data is backed up."));
    EXPECT_EQ(BooksNamed(target, QStringLiteral("Committed before the backup")), 1);
    EXPECT_EQ(BooksNamed(target, QStringLiteral("Still being edited")), 0);
}

TEST_F(BackupActionTest, FailureSaysWhereAndNeverClaimsSuccess)
{
    const QString missingFolder = InDocuments(QStringLiteral("missing"));
    services.AnswerSaveDialogWith(missingFolder + QStringLiteral("/Backup.sqlite"));

    BackupData(LibraryAddress::Parse(DataFile()));

    const std::string message = LastCall().toStdString();
    EXPECT_THAT(message, HasSubstr("MessageBox: "));
    EXPECT_THAT(message, HasSubstr(QDir::toNativeSeparators(missingFolder).toStdString()));
    EXPECT_THAT(message, Not(HasSubstr("Data is backed up.")));
    // The missing folder must not have been created on the way either.
    EXPECT_THAT(DocumentsContent(), ElementsAre(QStringLiteral("Tomekeep")));
}

} // namespace

namespace {

// The cases of a failed backup: the message says what and where, never
// success, and the older backup stays as it was with nothing beside it.
class BackupFailureTest : public BackupActionTest
{
protected:
    void WriteOlderBackup(const QString& target)
    {
        // The file is closed, and its text written out, when older goes out of scope.
        QFile older(target);
        ASSERT_TRUE(older.open(QIODevice::WriteOnly));
        older.write("an older backup");
    }

    // Expects the target to be alone in its folder, so use it only with a folder that held nothing
    // else.
    void ExpectOlderBackupKept(const QString& target)
    {
        const std::string message = LastCall().toStdString();
        EXPECT_THAT(message, HasSubstr("MessageBox: The backup of "));
        EXPECT_THAT(message, HasSubstr(QDir::toNativeSeparators(target).toStdString()));
        EXPECT_THAT(message, Not(HasSubstr("Data is backed up.")));
        EXPECT_EQ(FileBytes(target), QByteArray("an older backup"));
        EXPECT_THAT(FolderEntries(QFileInfo(target).path()), ElementsAre(QFileInfo(target).fileName()));
    }
};

TEST_F(BackupFailureTest, AFullDiskIsReportedAndKeepsTheOlderBackup)
{
    QTemporaryDir backups;
    const QString target = backups.filePath(QStringLiteral("Backup.sqlite"));
    WriteOlderBackup(target);
    services.AnswerSaveDialogWith(target);
    {
        // The limit lasts for this block only: the older backup is written before it, and the
        // checks run after it.
        const FileSizeLimit full(4096);
        BackupData(LibraryAddress::Parse(DataFile()));
    }
    ExpectOlderBackupKept(target);
}

TEST_F(BackupFailureTest, ARealFullDiskIsReportedAndKeepsTheOlderBackup)
{
    const SmallFileSystem disk(8 * 1024);
    if (!disk.Mounted())
        GTEST_SKIP() << "mounting a small file system needs root";
    const QString target = disk.FilePath(QStringLiteral("Backup.sqlite"));
    WriteOlderBackup(target);
    services.AnswerSaveDialogWith(target);

    BackupData(LibraryAddress::Parse(DataFile()));

    ExpectOlderBackupKept(target);
}

// A child process backs up while the test holds the library locked, so it
// is surely halfway when killed; what it leaves, and the journal a copy
// killed later would leave, go with the next output to the folder.
TEST_F(BackupFailureTest, AKilledBackupLeavesNothingTheNextBackupKeeps)
{
    QTemporaryDir backups;
    const QString target = backups.filePath(QStringLiteral("Backup.sqlite"));
    SQLiteDatabase holder(DataFile());
    holder.ExecuteSQL(QStringLiteral("BEGIN EXCLUSIVE"));
    OutputChild child(QStringLiteral("backup"), DataFile(), target);
    const QString temporary = child.WaitForTemporary(backups.path());
    ASSERT_FALSE(temporary.isEmpty());
    child.Kill();
    // Releases the library, which the backup below has to read.
    holder.RollbackTransaction();
    QFile journal(temporary + QStringLiteral("-journal"));
    ASSERT_TRUE(journal.open(QIODevice::WriteOnly));
    journal.close();
    // Both leftovers are made a minute older, so the test covers the clearing of old files, not of
    // ones just written.
    for (const QString& left : {temporary, journal.fileName()})
        AgeFile(left, std::chrono::minutes(1));
    services.AnswerSaveDialogWith(target);

    BackupData(LibraryAddress::Parse(DataFile()));

    EXPECT_EQ(LastCall(), QStringLiteral("MessageBox: Data is backed up."));
    EXPECT_THAT(FolderEntries(backups.path()), ElementsAre(QStringLiteral("Backup.sqlite")));
}

// Stored before it takes the name, and the name stored after: a power cut
// leaves the older backup or the whole new one.
TEST_F(BackupActionTest, TheBackupIsStoredOnTheDiskBeforeAndAfterItsRename)
{
    const QString target = InDocuments(QStringLiteral("Backup.sqlite"));
    services.AnswerSaveDialogWith(target);
    // Created after the fixture has written its files, so the copying done there is not among the
    // calls.
    const SyncRecorder recorder;

    BackupData(LibraryAddress::Parse(DataFile()));

    const QStringList calls = recorder.Calls();
    // The settings, which remember the dialog's folder, are renamed into place too.
    const auto rename = std::find_if(calls.begin(), calls.end(), [&](const QString& call) {
        return call.startsWith("rename ") && call.endsWith(' ' + target);
    });
    ASSERT_NE(rename, calls.end()) << calls.join(u'\n').toStdString();
    // A recorded rename reads as the word, the old path and the new path with spaces between, so
    // section 1 is the temporary file. The next line compares the whole call, as a space within a
    // path would cut this short.
    const QString temporary = rename->section(u' ', 1, 1);
    EXPECT_EQ(*rename, QStringLiteral("rename %1 %2").arg(temporary, target));
    // The search stops at the rename, so an fsync of the temporary file that came later would not
    // count.
    EXPECT_TRUE(std::find(calls.begin(), rename, QStringLiteral("fsync ") + temporary) != rename);
    // The new name is kept by the folder, not by the file, so the folder is synced last. Its path
    // is compared with symbolic links resolved.
    EXPECT_EQ(calls.last(), QStringLiteral("fsync ") + QFileInfo(documents.path()).canonicalFilePath());
}

TEST_F(BackupFailureTest, ABackupIsTheOwnersAloneWhateverTheUmask)
{
    // With 022 a file created with default rights becomes 0644, readable by everyone, so only
    // rights set by the program itself can pass the check.
    const mode_t previous = ::umask(022);
    const QString target = InDocuments(QStringLiteral("Backup.sqlite"));
    // The older backup is created under that umask, so it also shows that the new file does not
    // take over the rights of the one it replaces.
    WriteOlderBackup(target);
    services.AnswerSaveDialogWith(target);

    BackupData(LibraryAddress::Parse(DataFile()));
    ::umask(previous);

    EXPECT_EQ(LastCall(), QStringLiteral("MessageBox: Data is backed up."));
    // The mask covers Qt's bits for group (0x0070) and others (0x0007); the owner's bits lie above
    // them and are not checked.
    EXPECT_EQ(QFileInfo(target).permissions() & 0x0077, QFileDevice::Permissions());
}

} // namespace
