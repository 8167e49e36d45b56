#include "platform/files/ScratchFile.h"

#include "platform/files/OutputError.h"

#include <cerrno>
#include <cstring>

namespace {
// Where the C library puts the file.
const QString ScratchFolder = QStringLiteral(P_tmpdir);

QString SystemError()
{
    return QString::fromLocal8Bit(std::strerror(errno));
}

std::FILE* NewUnnamedFile()
{
    // The C library opens it without a name where the system can, and
    // removes the name at once where it cannot.
    std::FILE* file = std::tmpfile();
    if (!file)
        throw OutputError(QStringLiteral("Cannot make a scratch file in %1: %2").arg(ScratchFolder, SystemError()));
    return file;
}
} // namespace

ScratchFile::ScratchFile() : file_(NewUnnamedFile())
{
    open(fileno(file_), QIODevice::WriteOnly);
}

ScratchFile::~ScratchFile()
{
    close();
    std::fclose(file_);
}

void ScratchFile::FinishWriting()
{
    if (!flush() && failure_.isEmpty())
        failure_ = SystemError();
    if (!failure_.isEmpty())
        throw OutputError(QStringLiteral("Cannot write a scratch file in %1: %2").arg(ScratchFolder, failure_));
}

std::FILE* ScratchFile::ReadStream()
{
    std::rewind(file_);
    return file_;
}

qint64 ScratchFile::writeData(const char* data, qint64 length)
{
    const qint64 written = QFile::writeData(data, length);
    if (written != length && failure_.isEmpty())
        failure_ = SystemError();
    return written;
}
