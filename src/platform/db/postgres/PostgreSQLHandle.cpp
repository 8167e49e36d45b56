#include "platform/db/postgres/PostgreSQLHandle.h"

#include "platform/db/DatabaseException.h"
#include "platform/db/postgres/PostgreSQLAddress.h"

#include <QSocketNotifier>
#include <QStringList>
#include <QTimer>
#include <algorithm>
#include <utility>

namespace {

// Class 23 is the server's "integrity constraint violation"; beside it only
// a statement cancelled is told apart.
DatabaseError::Kind KindOf(const QByteArray& sqlState)
{
    if (sqlState.startsWith("23"))
        return DatabaseError::Kind::Constraint;
    if (sqlState == "57014") // query_canceled, as Cancel asks
        return DatabaseError::Kind::Interrupted;
    return DatabaseError::Kind::Other;
}

QString ListenStatement(const QString& channel)
{
    return QStringLiteral("LISTEN \"%1\"").arg(QString(channel).replace(u'"', QStringLiteral("\"\"")));
}

// The server's notices (such as "table does not exist, skipping") are not errors.
void IgnoreNotice(void*, const char*) {}

// The address is read as libpq reads a dbname that holds settings; a
// password given here comes after it and so wins.
PGconn* ConnectTo(const QString& address, const QString& password)
{
    const QByteArray addressText = address.toUtf8();
    const QByteArray passwordText = password.toUtf8();
    const char* const keywords[]{"dbname", password.isEmpty() ? nullptr : "password", nullptr};
    const char* const values[]{addressText.constData(), passwordText.constData(), nullptr};
    return PQconnectdbParams(keywords, values, 1);
}

PGresult* ExecuteWith(PGconn* connection, const QByteArray& sql, PostgreSQLValues::Parameters& values)
{
    return PQexecParams(connection, sql.constData(), values.Count(), values.Types(), values.Values(), values.Lengths(),
                        values.Formats(), 0);
}

} // namespace

std::shared_ptr<PostgreSQLHandle> PostgreSQLHandle::Open(const QString& givenAddress, const QString& password)
{
    const QString address = PostgreSQLAddress::ForLibpq(givenAddress);
    PostgreSQLAddress::CheckHasNoPassword(address);
    PGconn* connection = ConnectTo(address, password);
    if (!connection)
        throw DatabaseException(QStringLiteral("Out of memory while connecting to the server."),
                                DatabaseError::Kind::NoConnection);
    std::shared_ptr<PostgreSQLHandle> handle(new PostgreSQLHandle(connection, address, password));
    if (PQstatus(connection) != CONNECTION_OK) {
        const QString message = handle->WithoutSecrets(QString::fromUtf8(PQerrorMessage(connection)).trimmed());
        // A server that asks for a password it did not get, or refused the
        // one it got, is worth asking the user again.
        const bool wantsPassword =
            PQconnectionNeedsPassword(connection) || (PQconnectionUsedPassword(connection) && !password.isEmpty());
        handle->Close();
        throw DatabaseException(message,
                                wantsPassword ? DatabaseError::Kind::NeedsPassword : DatabaseError::Kind::NoConnection);
    }
    handle->SetUpSession();
    handle->RenewCancel();
    return handle;
}

PostgreSQLHandle::PostgreSQLHandle(PGconn* connection, QString address, QString password)
    : connection_(connection), address_(std::move(address)), password_(std::move(password))
{
}

PostgreSQLHandle::~PostgreSQLHandle()
{
    Close();
}

void PostgreSQLHandle::Close() noexcept
{
    socketWatch_.reset();
    {
        const std::lock_guard lock(cancelLock_);
        PQfreeCancel(cancel_);
        cancel_ = nullptr;
    }
    if (connection_)
        PQfinish(connection_);
    connection_ = nullptr;
}

void PostgreSQLHandle::RenewCancel() noexcept
{
    PGcancel* renewed = PQgetCancel(connection_);
    const std::lock_guard lock(cancelLock_);
    PQfreeCancel(cancel_);
    cancel_ = renewed;
}

// libpq reads the cancel object only, never the connection, so the thread
// using the connection goes on undisturbed until the server answers it.
void PostgreSQLHandle::Cancel() noexcept
{
    const std::lock_guard lock(cancelLock_);
    if (!cancel_)
        return;
    char reason[256];
    PQcancel(cancel_, reason, sizeof reason);
}

