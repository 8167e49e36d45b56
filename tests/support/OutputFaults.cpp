/*
 * Provides real conditions under which output fails or is cut short, and helpers to inspect what
 * is left on disk. The limit and the small file system last as long as their objects, which undo
 * them on destruction. OutputChild starts a separate program, polls a folder for its claimed
 * temporary file, and kills and reaps the process.
 */
#include "support/OutputFaults.h"

#include "platform/files/OutputTemporaries.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QThread>
#include <csignal>
#include <ctime>
#include <fcntl.h>
#include <spawn.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

FileSizeLimit::FileSizeLimit(rlim_t bytes)
{
    ::getrlimit(RLIMIT_FSIZE, &previous_);
    // The signal would end the process; ignored, the write fails instead.
    previousHandler_ = std::signal(SIGXFSZ, SIG_IGN);
    // Only the soft limit is lowered. The hard limit stays as it was, so the destructor can raise
    // the soft one again without privileges.
    struct rlimit limit = previous_;
    limit.rlim_cur = bytes;
    ::setrlimit(RLIMIT_FSIZE, &limit);
}

FileSizeLimit::~FileSizeLimit()
{
    ::setrlimit(RLIMIT_FSIZE, &previous_);
    // Restored after the limit, so that no write meets the lowered limit while the signal can end
    // the process.
    std::signal(SIGXFSZ, previousHandler_);
}

SmallFileSystem::SmallFileSystem(qint64 bytes)
{
    const QByteArray options = "size=" + QByteArray::number(bytes) + ",mode=0755";
    mounted_ = ::mount("tomekeep-test", QFile::encodeName(folder_.path()).constData(), "tmpfs",
                       MS_NOSUID | MS_NODEV | MS_NOEXEC, options.constData())
               == 0;
}

SmallFileSystem::~SmallFileSystem()
{
    // Lazily when something still holds a file in it: never left mounted.
    if (mounted_ && ::umount(QFile::encodeName(folder_.path()).constData()) != 0)
        ::umount2(QFile::encodeName(folder_.path()).constData(), MNT_DETACH);
}

QStringList FolderEntries(const QString& folder)
{
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
}

QByteArray FileBytes(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void AgeFile(const QString& path, std::chrono::seconds age)
{
    const time_t then = ::time(nullptr) - time_t(age.count());
    // Sets access and modification time alike: an age of 3600 at time 1000000 gives 996400. A
    // symbolic link is changed itself, not its target.
    const struct timespec times[2] = {{then, 0}, {then, 0}};
    ::utimensat(AT_FDCWD, QFile::encodeName(path).constData(), times, AT_SYMLINK_NOFOLLOW);
}

OutputChild::OutputChild(const QString& mode, const QString& library, const QString& target)
{
    const QByteArray program = TOMEKEEP_OUTPUT_CHILD;
    // Holds the encoded arguments while argv points into them.
    const QByteArray arguments[] = {mode.toLocal8Bit(), QFile::encodeName(library), QFile::encodeName(target)};
    char* argv[] = {const_cast<char*>(program.constData()), const_cast<char*>(arguments[0].constData()),
                    const_cast<char*>(arguments[1].constData()), const_cast<char*>(arguments[2].constData()), nullptr};
    pid_t pid = -1;
    // When the spawn fails, pid_ stays -1: WaitForTemporary then returns empty at once and Kill
    // does nothing.
    if (::posix_spawn(&pid, program.constData(), nullptr, nullptr, argv, environ) == 0)
        pid_ = pid;
}

OutputChild::~OutputChild()
{
    Kill();
}

QString OutputChild::WaitForTemporary(const QString& folder)
{
    QElapsedTimer waited;
    waited.start();
    // Looks about every 5 ms, for at most 20 seconds.
    while (pid_ > 0 && waited.elapsed() < 20000) {
        // This call reaps a child that has ended. Forgetting its pid keeps Kill from signalling a
        // process that later gets the same number.
        if (::waitpid(pid_t(pid_), nullptr, WNOHANG) == pid_t(pid_)) {
            pid_ = -1;
            break;
        }
        const QStringList temporaries =
            QDir(folder).entryList({QStringLiteral("*.tomekeep-tmp")}, QDir::Dirs | QDir::Hidden);
        // The writer claims its file just after creating it: until then the
        // file looks like a killed writer's. Sorted, the file comes before
        // its SQLite companions.
        if (!temporaries.isEmpty() && OutputTemporaries::IsClaimed(QDir(folder).filePath(temporaries.first()))) {
            const QDir temporary(QDir(folder).filePath(temporaries.first()));
            return temporary.filePath(temporary.entryList(QDir::Files | QDir::Hidden, QDir::Name).value(0));
        }
        QThread::msleep(5);
    }
    return {};
}

void OutputChild::Kill()
{
    // Essential with -1, which kill would take as every process it may signal.
    if (pid_ <= 0)
        return;
    ::kill(pid_t(pid_), SIGKILL);
    ::waitpid(pid_t(pid_), nullptr, 0);
    pid_ = -1;
}
