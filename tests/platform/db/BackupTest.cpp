/*
 * Checks BackupDatabaseFile, which copies a library to a target path while other connections may
 * be using it. The source is a temporary library of twelve books, and the target lies in a
 * temporary folder of its own. After a backup the tests read the copy through a separate handle
 * and list the folder, so that leftover files show up too. When a backup fails, a
 * DatabaseException is expected, with the folder, and an older backup in it, as they were before.
 */
#include "platform/db/DatabaseException.h"
#include "platform/db/sqlite/SQLiteBackup.h"
#include "platform/db/sqlite/SQLiteDatabase.h"
#include "support/TempLibrary.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <sqlite3.h>

namespace {

class Backup : public ::testing::Test
{
protected:
    // Only builds the path; the file does not exist until a test or the backup writes it.
    QString Target(const QString& name = QStringLiteral("Backup.sqlite")) const
    {
        return QDir(targetFolder.path()).filePath(name);
    }

    // Reads one value from a file with a handle of its own.
    static QVariant ValueIn(const QString& file, const QString& sql)
    {
        // Opened read-only, so that looking at a missing file does not create it. If opening,
        // preparing or stepping fails, the result stays an invalid QVariant, which reads as 0 or
        // as empty text.
        sqlite3* db = nullptr;
        sqlite3_open_v2(file.toUtf8().constData(), &db, SQLITE_OPEN_READONLY, nullptr);
        sqlite3_stmt* statement = nullptr;
        QVariant result;
        if (sqlite3_prepare_v2(db, sql.toUtf8().constData(), -1, &statement, nullptr) == SQLITE_OK
            && sqlite3_step(statement) == SQLITE_ROW)
            result = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(statement, 0)));
        // The column text belongs to the statement, so it is copied into result before this. The
        // statement has to go before the handle, since sqlite3_close refuses to close while one is
        // left.
        sqlite3_finalize(statement);
        sqlite3_close(db);
        return result;
    }

    // Hidden files are listed as well, so that a hidden leftover is noticed.
    QStringList FilesInTargetFolder() const
    {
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
    EXPECT_EQ(FilesInTargetFolder(), QStringList{QStringLiteral("Backup.sqlite")});
}

TEST_F(Backup, HoldsTheCommittedChangesOnlyWhileAnotherConnectionHasAnOpenTransaction)
{
    SQLiteDatabase main(library.Path());
    // Runs outside a transaction and is therefore committed at once, unlike the two statements
    // after BeginTransaction.
    main.ExecuteSQL(QStringLiteral("INSERT INTO Books (BookName) VALUES ('Committed')"));
    main.BeginTransaction();
    main.ExecuteSQL(QStringLiteral("INSERT INTO Books (BookName) VALUES ('Uncommitted')"));
    main.ExecuteSQL(QStringLiteral("UPDATE Books SET Author = 'Nobody' WHERE BookID = 1"));

    BackupDatabaseFile(library.Path(), Target());

    EXPECT_EQ(ValueIn(Target(), QStringLiteral("SELECT COUNT(*) FROM Books WHERE BookName = 'Committed'")).toInt(), 1);
    // A failed read would also give 0, but the check before this one has shown that the copy can
    // be read.
    EXPECT_EQ(ValueIn(Target(), QStringLiteral("SELECT COUNT(*) FROM Books WHERE BookName = 'Uncommitted'")).toInt(),
              0);
    // The uncommitted update must not show either: the copy has the author from before it.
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
    // The unfinished row set keeps a read lock on the library. The backup only reads there, so
    // both can go on together.
    RowSetPtr rows = main.SelectSQL(QStringLiteral("SELECT * FROM Books"));
    BackupDatabaseFile(library.Path(), Target());
    EXPECT_EQ(ValueIn(Target(), QStringLiteral("SELECT COUNT(*) FROM Books")).toInt(), 12);
    rows->MoveToNextRow();
    EXPECT_FALSE(rows->AfterLastRow());
}

TEST_F(Backup, ReplacesAnExistingTarget)
{
    // The old target is plain text, so finding twelve books afterwards shows that nothing of it
    // was kept.
    QFile old(Target());
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    old.write("an older backup, not even a database");
    // Closing writes the text out and releases the file; Windows does not let an open file be
    // replaced freely.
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
        FAIL() << "no exception";
    } catch (const DatabaseException& error) {
        EXPECT_TRUE(error.Message().contains(QStringLiteral("does not exist"))) << error.what();
        // The message names the missing folder, not the file, and writes it with the platform's
        // separators.
        EXPECT_TRUE(error.Message().contains(
            QDir::toNativeSeparators(QDir(targetFolder.path()).filePath(QStringLiteral("missing")))))
            << error.what();
    }
    EXPECT_TRUE(FilesInTargetFolder().isEmpty());
    // The backup does not create the folder on its own.
    EXPECT_FALSE(QDir(targetFolder.path()).exists(QStringLiteral("missing")));
}

TEST_F(Backup, AMissingSourceThrowsAndLeavesNothing)
{
    // The missing source lies in the target folder on purpose: if opening it created an empty
    // database, the listing below would show it.
    const QString missing = QDir(targetFolder.path()).filePath(QStringLiteral("NoLibrary.sqlite"));
    try {
        BackupDatabaseFile(missing, Target());
        FAIL() << "no exception";
    } catch (const DatabaseException& error) {
        EXPECT_TRUE(error.Message().contains(QStringLiteral("NoLibrary.sqlite"))) << error.what();
        EXPECT_EQ(error.ErrorNumber(), SQLITE_CANTOPEN);
    }
    EXPECT_TRUE(FilesInTargetFolder().isEmpty());
}

TEST_F(Backup, ASourceThatIsNoDatabaseThrowsAndKeepsTheOldTarget)
{
    const QString notADatabase = QDir(targetFolder.path()).filePath(QStringLiteral("Text.sqlite"));
    QFile text(notADatabase);
    ASSERT_TRUE(text.open(QIODevice::WriteOnly));
    // SQLite notices the wrong header only on the first read, not on opening. The source thus has
    // to prove readable before the old target is touched.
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
        EXPECT_EQ(error.ErrorNumber(), SQLITE_NOTADB) << error.what();
    }
    QFile kept(Target());
    ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
    EXPECT_EQ(kept.readAll(), QByteArray("old"));
    // Text.sqlite is the source itself; anything beyond these two names would be a leftover.
    QStringList expected{QStringLiteral("Backup.sqlite"), QStringLiteral("Text.sqlite")};
    QStringList actual = FilesInTargetFolder();
    actual.sort();
    EXPECT_EQ(actual, expected);
}

TEST_F(Backup, TheLibraryItselfIsNoTarget)
{
    // Writing onto the source would destroy what is being read, so the call has to throw and leave
    // all twelve books.
    EXPECT_THROW(BackupDatabaseFile(library.Path(), library.Path()), DatabaseException);
    EXPECT_EQ(library.BookCount(), 12);
}

TEST_F(Backup, AFolderAsTargetThrows)
{
    EXPECT_THROW(BackupDatabaseFile(library.Path(), targetFolder.path()), DatabaseException);
    // The folder is still there and still empty, with no partly written copy inside.
    EXPECT_TRUE(FilesInTargetFolder().isEmpty());
}