// What every session of the program has, the first and each made again.
void PostgreSQLHandle::SetUpSession()
{
    PQsetNoticeProcessor(connection_, IgnoreNotice, nullptr);
    if (PQsetClientEncoding(connection_, "UTF8") != 0)
        ThrowError(nullptr);
    Run(QStringLiteral("SET DateStyle TO ISO, YMD"));
    if (!searchPath_.isEmpty())
        Run(QStringLiteral("SET search_path TO ") + searchPath_);
    QStringList channels;
    for (const Listener& listener : listeners_) {
        if (channels.contains(listener.Channel))
            continue;
        channels << listener.Channel;
        Run(ListenStatement(listener.Channel));
    }
    if (!listeners_.empty())
        WatchSocket();
}

void PostgreSQLHandle::SetSearchPath(const QString& quotedSchema)
{
    Run(QStringLiteral("SET search_path TO ") + quotedSchema);
    searchPath_ = quotedSchema;
}

PGconn* PostgreSQLHandle::Get()
{
    if (!connection_)
        throw DatabaseException(QStringLiteral("The database is not connected."));
    if (lost_)
        Reconnect();
    return connection_;
}

void PostgreSQLHandle::Reconnect()
{
    if (lostInTransaction_)
        ThrowLost(true);
    PQreset(connection_);
    if (PQstatus(connection_) != CONNECTION_OK)
        throw DatabaseException(
            QStringLiteral("The connection to the library server was lost, and it cannot be made again: %1")
                .arg(WithoutSecrets(QString::fromUtf8(PQerrorMessage(connection_)).trimmed())),
            DatabaseError::Kind::NoConnection);
    lost_ = false;
    SetUpSession();
    RenewCancel();
}

void PostgreSQLHandle::MarkLost(bool inTransaction)
{
    socketWatch_.reset();
    if (!lost_)
        lostInTransaction_ = inTransaction;
    lost_ = true;
}

void PostgreSQLHandle::ThrowLost(bool inTransaction)
{
    MarkLost(inTransaction);
    throw DatabaseException(inTransaction ? QStringLiteral("The connection to the library server was lost, and "
                                                           "what was not yet saved with it.")
                                          : QStringLiteral("The connection to the library server was lost."),
                            DatabaseError::Kind::NoConnection);
}

void PostgreSQLHandle::Listen(const QString& channel, std::function<void(const QString& payload)> notified)
{
    const bool listening = std::any_of(listeners_.begin(), listeners_.end(),
                                       [&channel](const Listener& listener) { return listener.Channel == channel; });
    if (!listening)
        Run(ListenStatement(channel));
    listeners_.push_back({channel, std::move(notified)});
    WatchSocket();
}

void PostgreSQLHandle::WatchSocket()
{
    socketWatch_ = std::make_unique<QSocketNotifier>(PQsocket(connection_), QSocketNotifier::Read);
    QObject::connect(socketWatch_.get(), &QSocketNotifier::activated, [this] { ReadNotifications(); });
}

// A connection that fails here is not reported: nobody asked for anything.
// The next request makes it again.
void PostgreSQLHandle::ReadNotifications()
{
    // Once the connection is gone its transaction state is unknown: it is
    // read before.
    const bool inTransaction = PQtransactionStatus(connection_) != PQTRANS_IDLE;
    if (PQconsumeInput(connection_) == 0 || PQstatus(connection_) != CONNECTION_OK) {
        MarkLost(inTransaction);
        return;
    }
    DeliverNotifications();
}

// Takes libpq's waiting notifications, leaving out the program's own: its
// windows show their own changes already.
void PostgreSQLHandle::TakeNotifications()
{
    const int ownProcess = PQbackendPID(connection_);
    while (PGnotify* notification = PQnotifies(connection_)) {
        if (notification->be_pid != ownProcess)
            pending_.push_back({QString::fromUtf8(notification->relname), QString::fromUtf8(notification->extra)});
        PQfreemem(notification);
    }
}

void PostgreSQLHandle::DeliverNotifications()
{
    TakeNotifications();
    const std::vector<Notification> arrived = std::exchange(pending_, {});
    // A listener may make requests, or listen again, as it is told.
    const std::vector<Listener> listeners = listeners_;
    for (const Notification& notification : arrived) {
        for (const Listener& listener : listeners) {
            if (listener.Channel == notification.Channel)
                listener.Notified(notification.Payload);
        }
    }
}

