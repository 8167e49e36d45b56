/*
 * Names, claims and clears away the temporaries of output writers. No state is kept in memory: a
 * claim is a kernel lock on the file, and age comes from modification times. RemoveStale picks
 * candidates by name, then judges each one by claim and age before deleting it. Claim and the
 * check for it build their lock range in one place, so they meet on the same byte.
 */
#include "platform/files/OutputTemporaries.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <algorithm>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {
const QString Suffix = QStringLiteral(".tomekeep-tmp");
const QString ThroughDescriptor = QStringLiteral("/proc/self/fd/");
const QStringList Companions{QStringLiteral("-journal"), QStringLiteral("-wal"), QStringLiteral("-shm")};

// The claimed byte: far past the end of any file, and past the bytes SQLite
// locks (from 1 GiB on), so a SQLite writer in the same file is never held up.
constexpr off_t ClaimOffset = off_t(1) << 62;

// The empty braces also zero l_pid, which the F_OFD commands require.
struct flock ClaimRange(short type)
{
    struct flock range
    {
    };
    range.l_type = type;
    range.l_whence = SEEK_SET;
    range.l_start = ClaimOffset;
    range.l_len = 1;
    return range;
}

// Unknown means that the lock query itself failed.
enum class ClaimState { Claimed, Free, Unknown };

// Asks whether a write lock could be placed, without placing one, so a read-only descriptor will
// do. The kernel answers F_UNLCK when nothing conflicts. A claim made through a separate open
// conflicts even within this process.
ClaimState ClaimOn(int descriptor)
{
    struct flock range = ClaimRange(F_WRLCK);
    if (::fcntl(descriptor, F_OFD_GETLK, &range) != 0)
        return ClaimState::Unknown;
    return range.l_type == F_UNLCK ? ClaimState::Free : ClaimState::Claimed;
}

// The end anchor keeps companions out: ".out.csv.00000000000000ff.tomekeep-tmp" matches, but the
// same name with "-wal" added does not.
bool IsTemporaryName(const QString& name)
{
    static const QRegularExpression pattern(QStringLiteral("^\\..+\\.[0-9a-f]{16}\\.tomekeep-tmp$"));
    return pattern.match(name).hasMatch();
}

// A modification time in the future gives a negative age, which reaches no limit, so such a file
// is kept.
std::chrono::seconds Unchanged(time_t modified)
{
    return std::chrono::seconds(::time(nullptr) - modified);
}

// Opened without following a link or waiting on a special file: only what
// the program made itself is ever looked into.
int OpenUnfollowed(int folder, const QByteArray& name, int flags)
{
    return ::openat(folder, name.constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC | flags);
}

QList<QByteArray> EntriesOf(int folder)
{
    QList<QByteArray> names;
    // closedir closes the descriptor it was given, so a duplicate is listed and the caller's stays
    // open. The two share one read position, hence the rewind: RemoveContent lists a folder that
    // StateOf has already read to the end.
    const int listed = ::fcntl(folder, F_DUPFD_CLOEXEC, 0);
    DIR* directory = listed < 0 ? nullptr : ::fdopendir(listed);
    if (!directory) {
        // fdopendir takes over the descriptor only when it succeeds.
        if (listed >= 0)
            ::close(listed);
        return names;
    }
    ::rewinddir(directory);
    while (const dirent* entry = ::readdir(directory)) {
        const QByteArray name(entry->d_name);
        if (name != "." && name != "..")
            names << name;
    }
    ::closedir(directory);
    return names;
}

// What the files in a private folder say of their writer, and when they
// last changed; an empty folder is as old as the folder itself.
struct FolderState
{
    ClaimState claim = ClaimState::Free;
    time_t modified = 0;
};

FolderState StateOf(int folder, const struct stat& status)
{
    FolderState state{ClaimState::Free, 0};
    for (const QByteArray& name : EntriesOf(folder)) {
        const int file = OpenUnfollowed(folder, name, 0);
        if (file < 0)
            continue;
        struct stat fileStatus
        {
        };
        if (::fstat(file, &fileStatus) == 0 && S_ISREG(fileStatus.st_mode)) {
            state.modified = std::max(state.modified, fileStatus.st_mtime);
            const ClaimState claim = ClaimOn(file);
            // A later Free does not erase an earlier Unknown, while a later Claimed replaces it.
            if (claim != ClaimState::Free)
                state.claim = claim;
        }
        ::close(file);
        // One claim settles the matter. The time may then be incomplete, but IsStale ignores it
        // for a claimed folder.
        if (state.claim == ClaimState::Claimed)
            break;
    }
    // This also covers a folder in which no regular file could be opened.
    if (state.modified == 0)
        state.modified = status.st_mtime;
    return state;
}

// A file unchanged for 60 seconds is stale if free, but kept if its claim is unknown, since that
// takes 24 hours.
bool IsStale(ClaimState claim, time_t modified)
{
    switch (claim) {
    case ClaimState::Claimed: return false;
    case ClaimState::Free: return Unchanged(modified) >= OutputTemporaries::UnclaimedAge;
    case ClaimState::Unknown: return Unchanged(modified) >= OutputTemporaries::UnknownClaimAge;
    }
    return false;
}

