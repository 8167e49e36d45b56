#include "platform/db/sqlite/SQLiteBackup.h"

#include "platform/db/DatabaseException.h"
#include "platform/db/sqlite/SQLiteFailure.h"
#include "platform/db/sqlite/SQLiteHandle.h"
#include "platform/files/FileIdentity.h"
#include "platform/files/OutputError.h"
#include "platform/files/ReplacingFile.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFileInfo>
#include <memory>
#include <sqlite3.h>

namespace {

constexpr int LockWaitMilliseconds = 30000;

struct BackupFinisher
{
    void operator()(sqlite3_backup* backup) const noexcept { sqlite3_backup_finish(backup); }
};
using Backup = std::unique_ptr<sqlite3_backup, BackupFinisher>;

QString Native(const QString& path)
{
    return QDir::toNativeSeparators(path);
}

class BackupFailure
{
public:
    // copy names the work in the message ("The backup", "The restore").
    BackupFailure(QString copy, QString source, QString target)
        : copy_(std::move(copy)), source_(std::move(source)), target_(std::move(target))
    {
    }

    [[noreturn]] void Throw(const QString& what, sqlite3* handle, int resultCode) const
    {
        const QString detail =
            handle ? SQLiteSupport::ConnectionMessage(handle) : QString::fromUtf8(sqlite3_errstr(resultCode));
        Throw(QStringLiteral("%1: %2").arg(what, detail), resultCode);
    }

    // A failure in SQLite's terms.
    [[noreturn]] void Throw(const QString& what, int resultCode) const
    {
        throw SQLiteSupport::Failure(Told(what), resultCode);
    }

    [[noreturn]] void Throw(const QString& what, const DatabaseException& cause) const
    {
        throw DatabaseException(Told(what), cause);
    }

    // A failure found before SQLite was asked, or outside it.
    [[noreturn]] void Throw(const QString& what) const { throw DatabaseException(Told(what)); }

private:
    QString Told(const QString& what) const
    {
        return QStringLiteral("%1 of %2 to %3 failed: %4").arg(copy_, Native(source_), Native(target_), what);
    }

