/*
 * Builds the workbook at a temporary path and commits it to the target only once all books are
 * written.
 */
#include "reports/BooksWorkbookFile.h"

#include "platform/files/ReplacingFile.h"
#include "reports/BookQuery.h"
#include "reports/XlsxWorkbook.h"

std::optional<WrittenSheet> WriteAllBooksToWorkbook(Database& library, const QString& target,
                                                    const std::function<bool(int written)>& progress)
{
    ReplacingFile file(target);
    WrittenSheet written;
    {
        XlsxWorkbook workbook(file.TemporaryPath(), file.Target());
        const RowSetPtr books = SelectBooksInReportOrder(library);
        written = WriteBooksSheet(workbook, *books, progress);
        if (!written.Completed)
            return std::nullopt;
        workbook.Close();
    }
    // The inner block has closed and destroyed the workbook by now; a stopped export has already
    // returned without a commit.
    file.Commit();
    return written;
}
