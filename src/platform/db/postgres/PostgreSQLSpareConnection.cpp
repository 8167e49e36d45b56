#include "platform/db/postgres/PostgreSQLSpareConnection.h"

#include "platform/db/DatabaseException.h"

PostgreSQLSpareConnection::PostgreSQLSpareConnection(QString address, QString password,
                                                     std::chrono::milliseconds retryAfter)
    : address_(std::move(address)), password_(std::move(password)), retryAfter_(retryAfter)
{
}

PostgreSQLSpareConnection::~PostgreSQLSpareConnection()
{
    Close();
}

void PostgreSQLSpareConnection::SetSearchPath(const QString& quotedSchema)
{
    searchPath_ = quotedSchema;
    if (connection_ && !lent_) {
        connection_->Close();
        connection_.reset();
    }
}

PostgreSQLHandlePtr PostgreSQLSpareConnection::Lend()
{
    if (lent_ || closed_)
        return nullptr;
    if (!connection_) {
        const auto now = std::chrono::steady_clock::now();
        if (failedAt_ && now - *failedAt_ < retryAfter_)
            return nullptr;
        try {
            connection_ = PostgreSQLHandle::Open(address_, password_);
            if (!searchPath_.isEmpty())
                connection_->SetSearchPath(searchPath_);
            failedAt_.reset();
        } catch (const DatabaseException&) {
            // Meanwhile the main connection serves.
            connection_.reset();
            failedAt_ = now;
            return nullptr;
        }
    }
    lent_ = true;
    return connection_;
}

void PostgreSQLSpareConnection::GiveBack(PostgreSQLHandlePtr connection) noexcept
{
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
    closed_ = true;
}
