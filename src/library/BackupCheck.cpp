/*
 * Judges whether a file can serve as a library and gathers its size and number of books. The
 * checks run from cheap to costly to specific: a regular file, SQLite's own integrity check, the
 * table Books, then the count. The first failure fills Damage, and a DatabaseException on the way
 * becomes such a reason too.
 */
#include "library/BackupCheck.h"

#include "platform/db/DatabaseException.h"
#include "platform/db/open/DatabaseFactory.h"

#include <QFileInfo>
#include <QStringList>

namespace {

// SQLite answers a single "ok", or one line per problem found.
QString IntegrityProblems(Database& backup)
{
    const RowSetPtr lines = backup.SelectSQL(QStringLiteral("PRAGMA integrity_check"));
    QStringList problems;
    lines->ReadRemainingRows([&problems](const RowValues& line) { problems << line.Text(0); });
    if (problems == QStringList{QStringLiteral("ok")})
        return {};
    return QStringLiteral("SQLite finds it damaged: ") + problems.join(QStringLiteral("; "));
}

} // namespace

BackupContent CheckBackup(const QString& path)
{
    BackupContent content;
    const QFileInfo file(path);
    // Taken before the checks, so a damaged file still reports its size, while its BookCount stays
    // 0.
    content.Size = file.size();
    if (!file.isFile()) {
        content.Damage = QStringLiteral("It is not a file.");
        return content;
    }
    try {
        const DatabasePtr backup = ReadOnlyLibraryFile(path);
        content.Damage = IntegrityProblems(*backup);
        // Asked only of an intact file, so that SQLite's findings are not replaced by a less
        // telling reason.
        if (content.Damage.isEmpty() && !backup->HasTable(QStringLiteral("Books")))
            content.Damage = QStringLiteral("It is not a Tomekeep library: it has no table Books.");
        if (content.Damage.isEmpty())
            content.BookCount =
                backup->SelectSQL(QStringLiteral("SELECT COUNT(*) FROM Books"))->ColumnAt(0).IntegerValue();
    } catch (const DatabaseException& error) {
        content.Damage = QStringLiteral("It cannot be read: ") + error.Message();
    }
    return content;
}
