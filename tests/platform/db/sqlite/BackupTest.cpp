/*
 * Runs BackupDatabaseFile from a temporary library into a separate folder and checks the copy as
 * well as whatever else is left in that folder. The copy is read through a raw SQLite handle, so
 * the results do not depend on SQLiteDatabase. A refused backup must throw DatabaseException, and
 * looking at the folder or the old target afterwards shows whether anything was left behind or
 * lost. The fixture is built anew for each test, so no test sees the files of another.
 */
#include "platform/db/DatabaseException.h"
#include "platform/db/sqlite/SQLiteBackup.h"
#include "platform/db/sqlite/SQLiteDatabase.h"
#include "support/TempLibrary.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// Source and destination are kept in different folders, so a listing of the destination shows just
// what the backup or the test itself put there.
class Backup : public ::testing::Test
{
protected:
    // Builds the path without creating anything; a test that needs an older target has to write
    // one first.
    QString Target(const QString& name = QStringLiteral("Backup.sqlite")) const
    {
        return QDir(targetFolder.path()).filePath(name);
    }

    // Reads one value from a file with a handle of its own.
    static QVariant ValueIn(const QString& file, const QString& sql)
    {
        // Read-only also means that SQLite does not create the file, so a backup that was never
        // written is not brought about by looking for it. On such a handle the prepare fails and
        // the result stays an invalid QVariant, which toInt() turns into 0 and toString() into an
        // empty text.
        sqlite3* db = nullptr;
        sqlite3_open_v2(file.toUtf8().constData(), &db, SQLITE_OPEN_READONLY, nullptr);
        sqlite3_stmt* statement = nullptr;
        QVariant result;
        // The text belongs to the statement, so it has to be copied into the QString before the
        // statement is finalized.
        if (sqlite3_prepare_v2(db, sql.toUtf8().constData(), -1, &statement, nullptr) == SQLITE_OK
            && sqlite3_step(statement) == SQLITE_ROW)
            result = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(statement, 0)));
        // The order matters: sqlite3_close refuses to close a handle that still has a statement.
        // Both calls accept null, so the failed paths can run through here as well.
        sqlite3_finalize(statement);
        sqlite3_close(db);
        return result;
    }

    QStringList FilesInTargetFolder() const
    {
        // Hidden files are listed too, so that a leftover whose name starts with a dot is noticed.
        return QDir(targetFolder.path()).entryList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot);
    }

    TempLibrary library;
    QTemporaryDir targetFolder;
};

} // namespace

TEST_F(Backup, CopiesTheLibrary)
{
    BackupDatabaseFile(library.Path(), Target());
    EXPECT_EQ(ValueIn(Target(), QStringLiteral("SELECT COUNT(*) FROM Books")).toInt(), 12);
    EXPECT_EQ(ValueIn(Target(), QStringLiteral("PRAGMA integrity_check")).toString(), QStringLiteral("ok"));
    // A list of exactly one name also rules out a journal or a temporary file beside the finished
    // copy.
    EXPECT_EQ(FilesInTargetFolder(), QStringList{QStringLiteral("Backup.sqlite")});
}

TEST_F(Backup, HoldsTheCommittedChangesOnlyWhileAnotherConnectionHasAnOpenTransaction)
{
    SQLiteDatabase main(library.Path());
    // Outside a transaction SQLite commits each statement by itself, so this row is in the file
    // before the backup starts.
    main.ExecuteSQL(QStringLiteral("INSERT INTO Books (BookName) VALUES ('Committed')"));
    main.BeginTransaction();
    main.ExecuteSQL(QStringLiteral("INSERT INTO Books (BookName) VALUES ('Uncommitted')"));
    main.ExecuteSQL(QStringLiteral("UPDATE Books SET Author = 'Nobody' WHERE BookID = 1"));

    // The backup is given only a path, not the connection, so it can see no more than the
    // committed state of the file.
    BackupDatabaseFile(library.Path(), Target());

    EXPECT_EQ(ValueIn(Target(), QStringLiteral("SELECT COUNT(*) FROM Books WHERE BookName = 'Committed'")).toInt(), 1);
    // The 1 found above shows that the copy can be read, so this 0 is a real count and not the 0
    // that ValueIn's result gives for a failed query.
    EXPECT_EQ(ValueIn(Target(), QStringLiteral("SELECT COUNT(*) FROM Books WHERE BookName = 'Uncommitted'")).toInt(),
              0);
    // The changed row is checked by its content, because an update that slipped into the copy
    // would leave the row counts as they are.
    EXPECT_EQ(ValueIn(Target(), QStringLiteral("SELECT Author FROM Books WHERE BookID = 1")).toString(),
              QStringLiteral("Jane Austen"));
    // The main connection's transaction goes on undisturbed.
    main.CommitTransaction();
    EXPECT_EQ(library.QueryValue(QStringLiteral("SELECT COUNT(*) FROM Books WHERE BookName = 'Uncommitted'")).toInt(),
              1);
}

