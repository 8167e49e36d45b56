#include "platform/files/RegularFile.h"

#include <QFile>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {
// Reads up to size bytes; fewer only at the end of the file.
std::optional<QByteArray> ReadUpTo(int descriptor, qint64 size)
{
    QByteArray bytes(size, Qt::Uninitialized);
    qint64 done = 0;
    while (done < size) {
        const ssize_t read = ::read(descriptor, bytes.data() + done, std::size_t(size - done));
        if (read < 0 && errno == EINTR)
            continue;
        if (read < 0)
            return std::nullopt;
        if (read == 0)
            break;
        done += read;
    }
    bytes.truncate(done);
    return bytes;
}

// Opening a named pipe waits for a writer unless told not to; for a regular
// file the flag changes nothing.
int OpenWithoutWaiting(const QString& path)
{
    return ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
}

bool IsRegular(int descriptor)
{
    struct stat status
    {
    };
    return ::fstat(descriptor, &status) == 0 && S_ISREG(status.st_mode);
}
} // namespace

std::optional<FileStart> ReadRegularFile(const QString& path, qint64 maxBytes)
{
    const int descriptor = OpenWithoutWaiting(path);
    if (descriptor < 0)
        return std::nullopt;
    std::optional<FileStart> start;
    if (IsRegular(descriptor))
        // One byte more tells whether the file goes on.
        if (std::optional<QByteArray> bytes = ReadUpTo(descriptor, maxBytes + 1)) {
            const bool whole = bytes->size() <= maxBytes;
            bytes->truncate(maxBytes);
            start = FileStart{*bytes, whole};
        }
    ::close(descriptor);
    return start;
}

bool OpenRegularFile(QFile& file, QString& reason)
{
    const int descriptor = OpenWithoutWaiting(file.fileName());
    if (descriptor < 0) {
        reason = QString::fromLocal8Bit(std::strerror(errno));
        return false;
    }
    if (!IsRegular(descriptor)) {
        ::close(descriptor);
        reason = QStringLiteral("it is not a regular file");
        return false;
    }
    ::fcntl(descriptor, F_SETFL, ::fcntl(descriptor, F_GETFL) & ~O_NONBLOCK);
    if (!file.open(descriptor, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        ::close(descriptor);
        reason = file.errorString();
        return false;
    }
    return true;
}
