/*
 * Generates a library once per size and remembers its path, in a temporary folder that lasts as
 * long as the process.
 */
#include "BenchLibraries.h"

#include "LibraryGenerator.h"

#include <QFile>
#include <QTemporaryDir>
#include <map>

namespace {

QTemporaryDir& Folder()
{
    static QTemporaryDir folder;
    return folder;
}

} // namespace

QString BenchScratchFolder()
{
    return Folder().path();
}

QString BenchLibrary(int bookCount)
{
    // Keyed by book count; the path is stored after generation, so a generator that throws leaves
    // no entry.
    static std::map<int, QString> libraries;
    auto found = libraries.find(bookCount);
    if (found != libraries.end())
        return found->second;
    const QString path = Folder().filePath(QString("library-%1.sqlite").arg(bookCount));
    GenerateLibrary(path, bookCount);
    return libraries[bookCount] = path;
}

QString BenchLibraryCopy(int bookCount, const QString& name)
{
    const QString copy = Folder().filePath(QString("%1-%2.sqlite").arg(name).arg(bookCount));
    // QFile::copy does not overwrite, so an earlier copy must go first.
    QFile::remove(copy);
    QFile::copy(BenchLibrary(bookCount), copy);
    return copy;
}