TEST_F(Backup, WhileARowSetIsOpenOnTheLibrary)
{
    SQLiteDatabase main(library.Path());
    // The row set stands on the first of twelve rows, so its statement is unfinished and holds a
    // read lock. SQLite lets other readers in beside it, which is all the backup needs on the
    // library.
    RowSetPtr rows = main.SelectSQL(QStringLiteral("SELECT * FROM Books"));
    BackupDatabaseFile(library.Path(), Target());
    EXPECT_EQ(ValueIn(Target(), QStringLiteral("SELECT COUNT(*) FROM Books")).toInt(), 12);
    // The second row must still be there to step to, so the backup may not have ended the reader's
    // statement.
    rows->MoveToNextRow();
    EXPECT_FALSE(rows->AfterLastRow());
}

TEST_F(Backup, ReplacesAnExistingTarget)
{
    QFile old(Target());
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    // With bytes that are no database, the test passes only if the old file is replaced as a whole
    // rather than opened and written into.
    old.write("an older backup, not even a database");
    old.close();
    BackupDatabaseFile(library.Path(), Target());
    EXPECT_EQ(ValueIn(Target(), QStringLiteral("SELECT COUNT(*) FROM Books")).toInt(), 12);
    EXPECT_EQ(FilesInTargetFolder(), QStringList{QStringLiteral("Backup.sqlite")});
}

TEST_F(Backup, AMissingTargetFolderThrowsAndLeavesNothing)
{
    const QString target = QDir(targetFolder.path()).filePath(QStringLiteral("missing/Backup.sqlite"));
    try {
        BackupDatabaseFile(library.Path(), target);
        // FAIL() records the failure and returns from the test; it throws nothing that the handler
        // below would take for the expected error.
        FAIL() << "no exception";
    } catch (const DatabaseException& error) {
        EXPECT_TRUE(error.Message().contains(QStringLiteral("does not exist"))) << error.what();
        EXPECT_TRUE(error.Message().contains(
            QDir::toNativeSeparators(QDir(targetFolder.path()).filePath(QStringLiteral("missing")))))
            << error.what();
    }
    EXPECT_TRUE(FilesInTargetFolder().isEmpty());
    // The backup must not create the missing folder on its way to the target.
    EXPECT_FALSE(QDir(targetFolder.path()).exists(QStringLiteral("missing")));
}

TEST_F(Backup, AMissingSourceThrowsAndLeavesNothing)
{
    // The missing source lies in the target folder on purpose: the one listing at the end then
    // catches both an empty database created in its place and a half-written copy.
    const QString missing = QDir(targetFolder.path()).filePath(QStringLiteral("NoLibrary.sqlite"));
    try {
        BackupDatabaseFile(missing, Target());
        FAIL() << "no exception";
    } catch (const DatabaseException& error) {
        EXPECT_TRUE(error.Message().contains(QStringLiteral("NoLibrary.sqlite"))) << error.what();
        EXPECT_TRUE(error.NoConnection());
    }
    EXPECT_TRUE(FilesInTargetFolder().isEmpty());
}

TEST_F(Backup, ASourceThatIsNoDatabaseThrowsAndKeepsTheOldTarget)
{
    const QString notADatabase = QDir(targetFolder.path()).filePath(QStringLiteral("Text.sqlite"));
    QFile text(notADatabase);
    ASSERT_TRUE(text.open(QIODevice::WriteOnly));
    // SQLite does not read a file's header when opening it, so the error comes with the first
    // read, after the source has seemingly been opened well.
    text.write(QByteArray(4096, 'x'));
    text.close();
    QFile old(Target());
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    old.write("old");
    old.close();

    try {
        BackupDatabaseFile(notADatabase, Target());
        FAIL() << "no exception";
    } catch (const DatabaseException& error) {
        EXPECT_EQ(error.DatabaseCode(), QString::number(SQLITE_NOTADB)) << error.what();
        // The library is what is wrong, not the copy being written.
        EXPECT_TRUE(error.Message().contains(QStringLiteral("the library %1 cannot be read: file is not a database")
                                                 .arg(QDir::toNativeSeparators(notADatabase))))
            << error.what();
        EXPECT_FALSE(error.Message().contains(QStringLiteral("tomekeep-tmp"))) << error.what();
    }
    // The old backup must keep its bytes, so it may be replaced only once the source has been read
    // successfully.
    QFile kept(Target());
    ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
    EXPECT_EQ(kept.readAll(), QByteArray("old"));
    // Written in sorted order to match the sorted listing. Two names and no third mean that no
    // temporary copy is left.
    QStringList expected{QStringLiteral("Backup.sqlite"), QStringLiteral("Text.sqlite")};
    QStringList actual = FilesInTargetFolder();
    actual.sort();
    EXPECT_EQ(actual, expected);
}