// A private folder is only ever removed through a descriptor of its own,
// after checking that it is one this user made: a name swapped meanwhile
// leads nowhere else.
void RemoveStaleFolder(const QString& path)
{
    const int folder = OpenUnfollowed(AT_FDCWD, QFile::encodeName(path), O_DIRECTORY);
    if (folder < 0)
        return;
    struct stat status
    {
    };
    if (::fstat(folder, &status) == 0 && status.st_uid == ::geteuid()) {
        const FolderState state = StateOf(folder, status);
        if (IsStale(state.claim, state.modified)) {
            // The content goes first, as rmdir refuses a folder that is not empty.
            OutputTemporaries::RemoveContent(folder);
            ::rmdir(QFile::encodeName(path).constData());
        }
    }
    ::close(folder);
}

// A temporary that an earlier version left in the target's folder itself.
void RemoveStaleFile(const QString& path)
{
    const int file = OpenUnfollowed(AT_FDCWD, QFile::encodeName(path), 0);
    if (file < 0)
        return;
    struct stat status
    {
    };
    const bool stale =
        ::fstat(file, &status) == 0 && S_ISREG(status.st_mode) && IsStale(ClaimOn(file), status.st_mtime);
    ::close(file);
    if (!stale)
        return;
    // The companions go before the temporary, so an interruption leaves its name for a later pass
    // to find.
    for (const QString& companion : Companions)
        ::unlink(QFile::encodeName(path + companion).constData());
    ::unlink(QFile::encodeName(path).constData());
}
} // namespace

// Only builds the name and creates nothing. For "out.csv" and the random number 255 it ends in
// ".out.csv.00000000000000ff.tomekeep-tmp"; without the zero padding IsTemporaryName would reject
// it.
QString OutputTemporaries::NewName(const QString& target)
{
    const QFileInfo info(target);
    return info.absoluteDir().filePath(QStringLiteral(".%1.%2%3")
                                           .arg(info.fileName())
                                           .arg(QRandomGenerator::system()->generate64(), 16, 16, QLatin1Char('0'))
                                           .arg(Suffix));
}

// With descriptor 7 and "out.csv" this gives "/proc/self/fd/7/out.csv", which works only in this
// process and while the descriptor stays open.
QString OutputTemporaries::PathThrough(int folder, const QString& name)
{
    return ThroughDescriptor + QString::number(folder) + QLatin1Char('/') + name;
}

bool OutputTemporaries::IsPathThroughDescriptor(const QString& path)
{
    return path.startsWith(ThroughDescriptor);
}

bool OutputTemporaries::IsClaimed(const QString& temporaryFolder)
{
    const int folder = OpenUnfollowed(AT_FDCWD, QFile::encodeName(temporaryFolder), O_DIRECTORY);
    if (folder < 0)
        return false;
    struct stat status
    {
    };
    // A claim that cannot be queried also gives false, so false does not prove that the writer is
    // gone.
    const bool claimed = ::fstat(folder, &status) == 0 && StateOf(folder, status).claim == ClaimState::Claimed;
    ::close(folder);
    return claimed;
}

// Never waits: a conflicting claim makes it fail at once. The write lock needs a descriptor open
// for writing, and duplicates share it until the last one is closed.
bool OutputTemporaries::Claim(int descriptor)
{
    struct flock range = ClaimRange(F_WRLCK);
    return ::fcntl(descriptor, F_OFD_SETLK, &range) == 0;
}

void OutputTemporaries::RemoveContent(int folder) noexcept
{
    // With flag 0 subfolders are not removed, and failures are passed over.
    for (const QByteArray& name : EntriesOf(folder))
        ::unlinkat(folder, name.constData(), 0);
}

void OutputTemporaries::RemoveStale(const QString& folder)
{
    const QDir directory(folder);
    // The trailing wildcard brings in the companions, and Hidden is needed because the names start
    // with a dot.
    const QFileInfoList entries = directory.entryInfoList({QLatin1Char('*') + Suffix + QLatin1Char('*')},
                                                          QDir::Files | QDir::Dirs | QDir::Hidden | QDir::System);
    for (const QFileInfo& entry : entries) {
        if (!IsTemporaryName(entry.fileName()) || entry.isSymLink())
            continue;
        if (entry.isDir())
            RemoveStaleFolder(entry.filePath());
        else
            RemoveStaleFile(entry.filePath());
    }
    // A companion whose temporary is gone belongs to no writer any more.
    for (const QFileInfo& entry : entries) {
        // The list predates the deletions above, so exists() asks the disk again. For a name
        // ending in "-wal" the last 4 characters are cut off, and the companion stays if the
        // temporary so named is still there.
        const QString name = entry.fileName();
        for (const QString& companion : Companions)
            if (name.endsWith(companion) && IsTemporaryName(name.chopped(companion.size()))
                && !directory.exists(name.chopped(companion.size())))
                ::unlink(QFile::encodeName(entry.filePath()).constData());
    }
}
