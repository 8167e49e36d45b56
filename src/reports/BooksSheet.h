#pragma once

#include <functional>

class RowSet;
class XlsxWorkbook;

// Writes the worksheet "Books": a bold, thick-bordered header row, then one
// row per book from the current row of the row set to the end, all 21
// descriptive columns as text cells. Told the number of books written from
// time to time, the progress answers false to stop; WriteBooksSheet then
// answers false too. Throws OutputError and DatabaseException.
using SheetProgress = std::function<bool(int booksWritten)>;
bool WriteBooksSheet(XlsxWorkbook& workbook, RowSet& books, const SheetProgress& progress = {});
