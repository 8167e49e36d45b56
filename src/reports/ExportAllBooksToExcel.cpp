#include "reports/ExportAllBooksToExcel.h"

#include "platform/db/DatabaseException.h"
#include "platform/db/SQLiteDatabase.h"
#include "platform/ui/FileTypes.h"
#include "platform/ui/LibraryLocation.h"
#include "platform/ui/Services.h"
#include "reports/BookQuery.h"
#include "reports/BooksSheet.h"
#include "reports/OutputError.h"
#include "reports/LibraryConnection.h"
#include "reports/ReplacingFile.h"
#include "reports/ReportMessages.h"
#include "reports/WorkProgress.h"
#include "reports/XlsxWorkbook.h"

namespace
{
QString AskForTarget()
{
    SaveFileRequest request;
    request.InitialFolder = DocumentsFolder();
    request.SuggestedFileName = QStringLiteral("Tomekeep.xlsx");
    request.FilterName = FileTypeGroup2::Excel().Name;
    request.FilterExtension = FileTypeGroup2::Excel().Extension;
    return CurrentServices().ShowSaveFileDialog(request);
}

// Writes the workbook beside the target and puts it in place; false when
// the user stopped it, which leaves the target as it was.
bool WriteWorkbook(SQLiteDatabase& database, const QString& target, QWidget* parent)
{
    ReplacingFile file(target);
    WorkProgress progress(parent, QStringLiteral("Exporting the books…"), CountBooks(database));
    {
        XlsxWorkbook workbook(file.TemporaryPath());
        const RowSetPtr books = SelectBooksInReportOrder(database);
        if (!WriteBooksSheet(workbook, *books, [&](int written) { return progress.Report(written); }))
            return false;
        workbook.Close();
    }
    file.Commit();
    return true;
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
        else if (WriteWorkbook(database, target, parent))
            CurrentServices().MessageBox(ReportMessages::ExportCompleted);
    }
    catch (const DatabaseException& error)
    {
        CurrentServices().MessageBox(ReportMessages::Error(error.Message()));
    }
    catch (const OutputError& error)
    {
        CurrentServices().MessageBox(ReportMessages::Error(error.Message()));
    }
    database.Close();
}
