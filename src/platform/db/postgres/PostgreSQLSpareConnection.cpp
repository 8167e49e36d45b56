/*
 * Makes a second connection when one is first asked for, lends it to one reader at a time and
 * keeps it for the next. connection_ is changed only through Replace, under the lock Cancel takes;
 * the other methods read it and the flags without that lock, so only Cancel may come from another
 * thread.
 */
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
    // A lent connection is left to its reader; GiveBack finds the differing search path and closes
    // it then.
    if (connection_ && !lent_) {
        connection_->Close();
        Replace(nullptr);
    }
}

PostgreSQLHandlePtr PostgreSQLSpareConnection::Lend()
{
    if (lent_ || closed_)
        return nullptr;
    if (!connection_) {
        const auto now = std::chrono::steady_clock::now();
        // With a wait of 30 seconds, a call 10 seconds after a failure returns at once and one
        // after 31 seconds tries again.
        if (failedAt_ && now - *failedAt_ < retryAfter_)
            return nullptr;
        try {
            PostgreSQLHandlePtr made = PostgreSQLHandle::Open(address_, password_);
            if (!searchPath_.isEmpty())
                made->SetSearchPath(searchPath_);
            Replace(std::move(made));
            failedAt_.reset();
        } catch (const DatabaseException&) {
            // Meanwhile the main connection serves.
            Replace(nullptr);
            failedAt_ = now;
            return nullptr;
        }
    }
    lent_ = true;
    return connection_;
}

// A handle that is no longer connection_, as after Close, is ignored. IsLost is tested before
// TransactionStatus, which would make a lost connection again.
void PostgreSQLSpareConnection::GiveBack(PostgreSQLHandlePtr connection) noexcept
{
    if (!connection || connection != connection_)
        return;
    lent_ = false;
    // A lost connection is not made again here, where nothing may fail.
    if (!connection->IsOpen() || connection->IsLost() || connection->TransactionStatus() != PQTRANS_IDLE
        || connection->SearchPath() != searchPath_) {
        connection->Close();
        Replace(nullptr);
    }
}

void PostgreSQLSpareConnection::Close() noexcept
{
    // A reader may share the handle, so dropping the pointer alone would not end the connection.
    if (connection_)
        connection_->Close();
    Replace(nullptr);
    closed_ = true;
}

void PostgreSQLSpareConnection::Cancel() noexcept
{
    const std::lock_guard lock(replacing_);
    if (connection_)
        connection_->Cancel();
}

void PostgreSQLSpareConnection::Replace(PostgreSQLHandlePtr connection) noexcept
{
    const std::lock_guard lock(replacing_);
    connection_ = std::move(connection);
}
