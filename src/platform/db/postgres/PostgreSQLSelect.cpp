/*
 * Runs one statement and hands its result out as a RowSet, either whole from the main connection
 * or through a cursor declared with the spare one.
 */
#include "platform/db/postgres/PostgreSQLSelect.h"

#include "platform/db/postgres/PostgreSQLCursor.h"
#include "platform/db/postgres/PostgreSQLRowSetCursor.h"

RowSetPtr SelectRows(const PostgreSQLHandlePtr& main, const QString& sql, PostgreSQLValues::Parameters& values)
{
    return std::make_shared<RowSet>(std::make_unique<PostgreSQLRowSetCursor>(main, main->Run(sql, values)));
}

RowSetPtr SelectRowsInParts(const PostgreSQLHandlePtr& main, const PostgreSQLSparePtr& spare, const QString& sql,
                            PostgreSQLValues::Parameters& values)
{
    if (main->TransactionStatus() == PQTRANS_IDLE) {
        if (std::unique_ptr<PostgreSQLCursor> cursor = PostgreSQLCursor::Declare(main, spare, sql, values))
            return std::make_shared<RowSet>(std::make_unique<PostgreSQLRowSetCursor>(main, std::move(cursor)));
    }
    // Reached inside a transaction or when Declare gives no cursor; the same values then serve a
    // second time.
    return SelectRows(main, sql, values);
}
