/*
 * Puts fsync, rename and renameat2 of this process in front of the C library's. Their calls go
 * through Record, which keeps a line while a SyncRecorder lives, and then on to the library, whose
 * result is returned. The flag and the list are shared by the whole process under one mutex, so
 * two recorders must not overlap: the second empties the list, and the first to go stops the
 * recording.
 */
#include "support/SyncRecorder.h"

#include <QFileInfo>
#include <QString>
#include <cstdio>
#include <dlfcn.h>
#include <fcntl.h>
#include <mutex>
#include <unistd.h>

namespace {
std::mutex mutex;
bool recording = false;
QStringList calls;

void Record(const QString& call)
{
    const std::lock_guard lock(mutex);
    if (recording)
        calls << call;
}

QString PathOf(int descriptor)
{
    // Linux keeps a link from an open descriptor to its file here.
    return QFileInfo(QStringLiteral("/proc/self/fd/%1").arg(descriptor)).symLinkTarget();
}

// A path as the call reaches it: relative to a held folder, or as given.
QString PathIn(int folder, const char* name)
{
    const QString given = QString::fromLocal8Bit(name);
    return folder == AT_FDCWD ? given : PathOf(folder) + QLatin1Char('/') + given;
}

template <typename Function>
Function Next(const char* name)
{
    // RTLD_NEXT skips the definitions in this executable; finding those again would recurse
    // without end.
    return reinterpret_cast<Function>(::dlsym(RTLD_NEXT, name));
}
} // namespace

extern "C" int fsync(int descriptor)
{
    // Noted before the call, so a failing one is listed too.
    Record(QStringLiteral("fsync ") + PathOf(descriptor));
    static const auto next = Next<int (*)(int)>("fsync");
    return next(descriptor);
}

extern "C" int rename(const char* from, const char* to) noexcept
{
    Record(QStringLiteral("rename %1 %2").arg(QString::fromLocal8Bit(from), QString::fromLocal8Bit(to)));
    static const auto next = Next<int (*)(const char*, const char*)>("rename");
    return next(from, to);
}

extern "C" int renameat2(int fromFolder, const char* from, int toFolder, const char* to, unsigned int flags) noexcept
{
    Record(QStringLiteral("rename %1 %2").arg(PathIn(fromFolder, from), PathIn(toFolder, to)));
    static const auto next = Next<int (*)(int, const char*, int, const char*, unsigned int)>("renameat2");
    return next(fromFolder, from, toFolder, to, flags);
}

SyncRecorder::SyncRecorder()
{
    const std::lock_guard lock(mutex);
    calls.clear();
    recording = true;
}

SyncRecorder::~SyncRecorder()
{
    const std::lock_guard lock(mutex);
    recording = false;
}

QStringList SyncRecorder::Calls() const
{
    const std::lock_guard lock(mutex);
    return calls;
}
