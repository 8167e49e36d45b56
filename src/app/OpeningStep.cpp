#include "app/OpeningStep.h"

#include "library/LibraryConnection.h"
#include "library/LibraryFileCompaction.h"
#include "library/LibraryLocation.h"
#include "library/OpenLibrary.h"
#include "platform/db/DatabaseException.h"
#include "platform/files/OutputError.h"
#include "platform/files/ReplacingFile.h"
#include "platform/ui/Services.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cstdio>
#include <filesystem>
#include <system_error>

namespace {

QString Native(const QString& path)
{
    return QDir::toNativeSeparators(path);
}

// Empty when the folder is there; otherwise why it could not be made.
QString CreateFolder(const QString& folder)
{
    std::error_code error;
    std::filesystem::create_directories(folder.toStdString(), error);
    if (!error)
        return {};
    return QStringLiteral("Could not create the library folder %1: %2")
        .arg(Native(folder), QString::fromStdString(error.message()));
}

// Copies the seed's bytes into the stream, whose failures its file finds;
// answers why the seed could not be read, or nothing.
QString CopyContent(QFile& seed, std::FILE* library)
{
    for (QByteArray chunk; !(chunk = seed.read(1 << 20)).isEmpty();)
        if (std::fwrite(chunk.constData(), 1, std::size_t(chunk.size()), library) != std::size_t(chunk.size()))
            break;
    return seed.error() == QFileDevice::NoError ? QString() : seed.errorString();
}

// Empty when the starting library now lies at the data file's place;
// otherwise why it does not. The copy is a new file of the user's, made as
// the umask allows, whatever the installed seed's permissions; and it takes
// the data file's name whole or not at all, so a start cut short never leaves
// a broken library for the next one to keep. Should another Tomekeep have put
// a library there meanwhile, that one stays.
QString CopySeed(const QString& target)
{
    const QString seedPath = SeedFile();
    if (!QFileInfo(seedPath).isFile())
        return QStringLiteral("The starting library %1 is missing.").arg(Native(seedPath));
    QFile seed(seedPath);
    if (!seed.open(QIODevice::ReadOnly))
        return QStringLiteral("Could not read the starting library %1: %2").arg(Native(seedPath), seed.errorString());
    try {
        ReplacingFile library(target);
        const QString readFailure = CopyContent(seed, library.Stream());
        if (!readFailure.isEmpty())
            return QStringLiteral("Could not read the starting library %1: %2").arg(Native(seedPath), readFailure);
        library.CommitUnlessTargetExists();
    } catch (const OutputError& error) {
        return QStringLiteral("Could not copy the starting library %1 to %2: %3")
            .arg(Native(seedPath), Native(target), error.Message());
    }
    return {};
}

// Empty when the data file is in place. An existing file is never replaced:
// it is the user's library.
QString PlaceDataFile(const QString& libraryFile)
{
    if (QFileInfo::exists(libraryFile))
        return {};
    const QString folderFailure = CreateFolder(QFileInfo(libraryFile).absolutePath());
    return folderFailure.isEmpty() ? CopySeed(libraryFile) : folderFailure;
}

// Connecting once tells the user early when the library cannot be reached;
// the main window opens regardless and reports its own failures.
void CompactDataFile(const LibraryAddress& libraryFile)
{
    const DatabasePtr database = LibraryDatabase(libraryFile);
    if (!database->TryConnect())
        CurrentServices().MessageBox(QStringLiteral("Could not connect to database"));
    try {
        CompactWhenWorthIt(*database);
    } catch (const DatabaseException& error) {
        CurrentServices().DebugLog(QStringLiteral("Database vacuum error: ") + error.Message());
    }
    try {
        database->Close();
    } catch (const DatabaseException& error) {
        CurrentServices().DebugLog(error.Message());
    }
}

// Library files are set up for the program before the first connection; a set-up
// that failed costs speed only, which the debug log records.
void ReportLibraryFilesSetUp()
{
    const QString failure = PrepareLibraryFiles();
    if (!failure.isEmpty())
        CurrentServices().DebugLog(failure);
}

// A server library is neither put in place nor compacted: it is reached
// once, so that a password it wants is asked before any window waits on it.
bool ReachServer(const LibraryAddress& address, const QString& consequence)
{
    try {
        ConnectToExistingLibrary(address);
        return true;
    } catch (const DatabaseException& error) {
        CurrentServices().MessageBox(error.Message() + QStringLiteral("\n\n") + consequence);
        return false;
    }
}

} // namespace

bool RunOpeningStep(const LibraryAddress& library, const QString& consequence)
{
    if (library.IsServer())
        return ReachServer(library, consequence);
    ReportLibraryFilesSetUp();
    const QString failure = PlaceDataFile(library.Text());
    if (!failure.isEmpty()) {
        CurrentServices().MessageBox(failure + QStringLiteral("\n\n") + consequence);
        return false;
    }
    CompactDataFile(library);
    return true;
}