TEST_F(Backup, TheLibraryItselfIsNoTarget)
{
    // Writing a copy over its own source would destroy the library, so the call has to throw, and
    // the twelve books must still be there afterwards.
    EXPECT_THROW(BackupDatabaseFile(library.Path(), library.Path()), DatabaseException);
    EXPECT_EQ(library.BookCount(), 12);
}

TEST_F(Backup, AFolderAsTargetThrows)
{
    EXPECT_THROW(BackupDatabaseFile(library.Path(), targetFolder.path()), DatabaseException);
    EXPECT_TRUE(FilesInTargetFolder().isEmpty());
}

// SQLite takes an empty file, or one whose Books are gone, for a library
// without books; backing that up would hide that the library is not there.
TEST_F(Backup, AFileWithoutBooksIsNoLibraryToBackUp)
{
    const QString empty = QDir(targetFolder.path()).filePath(QStringLiteral("Empty.sqlite"));
    // Opening for writing creates a file of zero bytes; the temporary QFile closes it again at the
    // end of the statement.
    QFile(empty).open(QIODevice::WriteOnly);
    TempLibrary withoutBooks;
    withoutBooks.Execute(QStringLiteral("DROP TABLE Books"));
    for (const QString& source : {empty, withoutBooks.Path()}) {
        try {
            BackupDatabaseFile(source, Target());
            // Unlike FAIL(), this does not leave the test, so the second source is still tried
            // when the first one is wrongly accepted.
            ADD_FAILURE() << "no exception for " << source.toStdString();
        } catch (const DatabaseException& error) {
            EXPECT_TRUE(error.Message().contains(QStringLiteral("%1 is not a Tomekeep library: it has no table Books.")
                                                     .arg(QDir::toNativeSeparators(source))))
                << error.what();
        }
        EXPECT_FALSE(QFile::exists(Target()));
    }
    // A size of 0 shows that nothing was written into the source, not even a database header.
    EXPECT_EQ(QFileInfo(empty).size(), 0);
}

// A program stopped mid-change leaves its -journal beside the library; only a
// connection that may write can put the library right. The backup says so,
// rather than blaming the copy it was writing.
TEST_F(Backup, ALibraryLeftMidChangeIsNamedAsTheCause)
{
    // The change has to be cut off by the end of a process. A connection closed in an orderly way
    // would roll the change back and remove the journal.
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // A cache of one page makes SQLite write changed pages into the file
        // before the commit, with the journal that undoes them beside it.
        sqlite3* db = nullptr;
        sqlite3_open(library.Path().toUtf8().constData(), &db);
        // Each review becomes 6000 characters, so the twelve books need about 72000 bytes, far
        // more than a single cached page can hold.
        sqlite3_exec(db, "PRAGMA cache_size = 1; BEGIN; UPDATE Books SET Review = hex(randomblob(3000));", nullptr,
                     nullptr, nullptr);
        // _exit runs no destructors. The transaction is therefore not rolled back, and the child's
        // copies of library and targetFolder do not delete the folders the parent goes on using.
        _exit(0);
    }
    int status = 0;
    // The child's locks last until it is gone; before that, SQLite would see a writer at work and
    // not an abandoned journal.
    ASSERT_EQ(waitpid(child, &status, 0), child);
    // Without the journal the backup would simply succeed and the rest would test nothing, so the
    // test stops here.
    ASSERT_TRUE(QFile::exists(library.Path() + QStringLiteral("-journal")));

    try {
        BackupDatabaseFile(library.Path(), Target());
        FAIL() << "no exception";
    } catch (const DatabaseException& error) {
        EXPECT_TRUE(error.Message().contains(QStringLiteral("never finished"))) << error.what();
        EXPECT_FALSE(error.Message().contains(QStringLiteral("tomekeep-tmp"))) << error.what();
    }
    EXPECT_FALSE(QFile::exists(Target()));

    // Opened for writing, the library is put back as it was before the change.
    SQLiteDatabase(library.Path()).SelectSQL(QStringLiteral("SELECT COUNT(*) FROM Books"));
    // The same call as before now succeeds, because the read above rolled the change back and its
    // temporary connection is closed again.
    BackupDatabaseFile(library.Path(), Target());
    // The unfinished update would have given every book a review and left no NULL, so the number
    // of NULLs tells whether the copy holds the old state.
    EXPECT_EQ(ValueIn(Target(), QStringLiteral("SELECT COUNT(*) FROM Books WHERE Review IS NULL")),
              ValueIn(library.Path(), QStringLiteral("SELECT COUNT(*) FROM Books WHERE Review IS NULL")));
    EXPECT_EQ(ValueIn(Target(), QStringLiteral("SELECT COUNT(*) FROM Books")).toInt(), 12);
}
