#include "reports/ExportAllBooksToExcel.h"

#include "platform/db/DatabaseException.h"
#include "platform/db/SQLiteDatabase.h"
#include "platform/files/OutputError.h"
#include "platform/ui/FileTypes.h"
#include "platform/ui/LibraryLocation.h"
#include "platform/ui/SaveFileDialog.h"
#include "platform/ui/Services.h"
#include "reports/BookQuery.h"
#include "reports/BooksWorkbookFile.h"
#include "reports/LibraryConnection.h"
#include "reports/ReportMessages.h"
#include "reports/SheetText.h"
#include "reports/WorkProgress.h"

#include <QLocale>
#include <algorithm>
#include <optional>

namespace
{
QString AskForTarget()
{
    SaveFileRequest request;
    request.Name = QStringLiteral("SpreadsheetExport");
    request.InitialFolder = DocumentsFolder();
    request.SuggestedFileName = QStringLiteral("Tomekeep.xlsx");
    request.FilterName = FileTypeGroup2::Excel().Name;
    request.FilterExtension = FileTypeGroup2::Excel().Extension;
    return AskForSaveFile(request);
}

// Writes the workbook beside the target and puts it in place; nothing when
// the user stopped it, which leaves the target as it was. The books are
// counted for the progress once their reading has begun, within its view of
// the library.
std::optional<WrittenSheet> WriteWorkbook(SQLiteDatabase& database, const QString& target, QWidget* parent)
{
    std::optional<WorkProgress> progress;
    return WriteAllBooksToWorkbook(database, target, [&](int done) {
        if (!progress)
            progress.emplace(parent, QStringLiteral("Exporting the books…"), CountBooks(database));
        return progress->Report(done);
    });
}

constexpr std::size_t CutTextsNamed = 20;

// The success message, and after it the texts that had to be cut.
QString Completed(const std::vector<CutText>& cutTexts)
{
    QString message = ReportMessages::ExportCompleted;
    if (cutTexts.empty())
        return message;
    message += QStringLiteral("\n\nThese texts were longer than a spreadsheet cell holds (%1 characters) "
                              "and were cut at that length:")
                   .arg(QLocale(QLocale::English).toString(MaxCellCharacters));
    for (std::size_t index = 0; index < std::min(cutTexts.size(), CutTextsNamed); ++index)
        message += QStringLiteral("\nrow %1, \u201C%2\u201D: %3")
                       .arg(cutTexts[index].Row + 1)
                       .arg(cutTexts[index].BookName, cutTexts[index].Column);
    if (cutTexts.size() > CutTextsNamed)
        message += QStringLiteral("\nand %1 more.").arg(cutTexts.size() - CutTextsNamed);
    return message;
}
}

void ExportAllBooksToExcel(const QString& libraryFile, QWidget* parent)
{
    SQLiteDatabase database;
    const QString target = AskForTarget();
    if (target.isEmpty())
        return;
    try
    {
        if (!ConnectToExistingLibrary(database, libraryFile))
            CurrentServices().MessageBox(ReportMessages::CouldNotConnect);
        else if (const std::optional<WrittenSheet> written = WriteWorkbook(database, target, parent))
            CurrentServices().MessageBox(Completed(written->CutTexts));
    }
    catch (const DatabaseException& error)
    {
        CurrentServices().MessageBox(ReportMessages::Error(error.Message()));
    }
    catch (const OutputError& error)
    {
        CurrentServices().MessageBox(ReportMessages::Error(error.Message()));
    }
}
