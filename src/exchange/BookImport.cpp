#include "exchange/BookImport.h"

#include "exchange/BookFormat.h"
#include "exchange/BookSource.h"
#include "exchange/DuplicateFinder.h"
#include "platform/db/Database.h"
#include "platform/db/Transaction.h"

namespace {

// Progress is told this often, in rows: often enough for a smooth bar and a
// quick cancel, seldom enough to cost nothing.
constexpr qint64 ProgressEvery = 256;

QString InsertStatement()
{
    QStringList names;
    QStringList placeholders;
    for (int column = 0; column < BookColumns::Count; ++column) {
        names << BookColumns::Name(column);
        placeholders << QStringLiteral("?");
    }
    return QStringLiteral("INSERT INTO Books (%1) VALUES (%2)")
        .arg(names.join(QStringLiteral(", ")), placeholders.join(QStringLiteral(", ")));
}

void Insert(PreparedSQLStatement& insert, const BookValues& book)
{
    for (int column = 0; column < BookColumns::Count; ++column)
        insert.Bind(column, book[column]);
    insert.ExecuteSQL();
}

} // namespace

ImportPreview PreviewImport(Database& library, BookSource& books, int firstBooks, const ImportProgress& progress)
{
    DuplicateFinder duplicates(library);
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
        if (!book.Refusal.isEmpty()) {
            ++preview.Refused;
            continue;
        }
        ++preview.Books;
        if (duplicates.IsDuplicate(book.Values))
            ++preview.Duplicates;
        duplicates.Add(book.Values);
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
    const auto insert = library.Prepare(InsertStatement());
    FileBook book;
    for (qint64 rows = 1; books.Next(book); ++rows) {
        if (options.Progress && rows % ProgressEvery == 0 && !options.Progress(books.ShareRead())) {
            summary = ImportSummary();
            summary.Cancelled = true;
            return summary;
        }
        if (!book.Refusal.isEmpty()) {
            summary.Refused.push_back({book.Row, book.Refusal});
        } else if (options.SkipDuplicates && duplicates.IsDuplicate(book.Values)) {
            ++summary.Skipped;
        } else {
            duplicates.Add(book.Values);
            Insert(*insert, book.Values);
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

QString DescribeRefusal(const RefusedRow& refused)
{
    return QStringLiteral("Row %1 refused: %2").arg(refused.Row).arg(refused.Reason);
}
