#pragma once

#include "platform/db/postgres/PostgreSQLValues.h"

#include <QString>
#include <functional>
#include <libpq-fe.h>
#include <memory>
#include <mutex>
#include <vector>

class QSocketNotifier;

// Internal to platform/db/postgres: the open server connection as one shared
// object, so that a RowSet or a prepared statement made from a database
// stays safe when the database object is closed or destroyed first.
//
// A connection the server or the network dropped is reported once, as
// "lost" (of kind NoConnection), and made again by the next request. A
// transaction that was open then is gone with it: until the client rolls it
// back (which then only forgets it) every request fails as lost, so that
// nothing the client meant to be one transaction is half stored.

struct PostgreSQLResultFreer
{
    void operator()(PGresult* result) const noexcept { PQclear(result); }
};
using PostgreSQLResultPtr = std::unique_ptr<PGresult, PostgreSQLResultFreer>;

class PostgreSQLHandle
{
public:
    // Connects to the server at address (see PostgreSQLAddress) with UTF-8
    // text and ISO dates. A password given here is used instead of libpq's
    // own sources and never appears in a message. Throws DatabaseException,
    // of kind NeedsPassword when the server wants a password it was not given.
    static std::shared_ptr<PostgreSQLHandle> Open(const QString& address, const QString& password = {});
    ~PostgreSQLHandle();
    PostgreSQLHandle(const PostgreSQLHandle&) = delete;
    PostgreSQLHandle& operator=(const PostgreSQLHandle&) = delete;

    bool IsOpen() const { return connection_ != nullptr; }
    PGTransactionStatusType TransactionStatus() { return PQtransactionStatus(Get()); }
    void Close() noexcept;
    // Asks the server to abandon the statement the connection runs now; safe
    // from any thread, and a connection running nothing is left as it is.
    void Cancel() noexcept;

    bool IsLost() const { return lost_; }
    bool LostInTransaction() const { return lost_ && lostInTransaction_; }
    void ForgetLostTransaction() { lostInTransaction_ = false; }

    // Calls `notified` from the event loop with the payload of each
    // notification on `channel` that another connection sends; the
    // listening outlives a lost connection.
    void Listen(const QString& channel, std::function<void(const QString& payload)> notified);

    // Makes the schema (quoted) the one unqualified names are found in, for
    // this session and every one made again after a lost connection.
    void SetSearchPath(const QString& quotedSchema);
    const QString& SearchPath() const { return searchPath_; }

    // Runs one statement whose values are numbered $1 ... $n. Inside a
    // transaction a failing statement undoes only itself, as on SQLite: the
    // transaction goes on and can still be committed or rolled back. Throws
    // DatabaseException with the server's message.
    PostgreSQLResultPtr Run(const QString& sql, PostgreSQLValues::Parameters& values);
    PostgreSQLResultPtr Run(const QString& sql);
    // Has the server check a statement without running it; throws as Run does.
    void Check(const QString& sql, PostgreSQLValues::Parameters& values);
    // Begins a transaction. Nothing has been asked of it yet, so a
    // connection found lost (a server restarted meanwhile) is made again and
    // the transaction begun there.
    void Begin();
    // Runs one statement as it is, without Run's undoing of a failed one:
    // for a caller that keeps a transaction of its own on this connection
    // (a cursor read in parts) and ends it itself.
    PostgreSQLResultPtr RunInOwnTransaction(const QString& sql, PostgreSQLValues::Parameters& values);

private:
    struct Listener
    {
        QString Channel;
        std::function<void(const QString& payload)> Notified;
    };
    struct Notification
    {
        QString Channel;
        QString Payload;
    };

    PostgreSQLHandle(PGconn* connection, QString address, QString password);
    QString WithoutSecrets(const QString& message) const;
    // The connection, made again first when it was lost.
    PGconn* Get();
    void SetUpSession();
    // What Cancel sends, for the session now connected (a session made again
    // runs in another server process).
    void RenewCancel() noexcept;
    void Reconnect();
    void MarkLost(bool inTransaction);
    [[noreturn]] void ThrowLost(bool inTransaction);
    void WatchSocket();
    void ReadNotifications();
    void TakeNotifications();
    void DeliverNotifications();
    // Sends one request and waits for its result, undoing only it when it
    // fails inside a transaction (see Run).
    PostgreSQLResultPtr Guarded(const std::function<PGresult*(PGconn*)>& send);
    PostgreSQLResultPtr Alone(const std::function<PGresult*(PGconn*)>& send);
    void RunQuietly(const char* sql) noexcept;
    // For a request that changes nothing on the server: a connection found
    // lost outside a transaction is made again and the request sent once
    // more, so that a server restarted meanwhile costs the user nothing.
    PostgreSQLResultPtr HarmlessRequest(const std::function<PostgreSQLResultPtr()>& request);
    [[noreturn]] void ThrowError(const PGresult* result) const;

    PGconn* connection_;
    // Only to keep any piece of them out of messages.
    QString address_;
    QString password_;
    bool lost_ = false;
    bool lostInTransaction_ = false;
    QString searchPath_;
    std::vector<Listener> listeners_;
    std::vector<Notification> pending_;
    std::unique_ptr<QSocketNotifier> socketWatch_;
    std::mutex cancelLock_;
    PGcancel* cancel_ = nullptr;
};

using PostgreSQLHandlePtr = std::shared_ptr<PostgreSQLHandle>;
