#pragma once

#include "exchange/BookColumns.h"

#include <QString>
#include <QStringList>
#include <functional>
#include <optional>
#include <vector>

class BookSource;
struct FileBook;
class Database;

// How many of a file's books are on one of its shelves.
struct ShelfCount
{
    QString Shelf;
    qint64 Books = 0;
};

// Whether the books of a shelf are imported unless the user chooses
// otherwise: Goodreads' "to-read" holds the books wished for, not owned.
bool ShelfImportedByDefault(const QString& shelf);

// A book of the file that looks like one held already (the same ISBN, or the
// same title and author): by the library, or by an earlier row of the file.
struct DuplicateBook
{
    qint64 Row = 0;
    QString Title;
    QString Author;
    QString Shelf;
    qint64 RepeatsRow = 0; // the earlier row it repeats; 0 when the library holds it
    QString RepeatsShelf;  // that row's shelf
};

// What importing a file would do, shown before it is done.
struct ImportPreview
{
    QString FormatName;
    QStringList FileColumns;
    QStringList Targets; // per file column, the Books columns it fills; empty when left out
    qint64 Books = 0;    // rows that are books, duplicates included
    qint64 Refused = 0;
    std::vector<DuplicateBook> Duplicates; // in the order of their rows
    std::vector<ShelfCount> Shelves;       // in the order the file first names them; empty without shelves
    std::vector<BookValues> FirstBooks;    // as they would be stored
    bool Cancelled = false;
};

// Told how much of the file has been read, from 0 to 1, now and then;
// answers false to cancel.
using ImportProgress = std::function<bool(double shareRead)>;

struct ImportOptions
{
    bool SkipDuplicates = false;
    // Everything but the commit: the summary says what an import would do.
    bool DryRun = false;
    // The shelves whose books are imported; unset, every shelf imported by
    // default. A book on no shelf is always imported.
    std::optional<QStringList> Shelves;

    bool TakesShelf(const QString& shelf) const;
    // Cancelling leaves the library as it was.
    ImportProgress Progress;
    // Told of each book added, within the import's transaction, with the key
    // the library gave it: what travels with the book is added there too.
    std::function<void(const FileBook& book, const QVariant& key)> Added;
};

struct RefusedRow
{
    qint64 Row = 0;
    QString Reason;
};

struct ImportSummary
{
    qint64 Added = 0;
    qint64 Skipped = 0;
    std::vector<RefusedRow> Refused;
    std::vector<ShelfCount> LeftOut;       // books on shelves not imported
    std::vector<DuplicateBook> Duplicates; // skipped, or added when asked; the shelves they repeat untold
    bool Cancelled = false;
};

// Reads the whole file (as it goes: memory stays flat) and tells what an
// import would do, showing up to `firstBooks` books. Throws ExchangeError
// for a file that cannot be read as books, DatabaseException when the
// library cannot be read.
ImportPreview PreviewImport(Database& library, BookSource& books, int firstBooks = 5,
                            const ImportProgress& progress = {});

// Adds the file's books to the library in one transaction: either every
// accepted book is added or, when the file turns out bad, the user cancels or
// the library fails, none is. A book that looks like one already held (or
// added earlier from the same file) is skipped when asked; a row that cannot
// be a book is refused with its row number and reason, a book on a shelf not
// chosen is left out, and the rest go in.
// Throws as PreviewImport does.
ImportSummary ImportBooks(Database& library, BookSource& books, const ImportOptions& options);

// One line for the user: how many books were (or, on a dry run, would be)
// added, skipped and refused.
QString DescribeImport(const ImportSummary& summary, bool dryRun);
// "Row <n>: <title> by <author> is in the library already." or "... repeats
// row <m>."
QString DescribeDuplicate(const DuplicateBook& duplicate);
// The books left out for their shelves, one line; empty when none was.
QString DescribeLeftOut(const ImportSummary& summary);
// "Row <n> refused: <reason>".
QString DescribeRefusal(const RefusedRow& refused);
