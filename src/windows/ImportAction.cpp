/*
 * Takes a file of books from the file dialog into the library in two passes. The first pass reads
 * the file for a preview, from which the user picks the options; the second reads it again from
 * the start and stores the books. Both passes get their BookSource from the same BooksOpener,
 * which rewinds the one open file. Failures while reading or storing travel as exceptions to
 * ImportBooksFromFile, which turns them into messages and answers false.
 */
#include "windows/ImportAction.h"

#include "exchange/BookImport.h"
#include "exchange/BookSource.h"
#include "exchange/ExchangeError.h"
#include "exchange/SourceRecognition.h"
#include "library/LibraryConnection.h"
#include "library/LibraryImport.h"
#include "library/LibraryLocation.h"
#include "platform/db/Database.h"
#include "platform/db/DatabaseException.h"
#include "platform/files/RegularFile.h"
#include "platform/ui/FileTypes.h"
#include "platform/ui/Services.h"
#include "reports/ReportMessages.h"
#include "reports/WorkProgress.h"
#include "windows/ImportPreviewDialog.h"

#include <QFile>
#include <QFileInfo>
#include <functional>
#include <memory>
#include <optional>

namespace {

// Refused rows named in the summary; a file with more is likely the wrong one.
constexpr std::size_t RefusalsNamed = 20;
// The progress counts thousandths of the file.
constexpr int ProgressSteps = 1000;

// Book lists, and library files such as the backups Backup Data writes.
QString AskForFile()
{
    // Builds a wildcard from the extension, so the filter follows the file type's definition; it
    // fills both places marked %1.
    const QString libraries = QLatin1Char('*') + FileTypeGroup1::SQLite().Extension;
    OpenFileRequest request;
    request.Title = QStringLiteral("Import Books");
    request.ActionCaption = QStringLiteral("Open");
    request.InitialFolder = DocumentsFolder();
    request.Filter = QStringLiteral("Book lists and libraries (*.csv *.tsv *.txt %1);;Book lists (*.csv *.tsv *.txt);;"
                                    "Tomekeep libraries (%1);;All files (*)")
                         .arg(libraries);
    return CurrentServices().ShowOpenFileDialog(request);
}

// A progress over the file that appears when the reading takes a while and
// answers false once the user cancelled.
ImportProgress FileProgress(std::optional<WorkProgress>& progress, const QString& label, QWidget* parent)
{
    // The progress is held by reference and created at the first report, so the caller's optional
    // must outlive the returned function. A share of 0.25 is reported as step 250 of 1000.
    return [&progress, label, parent](double shareRead) {
        if (!progress)
            progress.emplace(parent, label, ProgressSteps);
        return progress->Report(int(shareRead * ProgressSteps));
    };
}

QString Summary(const ImportSummary& summary)
{
    QString text = DescribeImport(summary, false);
    if (!summary.LeftOut.empty())
        text += u'\n' + DescribeLeftOut(summary);
    // With 23 refused rows, 20 are described and the line below adds "and 3 more refused rows."
    for (std::size_t index = 0; index < std::min(summary.Refused.size(), RefusalsNamed); ++index)
        text += u'\n' + DescribeRefusal(summary.Refused[index]);
    if (summary.Refused.size() > RefusalsNamed)
        text += QStringLiteral("\nand %1 more refused rows.").arg(summary.Refused.size() - RefusalsNamed);
    return text;
}

// The chosen file's books, read from its start: once for the preview, once
// more for the import.
using BooksOpener = std::function<std::unique_ptr<BookSource>()>;

std::optional<ImportPreview> Preview(Database& library, const BooksOpener& openBooks, QWidget* parent)
{
    // Local to this function, so the progress window is gone before the caller opens the preview
    // dialog or a message.
    std::optional<WorkProgress> progress;
    // The source is a temporary that lives until the end of this statement, long enough for the
    // whole reading; the preview must not be expected to read from it later.
    ImportPreview preview =
        PreviewImport(library, *openBooks(), 5, FileProgress(progress, QStringLiteral("Reading the file…"), parent));
    if (preview.Cancelled)
        return std::nullopt;
    return preview;
}

// Asks what to do with the file's books; nothing when the user cancelled.
std::optional<ImportOptions> AskHowToImport(Database& library, const BooksOpener& openBooks, const QString& fileName,
                                            QWidget* parent)
{
    const std::optional<ImportPreview> preview = Preview(library, openBooks, parent);
    if (!preview)
        return std::nullopt;
    // A file without importable books ends here with a message, so the preview dialog is not
    // opened for nothing.
    if (preview->Books == 0) {
        CurrentServices().MessageBox(QStringLiteral("%1 holds no book that can be imported.").arg(fileName));
        return std::nullopt;
    }
    ImportPreviewDialog dialog(*preview, fileName, parent);
    if (!CurrentServices().ShowDialog(dialog))
        return std::nullopt;
    return dialog.Options();
}

bool Import(Database& library, const BooksOpener& openBooks, const QString& fileName, QWidget* parent)
{
    // Runs the whole first pass and the user's choice. Having no options covers a cancelled
    // reading, an empty file and a cancelled dialog alike, and the user needs no further message
    // for any of them.
    std::optional<ImportOptions> options = AskHowToImport(library, openBooks, fileName, parent);
    if (!options)
        return false;
    std::optional<WorkProgress> progress;
    options->Progress = FileProgress(progress, QStringLiteral("Importing the books…"), parent);
    // Opens the file's books a second time, because the preview has already read through the first
    // source.
    const ImportSummary summary = ImportIntoLibrary(library, *openBooks(), *options);
    // Takes the progress window away before a message box appears, which would otherwise open
    // while it still stands.
    progress.reset();
    if (summary.Cancelled) {
        CurrentServices().MessageBox(QStringLiteral("The import was cancelled: no book was added."));
        return false;
    }
    CurrentServices().MessageBox(Summary(summary));
    // An import that ran through but skipped or refused every book answers false, as the window
    // has nothing new to show.
    return summary.Added > 0;
}

} // namespace

