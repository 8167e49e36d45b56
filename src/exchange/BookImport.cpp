#include "exchange/BookImport.h"

#include "exchange/BookFormat.h"
#include "exchange/BookSource.h"
#include "exchange/DuplicateFinder.h"
#include "platform/db/Database.h"
#include "platform/db/Transaction.h"

#include <QHash>
#include <algorithm>

namespace {

// Progress is told this often, in rows: often enough for a smooth bar and a
// quick cancel, seldom enough to cost nothing.
constexpr qint64 ProgressEvery = 256;

// The key the library gives a book is answered only where it is asked for.
QString InsertStatement(bool answeringKey)
{
    QStringList names;
    QStringList placeholders;
    for (int column = 0; column < BookColumns::Count; ++column) {
        names << BookColumns::Name(column);
        placeholders << QStringLiteral("?");
    }
    return QStringLiteral("INSERT INTO Books (%1) VALUES (%2)%3")
        .arg(names.join(QStringLiteral(", ")), placeholders.join(QStringLiteral(", ")),
             answeringKey ? QStringLiteral(" RETURNING BookID") : QString());
}

// Adds a book to its shelf's count, the shelf counted first where it is
// first met; a file names a few shelves, so a search through them is quick.
void CountOnShelf(std::vector<ShelfCount>& shelves, const QString& shelf)
{
    const auto counted =
        std::find_if(shelves.begin(), shelves.end(), [&](const ShelfCount& count) { return count.Shelf == shelf; });
    if (counted != shelves.end())
        ++counted->Books;
    else
        shelves.push_back({shelf, 1});
}

// A book that looks like one held by the library (heldBy 0) or by an earlier
// row is named, with that row and its shelf.
void NoteDuplicate(std::vector<DuplicateBook>& duplicates, qint64 heldBy, const FileBook& book,
                   const QString& heldByShelf)
{
    if (heldBy < 0)
        return;
    duplicates.push_back({book.Row, book.Values[BookColumns::BookName].toString(),
                          book.Values[BookColumns::Author].toString(), book.Shelf, heldBy, heldByShelf});
}

void Insert(PreparedSQLStatement& insert, const FileBook& book, const ImportOptions& options)
{
    for (int column = 0; column < BookColumns::Count; ++column)
        insert.Bind(column, book.Values[column]);
    if (!options.Added)
        return insert.ExecuteSQL();
    const RowSetPtr key = insert.SelectSQL();
    options.Added(book, key->ColumnAt(0).Value());
}

} // namespace

bool ShelfImportedByDefault(const QString& shelf)
{
    return shelf.compare(QStringLiteral("to-read"), Qt::CaseInsensitive) != 0;
}

bool ImportOptions::TakesShelf(const QString& shelf) const
{
    if (shelf.isEmpty())
        return true;
    return Shelves ? Shelves->contains(shelf, Qt::CaseInsensitive) : ShelfImportedByDefault(shelf);
}

ImportPreview PreviewImport(Database& library, BookSource& books, int firstBooks, const ImportProgress& progress)
{
    DuplicateFinder duplicates(library);
    // The shelf of each row with one, to tell the shelf of a row repeated.
    QHash<qint64, QString> shelfOfRow;
    ImportPreview preview;
    preview.FormatName = books.Format().Name();
    preview.FileColumns = books.Header().Names();
    for (const QString& column : preview.FileColumns)
        preview.Targets << books.Format().Target(column);
    FileBook book;
    for (qint64 rows = 1; books.Next(book); ++rows) {
        if (progress && rows % ProgressEvery == 0 && !progress(books.ShareRead())) {
            preview.Cancelled = true;
            return preview;
        }
        if (!book.Shelf.isEmpty()) {
            CountOnShelf(preview.Shelves, book.Shelf);
            shelfOfRow.insert(book.Row, book.Shelf);
        }
        if (!book.Refusal.isEmpty()) {
            ++preview.Refused;
            continue;
        }
        ++preview.Books;
        const qint64 heldBy = duplicates.HeldBy(book.Values);
        NoteDuplicate(preview.Duplicates, heldBy, book, shelfOfRow.value(heldBy));
        duplicates.Add(book.Values, book.Row);
        if (static_cast<int>(preview.FirstBooks.size()) < firstBooks)
            preview.FirstBooks.push_back(book.Values);
    }
    return preview;
}

ImportSummary ImportBooks(Database& library, BookSource& books, const ImportOptions& options)
{
    // The books already held are read inside the transaction that adds the
    // new ones, with the right to write taken first: an import running at
    // the same time waits, and then sees what this one added.
    Transaction transaction(library, QStringLiteral("Books"));
    DuplicateFinder duplicates(library);
    ImportSummary summary;
    const auto insert = library.Prepare(InsertStatement(bool(options.Added)));
    FileBook book;
    for (qint64 rows = 1; books.Next(book); ++rows) {
        if (options.Progress && rows % ProgressEvery == 0 && !options.Progress(books.ShareRead())) {
            summary = ImportSummary();
            summary.Cancelled = true;
            return summary;
        }
        if (!options.TakesShelf(book.Shelf)) {
            CountOnShelf(summary.LeftOut, book.Shelf);
            continue;
        }
        if (!book.Refusal.isEmpty()) {
            summary.Refused.push_back({book.Row, book.Refusal});
            continue;
        }
        const qint64 heldBy = duplicates.HeldBy(book.Values);
        NoteDuplicate(summary.Duplicates, heldBy, book, {});
        if (options.SkipDuplicates && heldBy >= 0) {
            ++summary.Skipped;
        } else {
            duplicates.Add(book.Values, book.Row);
            Insert(*insert, book, options);
            ++summary.Added;
        }
    }
    if (!options.DryRun)
        transaction.Commit();
    return summary;
}

QString DescribeImport(const ImportSummary& summary, bool dryRun)
{
    return QStringLiteral("%1 %2 books, skipped %3 duplicates, refused %4 rows.")
        .arg(dryRun ? QStringLiteral("Would add") : QStringLiteral("Added"))
        .arg(summary.Added)
        .arg(summary.Skipped)
        .arg(summary.Refused.size());
}

QString DescribeDuplicate(const DuplicateBook& duplicate)
{
    const QString book = duplicate.Author.isEmpty() ? duplicate.Title
                                                    : QStringLiteral("%1 by %2").arg(duplicate.Title, duplicate.Author);
    const QString row = QString::number(duplicate.Row);
    if (duplicate.RepeatsRow == 0)
        return QStringLiteral("Row %1: %2 is in the library already.").arg(row, book);
    return QStringLiteral("Row %1: %2 repeats row %3.").arg(row, book, QString::number(duplicate.RepeatsRow));
}

QString DescribeLeftOut(const ImportSummary& summary)
{
    if (summary.LeftOut.empty())
        return {};
    qint64 books = 0;
    QStringList shelves;
    for (const ShelfCount& shelf : summary.LeftOut) {
        books += shelf.Books;
        shelves << QStringLiteral("%1 (%2)").arg(shelf.Shelf).arg(shelf.Books);
    }
    return QStringLiteral("Left out %1 books on shelves not imported: %2.")
        .arg(books)
        .arg(shelves.join(QStringLiteral(", ")));
}

QString DescribeRefusal(const RefusedRow& refused)
{
    return QStringLiteral("Row %1 refused: %2").arg(refused.Row).arg(refused.Reason);
}
