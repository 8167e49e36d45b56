#include "platform/db/postgres/PostgreSQLCursor.h"

#include "platform/db/DatabaseException.h"

namespace {

const QString CursorName = QStringLiteral("tomekeep_rows");

PostgreSQLResultPtr RunInTransaction(PostgreSQLHandle& connection, const QString& sql)
{
    PostgreSQLValues::Parameters none;
    return connection.RunInOwnTransaction(sql, none);
}

} // namespace

std::unique_ptr<PostgreSQLCursor> PostgreSQLCursor::Declare(const PostgreSQLHandlePtr& main,
                                                            const PostgreSQLSparePtr& spare, const QString& sql,
                                                            const PostgreSQLValues::Parameters& values)
{
    PostgreSQLHandlePtr connection = spare ? spare->Lend() : nullptr;
    if (!connection)
        return nullptr;
    std::unique_ptr<PostgreSQLCursor> cursor(new PostgreSQLCursor(main, spare, connection, sql, values));
    connection->Begin();
    PostgreSQLValues::Parameters declared = values;
    connection->RunInOwnTransaction(QStringLiteral("DECLARE %1 NO SCROLL CURSOR FOR %2").arg(CursorName, sql),
                                    declared);
    return cursor;
}

PostgreSQLCursor::PostgreSQLCursor(PostgreSQLHandlePtr main, PostgreSQLSparePtr spare, PostgreSQLHandlePtr connection,
                                   QString sql, PostgreSQLValues::Parameters values)
    : main_(std::move(main)), spare_(std::move(spare)), connection_(std::move(connection)), sql_(std::move(sql)),
      values_(std::move(values))
{
}

PostgreSQLCursor::~PostgreSQLCursor()
{
    End();
}

PostgreSQLResultPtr PostgreSQLCursor::Fetch(int count)
{
    if (!connection_)
        throw DatabaseException(QStringLiteral("The rows have all been read."));
    const QString sql = count > 0 ? QStringLiteral("FETCH FORWARD %1 FROM %2").arg(count).arg(CursorName)
                                  : QStringLiteral("FETCH ALL FROM %1").arg(CursorName);
    PostgreSQLResultPtr part;
    try {
        part = RunInTransaction(*connection_, sql);
    } catch (const DatabaseException&) {
        End();
        throw;
    }
    if (count <= 0 || PQntuples(part.get()) < count)
        End();
    return part;
}

void PostgreSQLCursor::End() noexcept
{
    if (!connection_)
        return;
    // Ending the transaction closes the cursor, whether or not it failed.
    try {
        if (connection_->IsOpen() && connection_->TransactionStatus() != PQTRANS_IDLE)
            RunInTransaction(*connection_, QStringLiteral("ROLLBACK"));
    } catch (const DatabaseException&) {
        // A connection still in its transaction is not lent again.
    }
    spare_->GiveBack(std::move(connection_));
    connection_.reset();
}

PostgreSQLResultPtr PostgreSQLCursor::ReadAllAgain()
{
    End();
    PostgreSQLValues::Parameters values = values_;
    return main_->Run(sql_, values);
}
