#include "platform/files/ReplacingFile.h"

#include "platform/files/FilesInUse.h"
#include "platform/files/OutputError.h"
#include "platform/files/OutputTemporaries.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <optional>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

namespace {
QString Native(const QString& path)
{
    return QDir::toNativeSeparators(path);
}

QString SystemError(int error)
{
    return QString::fromLocal8Bit(std::strerror(error));
}

QByteArray Encoded(const QString& path)
{
    return QFile::encodeName(path);
}

// A replaced file keeps its permissions, unless it must be private now.
std::optional<mode_t> KeptPermissions(const QString& target, ReplacingFile::Access access)
{
    struct stat status
    {
    };
    if (access == ReplacingFile::Access::Shared && ::stat(Encoded(target).constData(), &status) == 0
        && S_ISREG(status.st_mode))
        return status.st_mode & 07777;
    return std::nullopt;
}

int RenameWithoutReplacing(int fromFolder, const QByteArray& name, int toFolder)
{
    const char* file = name.constData();
    if (::renameat2(fromFolder, file, toFolder, file, RENAME_NOREPLACE) == 0)
        return 0;
    if (errno != EINVAL && errno != ENOSYS)
        return -1;
    // The file system has no such rename: a link fails just as well on an
    // existing name.
    if (::linkat(fromFolder, file, toFolder, file, 0) != 0)
        return -1;
    ::unlinkat(fromFolder, file, 0);
    return 0;
}

QByteArray FileName(const QString& path)
{
    return Encoded(QFileInfo(path).fileName());
}
} // namespace

mode_t ReplacingFile::TemporaryMode(Access access, const std::optional<mode_t>& keptPermissions)
{
    if (keptPermissions)
        return (*keptPermissions & 0777) | 0600;
    return access == Access::Private ? 0600 : 0666;
}

