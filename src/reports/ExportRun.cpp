/*
 * Runs one export from the save dialog to the closing message, leaving the file format to the
 * writer passed in. The path is chosen before the library is opened, so a cancelled dialog ends
 * the run without a connection. A DatabaseException or OutputError from connecting, counting or
 * writing ends as a message box in ExportAllBooks.
 */
#include "reports/ExportRun.h"

#include "library/LibraryConnection.h"
#include "library/LibraryLocation.h"
#include "platform/db/DatabaseException.h"
#include "platform/files/OutputError.h"
#include "platform/ui/FileTypes.h"
#include "platform/ui/SaveFileDialog.h"
#include "platform/ui/Services.h"
#include "reports/BookQuery.h"
#include "reports/ReportMessages.h"
#include "reports/WorkProgress.h"

namespace {
QString AskForTarget(const QString& dialogName, const FileType& type, const QString& suggestedName)
{
    SaveFileRequest request;
    request.Name = dialogName;
    request.InitialFolder = DocumentsFolder();
    request.SuggestedFileName = suggestedName;
    request.FilterName = type.Name;
    request.FilterExtension = type.Extension;
    return AskForSaveFile(request);
}

// The books are counted for the progress once their reading has begun,
// within the writer's view of the library.
std::optional<QString> Write(Database& database, const QString& target, QWidget* parent, const BooksWriter& write)
{
    // Stays empty until the writer's first call, so a writer that ends before it shows no
    // progress. Being local, it is gone before the caller shows its message, and the callback that
    // refers to it must not outlive this call.
    std::optional<WorkProgress> progress;
    return write(database, target, [&](int done) {
        if (!progress)
            progress.emplace(parent, QStringLiteral("Exporting the books…"), CountBooks(database));
        return progress->Report(done);
    });
}
} // namespace

void ExportAllBooks(const LibraryAddress& library, const ExportTarget& target, QWidget* parent,
                    const BooksWriter& write)
{
    const QString path = AskForTarget(target.DialogName, target.Type, target.SuggestedName);
    if (path.isEmpty())
        return;
    try {
        // A null connection gets its own message; an empty answer from Write means the user
        // stopped, and nothing more is shown.
        const DatabasePtr database = ConnectToExistingLibrary(library);
        if (!database)
            CurrentServices().MessageBox(ReportMessages::CouldNotConnect);
        else if (const std::optional<QString> done = Write(*database, path, parent, write))
            CurrentServices().MessageBox(*done);
    } catch (const DatabaseException& error) {
        CurrentServices().MessageBox(ReportMessages::Error(error.Message()));
    } catch (const OutputError& error) {
        CurrentServices().MessageBox(ReportMessages::Error(error.Message()));
    }
}
