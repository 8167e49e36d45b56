/*
 * Counts the books added, changed and removed between a backup and the library. The backup's books
 * are all held in memory by key, and the library's rows are then read one by one against them.
 * Each match is struck out, so what is left at the end exists in the backup only.
 */
#include "library/BackupComparison.h"

#include "exchange/BookColumns.h"
#include "platform/db/open/DatabaseFactory.h"

#include <QHash>
#include <QStringList>
#include <QVariantList>

namespace {

// The key first, then the book's columns.
QString BooksSelect(Database& database)
{
    QStringList names{database.QuotedName(QStringLiteral("BookID"))};
    for (int column = 0; column < BookColumns::Count; ++column)
        names << database.QuotedName(BookColumns::Name(column));
    return QStringLiteral("SELECT %1 FROM Books").arg(names.join(QStringLiteral(", ")));
}

QVariantList ColumnsOf(const RowValues& row)
{
    QVariantList values;
    values.reserve(BookColumns::Count);
    // Starts at 1 because BooksSelect puts BookID at 0; the two must change together.
    for (int column = 1; column <= BookColumns::Count; ++column)
        values << row.Value(column);
    return values;
}

QHash<qint64, QVariantList> BooksOf(Database& database)
{
    QHash<qint64, QVariantList> books;
    database.SelectSQL(BooksSelect(database))->ReadRemainingRows([&books](const RowValues& row) {
        books.insert(row.Value(0).toLongLong(), ColumnsOf(row));
    });
    return books;
}

} // namespace

BackupComparison CompareWithBackup(const QString& libraryFile, const QString& backup)
{
    QHash<qint64, QVariantList> backedUp = BooksOf(*ReadOnlyLibraryFile(backup));
    const DatabasePtr library = ReadOnlyLibraryFile(libraryFile);
    BackupComparison comparison;
    library->SelectSQL(BooksSelect(*library))->ReadRemainingRows([&](const RowValues& row) {
        const auto found = backedUp.constFind(row.Value(0).toLongLong());
        if (found == backedUp.constEnd()) {
            ++comparison.Added;
            return;
        }
        if (*found != ColumnsOf(row))
            ++comparison.Changed;
        // Struck out only after the comparison, which still reads through found. With books 1, 2
        // and 3 in the backup and 2, 3 and 4 in the library, 4 counts as added and 1, left over,
        // as removed.
        backedUp.erase(found);
    });
    comparison.Removed = int(backedUp.size());
    return comparison;
}
