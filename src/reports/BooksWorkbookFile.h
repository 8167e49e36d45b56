#pragma once

#include <QString>
#include <functional>

class Database;

// Writes every book of the library, in the report's order, to an .xlsx
// workbook (WriteBooksSheet): into a temporary file beside the target,
// renamed into place when complete. `progress` is told how many books are
// written and answers false to stop; the answer is then false and the target
// is as it was. Throws OutputError and DatabaseException.
bool WriteAllBooksToWorkbook(Database& library, const QString& target, const std::function<bool(int written)>& progress);
