#include "app/OpeningStep.h"

#include "platform/db/DatabaseException.h"
#include "platform/db/SQLiteDatabase.h"
#include "platform/ui/LibraryLocation.h"
#include "platform/ui/Services.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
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

// Empty when the starting library now lies at the data file's place;
// otherwise why it does not.
QString CopySeed(const QString& target)
{
    const QString seed = SeedFile();
    if (!QFileInfo(seed).isFile())
        return QStringLiteral("The starting library %1 is missing.").arg(Native(seed));
    QFile seedFile(seed);
    if (!seedFile.copy(target))
        return QStringLiteral("Could not copy the starting library %1 to %2: %3")
            .arg(Native(seed), Native(target), seedFile.errorString());
    // A copy keeps the seed's permissions, and an installed seed may be
    // read-only; the library must take the user's changes.
    const auto writable = QFile::ReadOwner | QFile::WriteOwner | QFile::ReadUser
                        | QFile::WriteUser | QFile::ReadGroup | QFile::ReadOther;
    if (!QFile::setPermissions(target, writable))
        return QStringLiteral("Could not make the library %1 writable.").arg(Native(target));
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
void CompactDataFile(const QString& libraryFile)
{
    SQLiteDatabase database;
    database.SetDatabaseFile(libraryFile);
    if (!database.TryConnect())
        CurrentServices().MessageBox(QStringLiteral("Could not connect to database"));
    try {
        database.ExecuteSQL(QStringLiteral("VACUUM;"));
    } catch (const DatabaseException& error) {
        CurrentServices().DebugLog(QStringLiteral("Database vacuum error: ") + error.Message());
    }
    database.Close();
}

} // namespace

bool RunOpeningStep(const QString& libraryFile)
{
    const QString failure = PlaceDataFile(libraryFile);
    if (!failure.isEmpty()) {
        CurrentServices().MessageBox(failure + QStringLiteral("\n\nTomekeep cannot run without its library and will close."));
        return false;
    }
    CompactDataFile(libraryFile);
    return true;
}