void PostgreSQLHandle::ThrowError(const PGresult* result) const
{
    // The server's message alone, without "ERROR:" and the quoted statement;
    // failures on the client's side (a lost connection) have only libpq's text.
    const char* primary = result ? PQresultErrorField(result, PG_DIAG_MESSAGE_PRIMARY) : nullptr;
    const char* state = result ? PQresultErrorField(result, PG_DIAG_SQLSTATE) : nullptr;
    QString message = QString::fromUtf8(primary ? primary : PQerrorMessage(connection_)).trimmed();
    const QByteArray sqlState(state ? state : "");
    throw DatabaseException(WithoutSecrets(message), KindOf(sqlState), QString::fromLatin1(sqlState));
}

QString PostgreSQLHandle::WithoutSecrets(const QString& message) const
{
    QString result = PostgreSQLAddress::Redacted(message, address_);
    if (!password_.isEmpty())
        result.replace(password_, QStringLiteral("****"));
    return result;
}

PostgreSQLResultPtr PostgreSQLHandle::Alone(const std::function<PGresult*(PGconn*)>& send)
{
    PGconn* connection = Get();
    const bool inTransaction = PQtransactionStatus(connection) != PQTRANS_IDLE;
    PostgreSQLResultPtr result(send(connection));
    const ExecStatusType status = result ? PQresultStatus(result.get()) : PGRES_FATAL_ERROR;
    if (PQstatus(connection) != CONNECTION_OK)
        ThrowLost(inTransaction);
    if (status != PGRES_COMMAND_OK && status != PGRES_TUPLES_OK)
        ThrowError(result.get());
    // Notifications that arrived during the request are handed on from the
    // event loop, never in the middle of the caller's work.
    if (socketWatch_) {
        TakeNotifications();
        if (!pending_.empty())
            QTimer::singleShot(0, socketWatch_.get(), [this] { DeliverNotifications(); });
    }
    return result;
}

void PostgreSQLHandle::RunQuietly(const char* sql) noexcept
{
    PQclear(PQexec(connection_, sql));
}

PostgreSQLResultPtr PostgreSQLHandle::Guarded(const std::function<PGresult*(PGconn*)>& send)
{
    if (PQtransactionStatus(Get()) != PQTRANS_INTRANS)
        return Alone(send);
    Alone([](PGconn* connection) { return PQexec(connection, "SAVEPOINT tomekeep_statement"); });
    try {
        PostgreSQLResultPtr result = Alone(send);
        // A COMMIT or ROLLBACK has ended the transaction, and the savepoint with it.
        if (PQtransactionStatus(connection_) == PQTRANS_INTRANS)
            RunQuietly("RELEASE SAVEPOINT tomekeep_statement");
        return result;
    } catch (const DatabaseException&) {
        if (PQtransactionStatus(connection_) == PQTRANS_INERROR) {
            RunQuietly("ROLLBACK TO SAVEPOINT tomekeep_statement");
            RunQuietly("RELEASE SAVEPOINT tomekeep_statement");
        }
        throw;
    }
}

PostgreSQLResultPtr PostgreSQLHandle::Run(const QString& sql, PostgreSQLValues::Parameters& values)
{
    const QByteArray text = sql.toUtf8();
    return Guarded([&](PGconn* connection) { return ExecuteWith(connection, text, values); });
}

PostgreSQLResultPtr PostgreSQLHandle::Run(const QString& sql)
{
    PostgreSQLValues::Parameters none;
    return Run(sql, none);
}

PostgreSQLResultPtr PostgreSQLHandle::HarmlessRequest(const std::function<PostgreSQLResultPtr()>& request)
{
    try {
        return request();
    } catch (const DatabaseException& error) {
        if (!error.NoConnection() || !lost_ || lostInTransaction_)
            throw;
    }
    return request();
}

void PostgreSQLHandle::Check(const QString& sql, PostgreSQLValues::Parameters& values)
{
    const QByteArray text = sql.toUtf8();
    HarmlessRequest([&] {
        return Guarded([&](PGconn* connection) {
            return PQprepare(connection, "", text.constData(), values.Count(), values.Types());
        });
    });
}

void PostgreSQLHandle::Begin()
{
    HarmlessRequest([this] { return Alone([](PGconn* connection) { return PQexec(connection, "BEGIN"); }); });
}

PostgreSQLResultPtr PostgreSQLHandle::RunInOwnTransaction(const QString& sql, PostgreSQLValues::Parameters& values)
{
    const QByteArray text = sql.toUtf8();
    return Alone([&](PGconn* connection) { return ExecuteWith(connection, text, values); });
}
