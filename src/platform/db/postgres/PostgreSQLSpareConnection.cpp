/*
 * Keeps at most one extra connection, opened by the first Lend and held between readers. Two flags
 * steer it: one marks the connection as out with a reader, the other stops all lending after a
 * failed opening or Close.
 */
#include "platform/db/postgres/PostgreSQLSpareConnection.h"

#include "platform/db/DatabaseException.h"

PostgreSQLSpareConnection::PostgreSQLSpareConnection(QString address, QString password)
    : address_(std::move(address)), password_(std::move(password))
{
}

PostgreSQLSpareConnection::~PostgreSQLSpareConnection()
{
    Close();
}

void PostgreSQLSpareConnection::SetSearchPath(const QString& quotedSchema)
{
    searchPath_ = quotedSchema;
    // A lent connection is left to its reader; GiveBack later finds its search path differs from
    // the new one and closes it.
    if (connection_ && !lent_) {
        connection_->Close();
        connection_.reset();
    }
}

PostgreSQLHandlePtr PostgreSQLSpareConnection::Lend()
{
    if (lent_ || unavailable_)
        return nullptr;
    if (!connection_) {
        try {
            connection_ = PostgreSQLHandle::Open(address_, password_);
            if (!searchPath_.isEmpty())
                connection_->SetSearchPath(searchPath_);
        } catch (const DatabaseException&) {
            // Not tried again on every select: the main connection serves.
            connection_.reset();
            unavailable_ = true;
            return nullptr;
        }
    }
    lent_ = true;
    return connection_;
}

void PostgreSQLSpareConnection::GiveBack(PostgreSQLHandlePtr connection) noexcept
{
    // After Close the member is null, so a handle that comes back late matches nothing and is
    // ignored.
    if (!connection || connection != connection_)
        return;
    lent_ = false;
    // A lost connection is not made again here, where nothing may fail.
    if (!connection->IsOpen() || connection->IsLost() || connection->TransactionStatus() != PQTRANS_IDLE
        || connection->SearchPath() != searchPath_) {
        connection->Close();
        connection_.reset();
    }
}

void PostgreSQLSpareConnection::Close() noexcept
{
    if (connection_)
        connection_->Close();
    connection_.reset();
    unavailable_ = true;
}
