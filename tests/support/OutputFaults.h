#pragma once

#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <chrono>
#include <sys/resource.h>

// Ways for a test to make a write fail the way a full disk does, through the
// real output code.

// While it lives, no file of this process may grow past the limit: a write
// beyond it fails with EFBIG as a write on a full disk fails with ENOSPC,
// the file system of the target and of every scratch file alike. Works
// without privileges, so it runs everywhere.
class FileSizeLimit
{
public:
    explicit FileSizeLimit(rlim_t bytes);
    ~FileSizeLimit();
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;

private:
    struct rlimit previous_;
    void (*previousHandler_)(int);
};

// A real full disk: a small tmpfs mounted over a temporary folder. Mounting
// needs root; where it cannot mount, Mounted() is false and the test skips.
// The file system is unmounted with this object, whatever the test did.
class SmallFileSystem
{
public:
    explicit SmallFileSystem(qint64 bytes);
    ~SmallFileSystem();
    SmallFileSystem(const SmallFileSystem&) = delete;
    SmallFileSystem& operator=(const SmallFileSystem&) = delete;

    bool Mounted() const { return mounted_; }
    QString Path() const { return folder_.path(); }
    QString FilePath(const QString& name) const { return folder_.filePath(name); }

private:
    QTemporaryDir folder_;
    bool mounted_ = false;
};

// Every name in the folder, hidden files included, sorted.
QStringList FolderEntries(const QString& folder);
// The file's content; empty when it cannot be read.
QByteArray FileBytes(const QString& path);
// Makes the file look unchanged for that long, as if its writer had been
// gone a while.
void AgeFile(const QString& path, std::chrono::seconds age);

// An output running in a child process (tests/child/OutputChild.cpp), for
// the test to kill halfway as a crash or the user would. The child is killed
// with this object if the test has not done so.
class OutputChild
{
public:
    // mode: "excel" or "backup".
    OutputChild(const QString& mode, const QString& library, const QString& target);
    ~OutputChild();
    OutputChild(const OutputChild&) = delete;
    OutputChild& operator=(const OutputChild&) = delete;

    // The first temporary output file that appears in the folder (in its
    // private folder there), once its writer has claimed it; empty when none
    // does in time or the child ended first.
    QString WaitForTemporary(const QString& folder);
    // Kills the child at once (SIGKILL) and waits until it is gone.
    void Kill();

private:
    long pid_ = -1;
};
