#include "reports/BookQuery.h"

#include "platform/db/Database.h"

RowSetPtr SelectBooksInReportOrder(Database& database)
{
    return database.SelectSQL(
        QStringLiteral("SELECT * FROM Books ORDER BY LOWER(Author), LOWER(Series), SeriesNumber"));
}

int CountBooks(Database& database)
{
    const RowSetPtr count = database.SelectSQL(QStringLiteral("SELECT COUNT(*) FROM Books"));
    return static_cast<int>(count->ColumnAt(0).IntegerValue());
}
