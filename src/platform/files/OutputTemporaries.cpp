#include "platform/files/OutputTemporaries.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {
const QString Suffix = QStringLiteral(".tomekeep-tmp");
const QStringList Companions{QStringLiteral("-journal"), QStringLiteral("-wal"), QStringLiteral("-shm")};

// The claimed byte: far past the end of any file, and past the bytes SQLite
// locks (from 1 GiB on), so a SQLite writer in the same file is never held up.
constexpr off_t ClaimOffset = off_t(1) << 62;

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

enum class ClaimState { Claimed, Free, Unknown };

ClaimState ClaimOn(int descriptor)
{
    struct flock range = ClaimRange(F_WRLCK);
    if (::fcntl(descriptor, F_OFD_GETLK, &range) != 0)
        return ClaimState::Unknown;
    return range.l_type == F_UNLCK ? ClaimState::Free : ClaimState::Claimed;
}

bool IsTemporaryName(const QString& name)
{
    static const QRegularExpression pattern(QStringLiteral("^\\..+\\.[0-9a-f]{16}\\.tomekeep-tmp$"));
    return pattern.match(name).hasMatch();
}

std::chrono::seconds Unchanged(const struct stat& status)
{
    return std::chrono::seconds(::time(nullptr) - status.st_mtime);
}

// Opened without following a link or waiting on a special file: only a
// regular file of our own naming is ever looked into.
bool IsStale(const QString& path)
{
    const int descriptor =
        ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (descriptor < 0)
        return false;
    struct stat status
    {
    };
    bool stale = false;
    if (::fstat(descriptor, &status) == 0 && S_ISREG(status.st_mode)) {
        switch (ClaimOn(descriptor)) {
        case ClaimState::Claimed: break;
        case ClaimState::Free: stale = Unchanged(status) >= OutputTemporaries::UnclaimedAge; break;
        case ClaimState::Unknown: stale = Unchanged(status) >= OutputTemporaries::UnknownClaimAge; break;
        }
    }
    ::close(descriptor);
    return stale;
}

void RemoveOne(const QString& path)
{
    ::unlink(QFile::encodeName(path).constData());
}
} // namespace

QString OutputTemporaries::NewName(const QString& target)
{
    const QFileInfo info(target);
    return info.absoluteDir().filePath(QStringLiteral(".%1.%2%3")
                                           .arg(info.fileName())
                                           .arg(QRandomGenerator::system()->generate64(), 16, 16, QLatin1Char('0'))
                                           .arg(Suffix));
}

void OutputTemporaries::Remove(const QString& temporary) noexcept
{
    for (const QString& companion : Companions)
        RemoveOne(temporary + companion);
    RemoveOne(temporary);
}

bool OutputTemporaries::IsClaimed(const QString& temporary)
{
    const int descriptor =
        ::open(QFile::encodeName(temporary).constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (descriptor < 0)
        return false;
    const bool claimed = ClaimOn(descriptor) == ClaimState::Claimed;
    ::close(descriptor);
    return claimed;
}

bool OutputTemporaries::Claim(int descriptor)
{
    struct flock range = ClaimRange(F_WRLCK);
    return ::fcntl(descriptor, F_OFD_SETLK, &range) == 0;
}

void OutputTemporaries::RemoveStale(const QString& folder)
{
    const QDir directory(folder);
    const QStringList names =
        directory.entryList({QLatin1Char('*') + Suffix + QLatin1Char('*')}, QDir::Files | QDir::Hidden | QDir::System);
    for (const QString& name : names) {
        if (IsTemporaryName(name) && IsStale(directory.filePath(name)))
            Remove(directory.filePath(name));
    }
    // A companion whose temporary is gone belongs to no writer any more.
    for (const QString& name : names)
        for (const QString& companion : Companions)
            if (name.endsWith(companion) && IsTemporaryName(name.chopped(companion.size()))
                && !names.contains(name.chopped(companion.size())))
                RemoveOne(directory.filePath(name));
}
