/*
 * Makes, finds and thins out dated copies of a library file. The file names are the only record:
 * the library's name, the day and the restore mark are written into them and read back by
 * CopiesOf, on which both IsDue and the removal of old copies rest. BackUp writes, checks and then
 * removes, in that order. KeepBeforeRestore removes no older copies and falls back on a plain byte
 * copy.
 */
#include "library/AutomaticBackups.h"

#include "library/BackupCheck.h"
#include "library/BackupRotation.h"
#include "platform/db/DatabaseException.h"
#include "platform/db/open/DatabaseFactory.h"
#include "platform/files/OutputError.h"
#include "platform/files/RegularFile.h"
#include "platform/files/ReplacingFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <algorithm>
#include <cstdio>

namespace {

// Writes the day into a name and reads it back. The digits in CopyPattern must keep matching it,
// or copies already made are no longer found.
const QString DayFormat = QStringLiteral("yyyy-MM-dd");
const QString Extension = QStringLiteral(".sqlite");
const QString BeforeRestore = QStringLiteral(" before restore");

QString Native(const QString& path)
{
    return QDir::toNativeSeparators(path);
}

QString LibraryName(const QString& library)
{
    return QFileInfo(library).completeBaseName();
}

QString DayCopyName(const QString& library, const QDate& day)
{
    return LibraryName(library) + u' ' + day.toString(DayFormat) + Extension;
}

// "<library> <day>.sqlite", or "<library> <day> before restore[ <n>].sqlite".
QRegularExpression CopyPattern(const QString& library)
{
    // The name is escaped because it may hold dots or brackets, and the single arg call fills all
    // three places in one pass, so a %2 within the name stays as it is. Group 1 is the day; group
    // 2 is captured only for a copy kept before a restore.
    return QRegularExpression(QStringLiteral("^%1 (\\d{4}-\\d{2}-\\d{2})(%2(?: \\d+)?)?%3$")
                                  .arg(QRegularExpression::escape(LibraryName(library)),
                                       QRegularExpression::escape(BeforeRestore),
                                       QRegularExpression::escape(Extension)));
}

// The folder itself only: a library's folder that is gone is never made again.
void MakeFolder(const QString& folder)
{
    if (!QFileInfo(folder).isDir() && !QDir().mkdir(folder))
        throw DatabaseException(QStringLiteral("The folder of backups %1 cannot be made.").arg(Native(folder)));
}

// A copy that SQLite finds damaged is no backup: it goes, and the older ones stay.
void CheckWritten(const QString& copy)
{
    const BackupContent content = CheckBackup(copy);
    if (content.IsSound())
        return;
    QFile::remove(copy);
    throw DatabaseException(QStringLiteral("The backup %1 failed its check: %2").arg(Native(copy), content.Damage));
}

// Best effort: a copy that cannot be removed now goes at a later backup.
void RemoveCopiesNotKept(const QString& library, const QString& folder)
{
    // Copies kept before a restore are left out of these days as well as out of the removal, so
    // they use up none of the places DaysToKeep gives.
    QList<QDate> days;
    const QList<AutomaticBackups::BackupCopy> copies = AutomaticBackups::CopiesOf(library, folder);
    for (const AutomaticBackups::BackupCopy& copy : copies)
        if (!copy.BeforeRestore)
            days << copy.Day;
    const QList<QDate> kept = BackupRotation::DaysToKeep(days);
    for (const AutomaticBackups::BackupCopy& copy : copies)
        if (!copy.BeforeRestore && !kept.contains(copy.Day))
            QFile::remove(copy.Path);
}

void CopyBytes(const QString& library, const QString& copy)
{
    QFile from(library);
    QString reason;
    if (!OpenRegularFile(from, reason))
        throw DatabaseException(QStringLiteral("The library %1 cannot be read: %2").arg(Native(library), reason));
    try {
        // As private as any backup.
        ReplacingFile written(copy, ReplacingFile::Access::Private);
        for (QByteArray chunk; !(chunk = from.read(1 << 20)).isEmpty();)
            if (std::fwrite(chunk.constData(), 1, std::size_t(chunk.size()), written.Stream())
                != std::size_t(chunk.size()))
                break;
        // An empty chunk comes both at the end of the file and on a read error. Without this check
        // ahead of Commit, a library read only in part would be committed as if it were whole.
        if (from.error() != QFileDevice::NoError)
            throw DatabaseException(
                QStringLiteral("The library %1 cannot be read: %2").arg(Native(library), from.errorString()));
        written.Commit();
    } catch (const OutputError& error) {
        // Turned into a DatabaseException, the one type callers are told to expect.
        throw DatabaseException(
            QStringLiteral("The copy of %1 to %2 failed: %3").arg(Native(library), Native(copy), error.Message()));
    }
}

} // namespace

