#pragma once

#include "library/LibraryAddress.h"

#include <QString>
#include <stdexcept>

struct ImportOptions;

// The commands of the command line, each on a library that must exist
// (init: one that does not, or a server's database without Books).
// What they print goes to stdout; a failure throws (CommandFailed,
// DatabaseException, ExchangeError or OutputError) with a reason meant for
// the user.
namespace LibraryCommands {

class CommandFailed : public std::runtime_error
{
public:
    explicit CommandFailed(const QString& reason) : std::runtime_error(reason.toStdString()), Reason(reason) {}
    QString Reason;
};

// Adds the books of a CSV or tab-separated file, or of a library file (a
// backup among them), and prints what happened: each refused row with its
// number and reason, on a dry run each duplicate with its row, the books
// left out for their shelves, whether the duplicates were skipped or added,
// the counts.
void Import(const LibraryAddress& library, const QString& file, const ImportOptions& options);
// Writes every book to a .csv or .xlsx file, or the book report to a .pdf
// file, by the file's extension.
void Export(const LibraryAddress& library, const QString& file);
// Writes a consistent copy of the library.
void Backup(const LibraryAddress& library, const QString& file);
// Prints the books the search field would list for the text, one a line:
// title, author, series and series number, separated by tabs.
void List(const LibraryAddress& library, const QString& searchText);
// Prints the books lent out (only the overdue ones when asked), overdue
// first, one a line: title, borrower, the day lent, the day due and the days
// overdue (each empty when there is none), separated by tabs.
void ListLoans(const LibraryAddress& library, bool overdueOnly);
// Prints the statistics, one a line, tab-separated: each total
// ("Totals", its name, the number), then the books of each value of each
// chart ("Genre", "Fantasy", 12), with "spelled N ways" after a value typed
// in several spellings that differ only by case or blanks around them.
void Stats(const LibraryAddress& library);
// Checks the library file's integrity and that Books has every column.
void Check(const LibraryAddress& library);
// Sets up a library on a PostgreSQL server (a postgresql:// address): Books
// and its indexes, unless Tomekeep's Books is there already; refuses a
// database whose Books is not Tomekeep's. Given a path, makes an empty
// library file there, and refuses any file that is there already.
void Init(const LibraryAddress& library);

} // namespace LibraryCommands
