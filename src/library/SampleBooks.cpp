/*
 * Compares the library's Books with those of the seed file, value by value, and empties the table
 * only when they are equal. Remove makes the comparison inside the transaction that deletes, so
 * the answer still holds when the DELETE runs.
 */
#include "library/SampleBooks.h"

#include "library/LibraryLocation.h"
#include "platform/db/Database.h"
#include "platform/db/Transaction.h"
#include "platform/db/open/DatabaseFactory.h"

#include <QFileInfo>
#include <QVariantList>
#include <vector>

namespace {

qint64 BookCount(Database& library)
{
    return library.SelectSQL(QStringLiteral("SELECT COUNT(*) FROM Books"))->ColumnAt(0).IntegerValue();
}

// Every book by its key, its column names first.
std::vector<QVariantList> Books(Database& library)
{
    // Ordered by the first column, so that equal books stand at equal places in both lists.
    const RowSetPtr books = library.SelectSQL(QStringLiteral("SELECT * FROM Books ORDER BY 1"));
    // The first row is kept for the column names: tables with different columns then compare
    // unequal, even where both are empty.
    std::vector<QVariantList> rows(1);
    for (int column = 0; column <= books->LastColumnIndex(); ++column)
        rows.front() << books->ColumnName(column);
    for (; !books->AfterLastRow(); books->MoveToNextRow()) {
        QVariantList row;
        for (int column = 0; column <= books->LastColumnIndex(); ++column)
            row << books->ColumnAt(column).Value();
        rows.push_back(row);
    }
    return rows;
}

} // namespace

namespace SampleBooks {

bool AreAllTheLibraryHolds(Database& library)
{
    // Without a seed file there is nothing to compare with, so no book counts as a sample.
    if (!QFileInfo(SeedFile()).isFile())
        return false;
    const DatabasePtr seed = ReadOnlyLibraryFile(SeedFile());
    // A library of the user's own is told by its count alone, however large.
    if (BookCount(library) != BookCount(*seed))
        return false;
    return Books(library) == Books(*seed);
}

bool Remove(Database& library)
{
    Transaction transaction(library);
    if (!AreAllTheLibraryHolds(library))
        return false;
    library.ExecuteSQL(QStringLiteral("DELETE FROM Books"));
    transaction.Commit();
    return true;
}

} // namespace SampleBooks
