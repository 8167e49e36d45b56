#include "reports/BooksWorkbookFile.h"

#include "reports/BookQuery.h"
#include "reports/BooksSheet.h"
#include "reports/ReplacingFile.h"
#include "reports/XlsxWorkbook.h"

bool WriteAllBooksToWorkbook(Database& library, const QString& target, const std::function<bool(int written)>& progress)
{
    ReplacingFile file(target);
    {
        XlsxWorkbook workbook(file.TemporaryPath());
        const RowSetPtr books = SelectBooksInReportOrder(library);
        if (!WriteBooksSheet(workbook, *books, progress))
            return false;
        workbook.Close();
    }
    file.Commit();
    return true;
}
