#pragma once

#include "reports/BooksSheet.h"

#include <QString>
#include <functional>
#include <optional>

class Database;

// Writes every book of the library, in the report's order, to an .xlsx
// workbook (WriteBooksSheet) through the one checked output writer. `progress`
// is told how many books are written and answers false to stop; nothing is
// answered then and the target is as it was. Otherwise the answer names the
// texts that had to be cut to fit a cell. Throws OutputError and
// DatabaseException.
std::optional<WrittenSheet> WriteAllBooksToWorkbook(Database& library, const QString& target,
                                                    const std::function<bool(int written)>& progress);