bool ImportBooksFromFile(const LibraryAddress& libraryName, QWidget* parent)
{
    const QString path = AskForFile();
    if (path.isEmpty())
        return false;
    // Declared outside the try block and kept open for both passes: the opener below refers to it,
    // and so do the sources made from it.
    QFile file(path);
    QString reason;
    if (!OpenRegularFile(file, reason)) {
        CurrentServices().MessageBox(QStringLiteral("Cannot read %1: %2").arg(path, reason));
        return false;
    }
    try {
        const DatabasePtr library = ConnectToExistingLibrary(libraryName);
        // A missing connection is reported as a null pointer rather than an exception, so it needs
        // a check of its own.
        if (!library) {
            CurrentServices().MessageBox(ReportMessages::CouldNotConnect);
            return false;
        }
        const BooksOpener openBooks = [&] {
            // The preview leaves the position wherever its reading stopped. Without the rewind the
            // import would begin there and miss books.
            if (!file.seek(0))
                throw ExchangeError(QStringLiteral("Cannot read %1: %2").arg(path, file.errorString()));
            return OpenBookSource(file, path, libraryName.Text());
        };
        return Import(*library, openBooks, QFileInfo(path).fileName(), parent);
    } catch (const ExchangeError& error) {
        // By the time a handler runs, unwinding has destroyed the progress in Preview or Import,
        // so the message does not compete with it.
        CurrentServices().MessageBox(QStringLiteral("%1\n\nNo book was imported.").arg(error.Message()));
    } catch (const DatabaseException& error) {
        CurrentServices().MessageBox(ReportMessages::DatabaseError(error)
                                     + QStringLiteral("\n\nNo book was imported."));
    }
    return false;
}
