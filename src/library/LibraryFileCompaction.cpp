/*
 * Judges by SQLite's own page counts whether a VACUUM pays, and runs it if so.
 */
#include "library/LibraryFileCompaction.h"

#include "platform/db/Database.h"

namespace {

bool HasFreePagesWorthGivingBack(Database& database)
{
    const RowSetPtr pages = database.SelectSQL(
        QStringLiteral("SELECT freelist_count, page_count FROM pragma_freelist_count(), pragma_page_count()"));
    const qint64 freePages = pages->ColumnAt(0).IntegerValue();
    const qint64 allPages = pages->ColumnAt(1).IntegerValue();
    // Multiplying keeps the tenth exact in integers: of 1,000 pages, 100 free ones suffice and 99
    // do not.
    return freePages > 0 && freePages * 10 >= allPages;
}

} // namespace

bool CompactWhenWorthIt(Database& libraryFile)
{
    if (!HasFreePagesWorthGivingBack(libraryFile))
        return false;
    // SQLite refuses VACUUM inside a transaction, so the caller must have none open.
    libraryFile.ExecuteSQL(QStringLiteral("VACUUM;"));
    return true;
}
