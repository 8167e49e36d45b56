#include "platform/files/RegularFile.h"

#include <QFile>
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace
{
// Reads up to size bytes; fewer only at the end of the file.
std::optional<QByteArray> ReadUpTo(int descriptor, qint64 size)
{
    QByteArray bytes(size, Qt::Uninitialized);
    qint64 done = 0;
    while (done < size)
    {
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
}

std::optional<FileStart> ReadRegularFile(const QString& path, qint64 maxBytes)
{
    // Opening a named pipe waits for a writer unless told not to; for a
    // regular file the flag changes nothing.
    const int descriptor = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (descriptor < 0)
        return std::nullopt;
    std::optional<FileStart> start;
    struct stat status {};
    if (::fstat(descriptor, &status) == 0 && S_ISREG(status.st_mode))
        // One byte more tells whether the file goes on.
        if (std::optional<QByteArray> bytes = ReadUpTo(descriptor, maxBytes + 1))
        {
            const bool whole = bytes->size() <= maxBytes;
            bytes->truncate(maxBytes);
            start = FileStart{ *bytes, whole };
        }
    ::close(descriptor);
    return start;
}