    QString copy_;
    QString source_;
    QString target_;
};

// What is written is closed and checked before the copy counts (see
// CopyInto); the connection that only read, and those of a backup already
// failing, are dropped where a failed close changes nothing.
SQLiteSupport::ConnectionPtr OpenConnection(const QString& path, int flags, const BackupFailure& failure,
                                            const QString& what)
{
    try {
        return SQLiteSupport::OpenConnection(path, flags);
    } catch (const DatabaseException& error) {
        failure.Throw(QStringLiteral("%1 cannot be opened: %2").arg(what, error.Message()), error);
    }
}

void CopyPages(sqlite3* source, sqlite3* destination, const BackupFailure& failure)
{
    Backup backup(sqlite3_backup_init(destination, "main", source, "main"));
    if (!backup)
        failure.Throw(QStringLiteral("the copy into the temporary file cannot start"), destination,
                      sqlite3_errcode(destination));
    // All pages in one step, so the copy is one consistent snapshot of the
    // committed state. A writer that is just committing holds the file for a
    // moment: wait and try again.
    const QDeadlineTimer deadline(LockWaitMilliseconds);
    int rc = SQLITE_OK;
    while (true) {
        rc = sqlite3_backup_step(backup.get(), -1);
        if (rc == SQLITE_DONE)
            break;
        if ((rc == SQLITE_BUSY || rc == SQLITE_LOCKED) && !deadline.hasExpired()) {
            sqlite3_sleep(50);
            continue;
        }
        const QString what = rc == SQLITE_BUSY || rc == SQLITE_LOCKED
                                 ? QStringLiteral("the library stayed locked by another connection")
                                 : QStringLiteral("copying the pages into the temporary file failed");
        sqlite3* reporter = rc == SQLITE_BUSY || rc == SQLITE_LOCKED ? source : destination;
        backup.reset();
        failure.Throw(what, reporter, rc);
    }
    rc = sqlite3_backup_finish(backup.release());
    if (rc != SQLITE_OK)
        failure.Throw(QStringLiteral("copying the pages into the temporary file failed"), destination, rc);
}

// SQLite takes an empty file for an empty database, and finds a damaged or
// unfinished one only when it reads its pages, where the copy would take the
// blame. Reading the schema first names the library as what is wrong, and
// refuses a file that holds no books to back up.
void CheckIsLibrary(sqlite3* source, const QString& sourceFile, const BackupFailure& failure)
{
    int rc = SQLITE_OK;
    try {
        const SQLiteStatementPtr tables = SQLiteSupport::Prepare(
            source, "SELECT COUNT(*) FROM sqlite_master WHERE type = 'table' AND name = 'Books' COLLATE NOCASE");
        rc = sqlite3_step(tables.get());
        if (rc == SQLITE_ROW && sqlite3_column_int(tables.get(), 0) > 0)
            return;
    } catch (const DatabaseException&) {
        rc = sqlite3_extended_errcode(source);
    }
    if (rc == SQLITE_ROW)
        failure.Throw(QStringLiteral("%1 is not a Tomekeep library: it has no table Books.").arg(Native(sourceFile)));
    if (sqlite3_extended_errcode(source) == SQLITE_READONLY_ROLLBACK)
        failure.Throw(QStringLiteral("the library %1 holds a change that a stopped program never finished (its "
                                     "-journal file); open the library in Tomekeep once to set it right, then back "
                                     "it up")
                          .arg(Native(sourceFile)),
                      rc);
    failure.Throw(QStringLiteral("the library %1 cannot be read").arg(Native(sourceFile)), source, rc);
}

// SQLite writes the copy into the empty file, and reports its own failures.
void CopyInto(const QString& sourceFile, const QString& temporary, const BackupFailure& failure)
{
    SQLiteSupport::ConnectionPtr from =
        OpenConnection(sourceFile, SQLITE_OPEN_READONLY, failure, QStringLiteral("the library"));
    CheckIsLibrary(from.get(), sourceFile, failure);
    SQLiteSupport::ConnectionPtr to =
        OpenConnection(temporary, SQLITE_OPEN_READWRITE, failure, QStringLiteral("the temporary file"));
    CopyPages(from.get(), to.get(), failure);
    sqlite3* written = to.release();
    const int rc = sqlite3_close(written);
    if (rc != SQLITE_OK) {
        sqlite3_close_v2(written);
        failure.Throw(QStringLiteral("the temporary file cannot be closed"), rc);
    }
}

// The checks and the copy shared by a backup and a restore.
void CopyDatabaseFile(const QString& sourceFile, const QString& targetFile, ReplacingFile::Access access,
                      const BackupFailure& failure)
{
    const QFileInfo source(sourceFile);
    const QFileInfo target(targetFile);
    if (!source.isFile())
        failure.Throw(QStringLiteral("the library %1 does not exist").arg(Native(sourceFile)), SQLITE_CANTOPEN);
    if (target.isDir())
        failure.Throw(QStringLiteral("%1 is a folder").arg(Native(targetFile)));
    if (IsSameFile(sourceFile, targetFile))
        failure.Throw(QStringLiteral("the target is the library itself"));
    if (!QFileInfo(target.absolutePath()).isDir())
        failure.Throw(QStringLiteral("the folder %1 does not exist").arg(Native(target.absolutePath())));
    try {
        ReplacingFile written(targetFile, access);
        CopyInto(sourceFile, written.TemporaryPath(), failure);
        written.Commit();
    } catch (const OutputError& error) {
        failure.Throw(error.Message());
    }
}

} // namespace

void BackupDatabaseFile(const QString& sourceFile, const QString& targetFile)
{
    // A backup holds every book: it is the owner's alone.
    CopyDatabaseFile(sourceFile, targetFile, ReplacingFile::Access::Private,
                     BackupFailure(QStringLiteral("The backup"), sourceFile, targetFile));
}

void RestoreDatabaseFile(const QString& backupFile, const QString& targetFile)
{
    // The library stays readable by whom it was before.
    CopyDatabaseFile(backupFile, targetFile, ReplacingFile::Access::Shared,
                     BackupFailure(QStringLiteral("The restore"), backupFile, targetFile));
}
