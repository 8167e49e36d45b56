#pragma once

#include "platform/db/postgres/PostgreSQLHandle.h"

#include <QString>
#include <chrono>
#include <memory>
#include <mutex>
#include <optional>

// Internal to platform/db/postgres: a second connection of the database's
// own, beside its main one, on which one result at a time is read in parts
// (see PostgreSQLCursor). Such a result keeps its connection until it is
// read or closed, while the main connection goes on with other statements
// and transactions (the form loads a book while the list is still being
// read). One spare connection at most: a client holds two connections on the
// server, not one per open result.
//
// The connection is made on first need, with the main one's address and
// password, and kept for the next result. When it cannot be made (the server
// may allow no more connections) or is lent already, Lend answers nullptr
// and the caller reads the result whole on the main connection instead. One
// that could not be made is tried again once `retryAfter` has passed, not
// on every select, which would wait for the server each time.
class PostgreSQLSpareConnection
{
public:
    static constexpr std::chrono::milliseconds DefaultRetryAfter{30'000};

    PostgreSQLSpareConnection(QString address, QString password,
                              std::chrono::milliseconds retryAfter = DefaultRetryAfter);
    ~PostgreSQLSpareConnection();
    PostgreSQLSpareConnection(const PostgreSQLSpareConnection&) = delete;
    PostgreSQLSpareConnection& operator=(const PostgreSQLSpareConnection&) = delete;

    // The connection, for one reader until it gives it back; nullptr when
    // there is none to lend.
    PostgreSQLHandlePtr Lend();
    // Takes the connection back once its reader has ended its transaction; a
    // connection left in a transaction, or lost, is closed instead (the next
    // Lend makes a new one).
    void GiveBack(PostgreSQLHandlePtr connection) noexcept;
    // Ends the connection, lent or not: a reader can no longer reach the
    // server, as with the main connection closed. Nothing is lent after.
    void Close() noexcept;
    // The search path of the main connection, for every spare one made from
    // now on; one made before it is ended once it is not lent.
    void SetSearchPath(const QString& quotedSchema);
    // Cancels what the connection runs now (see PostgreSQLHandle::Cancel),
    // from any thread.
    void Cancel() noexcept;

private:
    // The connection, replaced under the lock that Cancel takes.
    void Replace(PostgreSQLHandlePtr connection) noexcept;

    QString address_;
    QString password_;
    QString searchPath_;
    std::chrono::milliseconds retryAfter_;
    PostgreSQLHandlePtr connection_;
    std::mutex replacing_;
    bool lent_ = false;
    bool closed_ = false;
    // When the last connection that could not be made was tried.
    std::optional<std::chrono::steady_clock::time_point> failedAt_;
};

using PostgreSQLSparePtr = std::shared_ptr<PostgreSQLSpareConnection>;