ReplacingFile::ReplacingFile(const QString& target, Access access)
    : target_(QFileInfo(target).absoluteFilePath()), keptPermissions_(KeptPermissions(target_, access))
{
    if (QFileInfo(target_).isDir())
        throw OutputError(QStringLiteral("%1 is a folder.").arg(Native(target_)));
    if (IsFileInUse(target_))
        throw OutputError(QStringLiteral("%1 is a library that Tomekeep has open; saving over it would destroy it. "
                                         "Please choose another file name or folder.")
                              .arg(Native(target_)));
    const QString folder = QFileInfo(target_).absolutePath();
    OutputTemporaries::RemoveStale(folder);
    folder_ = ::open(Encoded(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folder_ < 0)
        Fail(QStringLiteral("Cannot write to the folder of %1").arg(Native(target_)), errno);
    try {
        CreatePrivateFolder();
        descriptor_ =
            ::openat(private_, FileName(target_).constData(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC,
                     TemporaryMode(access, keptPermissions_));
        if (descriptor_ < 0)
            Fail(QStringLiteral("Cannot write to the folder of %1").arg(Native(target_)), errno);
    } catch (const OutputError&) {
        Discard();
        throw;
    }
    OutputTemporaries::Claim(descriptor_);
    temporary_ = OutputTemporaries::PathThrough(private_, QFileInfo(target_).fileName());
}

ReplacingFile::~ReplacingFile()
{
    Discard();
}

// Made by this program and held from the start: a folder that is not this
// user's alone by the time it is opened was swapped by someone else.
void ReplacingFile::CreatePrivateFolder()
{
    privateName_ = FileName(OutputTemporaries::NewName(target_));
    if (::mkdirat(folder_, privateName_.constData(), 0700) != 0)
        Fail(QStringLiteral("Cannot write to the folder of %1").arg(Native(target_)), errno);
    private_ = ::openat(folder_, privateName_.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    struct stat status
    {
    };
    if (private_ < 0 || ::fstat(private_, &status) != 0 || status.st_uid != ::geteuid() || (status.st_mode & 077) != 0)
        throw OutputError(
            QStringLiteral("Cannot write to the folder of %1: another user replaced the temporary folder made there.")
                .arg(Native(target_)));
}

std::FILE* ReplacingFile::Stream()
{
    if (!stream_) {
        const int duplicate = ::fcntl(descriptor_, F_DUPFD_CLOEXEC, 0);
        stream_ = duplicate < 0 ? nullptr : ::fdopen(duplicate, "wb");
        if (!stream_) {
            const int error = errno;
            if (duplicate >= 0)
                ::close(duplicate);
            Fail(QStringLiteral("Cannot write %1").arg(Native(target_)), error);
        }
    }
    return stream_;
}

void ReplacingFile::Commit()
{
    CommitAs(Existing::Replace);
}

bool ReplacingFile::CommitUnlessTargetExists()
{
    return CommitAs(Existing::Keep);
}

bool ReplacingFile::CommitAs(Existing existing)
{
    CheckStream();
    CheckWritten();
    if (keptPermissions_ && ::fchmod(descriptor_, *keptPermissions_) != 0)
        Fail(QStringLiteral("Cannot give %1 the permissions of the file it replaces").arg(Native(target_)), errno);
    if (!MoveIntoPlace(existing))
        return false;
    ::close(std::exchange(descriptor_, -1));
    RemovePrivateFolder();
    SyncFolder();
    return true;
}

// stdio keeps a failed write to itself until the stream is flushed or
// checked: both are asked here, as some writers never do.
void ReplacingFile::CheckStream()
{
    if (!stream_)
        return;
    std::FILE* stream = std::exchange(stream_, nullptr);
    const bool flushed = std::fflush(stream) == 0 && !std::ferror(stream);
    int error = errno;
    streamed_ = std::ftell(stream);
    const bool closed = std::fclose(stream) == 0;
    if (flushed && !closed)
        error = errno;
    if (!flushed || !closed)
        Fail(QStringLiteral("Cannot write %1").arg(Native(target_)), error);
}

// The file is stored before it takes the target's name, or a power cut
// could leave that name on an empty file. Storing it also reports a write
// that the disk refused after the writer was done.
void ReplacingFile::CheckWritten()
{
    if (::fsync(descriptor_) != 0)
        Fail(QStringLiteral("Cannot store %1 on the disk").arg(Native(target_)), errno);
    struct stat status
    {
    };
    if (::fstat(descriptor_, &status) != 0)
        Fail(QStringLiteral("Cannot check %1").arg(Native(target_)), errno);
    if (status.st_size == 0)
        throw OutputError(QStringLiteral("Nothing was written to %1.").arg(Native(target_)));
    if (streamed_ > 0 && status.st_size != streamed_)
        throw OutputError(
            QStringLiteral("Only %1 of %2 bytes reached %3.").arg(status.st_size).arg(streamed_).arg(Native(target_)));
}

bool ReplacingFile::MoveIntoPlace(Existing existing)
{
    if (existing == Existing::Keep) {
        if (RenameWithoutReplacing(private_, FileName(target_), folder_) == 0)
            return true;
        if (errno == EEXIST) {
            Discard();
            return false;
        }
    } else if (::renameat2(private_, FileName(target_).constData(), folder_, FileName(target_).constData(), 0) == 0) {
        return true;
    }
    Fail(QStringLiteral("Cannot replace %1").arg(Native(target_)), errno);
}

// The rename lives in the folder, which is stored on its own. EINVAL: a file
// system that cannot store a folder on request.
void ReplacingFile::SyncFolder()
{
    if (::fsync(folder_) != 0 && errno != EINVAL)
        Fail(QStringLiteral("%1 was saved, but its folder cannot be stored on the disk").arg(Native(target_)), errno);
}

// Whatever is still in the private folder was never put in place. The
// folder goes by its name only while that name still leads to it.
void ReplacingFile::RemovePrivateFolder() noexcept
{
    if (private_ < 0)
        return;
    OutputTemporaries::RemoveContent(private_);
    struct stat held
    {
    };
    struct stat named
    {
    };
    if (::fstat(private_, &held) == 0 && ::fstatat(folder_, privateName_.constData(), &named, AT_SYMLINK_NOFOLLOW) == 0
        && held.st_dev == named.st_dev && held.st_ino == named.st_ino)
        ::unlinkat(folder_, privateName_.constData(), AT_REMOVEDIR);
    ::close(std::exchange(private_, -1));
}

void ReplacingFile::Discard() noexcept
{
    if (stream_)
        std::fclose(std::exchange(stream_, nullptr));
    if (descriptor_ >= 0)
        ::close(std::exchange(descriptor_, -1));
    RemovePrivateFolder();
    if (folder_ >= 0)
        ::close(std::exchange(folder_, -1));
}

void ReplacingFile::Fail(const QString& what, int error) const
{
    throw OutputError(QStringLiteral("%1: %2").arg(what, SystemError(error)));
}
