#pragma once

#include <QString>
#include <functional>
#include <vector>

class RowSet;
class XlsxWorkbook;

// Writes the worksheet "Books": a bold, thick-bordered header row, then one
// row per book from the current row of the row set to the end, all 21
// descriptive columns as text cells, each fitted to what a cell can hold
// (SheetText). Told the number of books written from time to time, the
// progress answers false to stop. Throws OutputError and DatabaseException.
using SheetProgress = std::function<bool(int booksWritten)>;

// A text longer than a cell holds, written cut at the limit.
struct CutText
{
    int Row;          // in the sheet, the header row being 0
    QString BookName; // as the list shows it
    QString Column;   // the header of the cell's column
};

// "row 3, “Title”: Review", naming a cut text for the user.
QString DescribeCutText(const CutText& cut);

struct WrittenSheet
{
    // False when the progress stopped the writing.
    bool Completed = true;
    std::vector<CutText> CutTexts;
};

WrittenSheet WriteBooksSheet(XlsxWorkbook& workbook, RowSet& books, const SheetProgress& progress = {});
