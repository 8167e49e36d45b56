#pragma once

#include <QString>
#include <functional>

class Database;

// Writes every book of the library, in the report's order, to a CSV file
// (WriteBooksCsv): into a temporary file beside the target, renamed into
// place when complete, so a failed or stopped export leaves an older file
// as it was. `progress` is told how many books are written and answers false
// to stop; the answer is then false. Throws OutputError when the file cannot
// be written, DatabaseException when the library cannot be read.
bool WriteAllBooksToCsvFile(Database& library, const QString& target, const std::function<bool(int written)>& progress);