QString AutomaticBackups::FolderBeside(const QString& library)
{
    return QFileInfo(library).absoluteDir().filePath(QStringLiteral("Backups"));
}

QList<AutomaticBackups::BackupCopy> AutomaticBackups::CopiesOf(const QString& library, const QString& folder)
{
    const QRegularExpression pattern = CopyPattern(library);
    QList<BackupCopy> copies;
    for (const QFileInfo& file : QDir(folder).entryInfoList(QDir::Files | QDir::Hidden | QDir::NoSymLinks)) {
        const QRegularExpressionMatch match = pattern.match(file.fileName());
        // The pattern lets 2027-02-30 through; fromString gives an invalid date for it, and the
        // file is passed over.
        const QDate day = match.hasMatch() ? QDate::fromString(match.captured(1), DayFormat) : QDate();
        if (day.isValid())
            copies.append({file.absoluteFilePath(), day, match.hasCaptured(2)});
    }
    std::sort(copies.begin(), copies.end(), [](const BackupCopy& first, const BackupCopy& second) {
        if (first.Day != second.Day)
            return first.Day > second.Day;
        if (first.BeforeRestore != second.BeforeRestore)
            return second.BeforeRestore;
        // Plain text order, so "before restore 2.sqlite" comes ahead of "before restore.sqlite": a
        // blank sorts before a dot.
        return first.Path < second.Path;
    });
    return copies;
}

bool AutomaticBackups::IsDue(const QString& library, const QString& folder, const QDate& day)
{
    // A missing or empty folder yields no copies, so a backup is due. A copy kept before a restore
    // on that day does not count.
    const QList<BackupCopy> copies = CopiesOf(library, folder);
    return std::none_of(copies.begin(), copies.end(),
                        [&day](const BackupCopy& copy) { return copy.Day == day && !copy.BeforeRestore; });
}

QString AutomaticBackups::BackUp(const QString& library, const QString& folder, const QDate& day)
{
    MakeFolder(folder);
    const QString copy = QDir(folder).filePath(DayCopyName(library, day));
    BackupLibraryFile(library, copy);
    // Throws on a damaged copy, so the removal below is reached only once the new copy has passed.
    CheckWritten(copy);
    RemoveCopiesNotKept(library, folder);
    return copy;
}

QString AutomaticBackups::KeepBeforeRestore(const QString& library, const QString& folder, const QDate& day)
{
    MakeFolder(folder);
    const QString stem = LibraryName(library) + u' ' + day.toString(DayFormat) + BeforeRestore;
    QString copy = QDir(folder).filePath(stem + Extension);
    // The day's first such copy has no number; later ones try 2, 3 and so on until a name is free.
    for (int number = 2; QFileInfo::exists(copy); ++number)
        copy = QDir(folder).filePath(QStringLiteral("%1 %2%3").arg(stem).arg(number).arg(Extension));
    // A library that SQLite cannot read whole is the one most worth
    // restoring: its bytes are kept as they are.
    try {
        BackupLibraryFile(library, copy);
        CheckWritten(copy);
    } catch (const DatabaseException&) {
        // Reached when either the backup or its check fails; CheckWritten has then tried to remove
        // its damaged copy, and the bytes go under the same name. This copy is not checked, as it
        // may well be as damaged as the library. A failure here reaches the caller.
        CopyBytes(library, copy);
    }
    return copy;
}
