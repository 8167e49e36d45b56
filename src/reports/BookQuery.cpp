#include "reports/BookQuery.h"

#include "platform/db/Database.h"

// SQLite sorts NULL first and PostgreSQL last; saying so keeps a book
// without an author at the head of the report on both.
RowSetPtr SelectBooksInReportOrder(Database& database)
{
    return database.SelectSQLInParts(QStringLiteral("SELECT * FROM Books ORDER BY LOWER(Author) NULLS FIRST, "
                                                    "LOWER(Series) NULLS FIRST, SeriesNumber NULLS FIRST"));
}

int CountBooks(Database& database)
{
    const RowSetPtr count = database.SelectSQL(QStringLiteral("SELECT COUNT(*) FROM Books"));
    return static_cast<int>(count->ColumnAt(0).IntegerValue());
}
