#include "platform/db/postgres/PostgreSQLHandle.h"

#include "platform/db/DatabaseException.h"
#include "platform/db/postgres/ErrorCodes.h"
#include "platform/db/postgres/PostgreSQLAddress.h"

namespace {

int ErrorNumberOf(const char* sqlState)
{
    const QByteArray state(sqlState ? sqlState : "");
    if (state.startsWith("23"))
        return ErrorCodes::Constraint;
    return ErrorCodes::Error;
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

std::shared_ptr<PostgreSQLHandle> PostgreSQLHandle::Open(const QString& address, const QString& password)
{
    PostgreSQLAddress::CheckHasNoPassword(address);
    PGconn* connection = ConnectTo(address, password);
    if (!connection)
        throw DatabaseException(QStringLiteral("Out of memory while connecting to the server."), ErrorCodes::CantOpen);
    std::shared_ptr<PostgreSQLHandle> handle(new PostgreSQLHandle(connection, address, password));
    if (PQstatus(connection) != CONNECTION_OK) {
        const QString message = handle->WithoutSecrets(QString::fromUtf8(PQerrorMessage(connection)).trimmed());
        // A server that asks for a password it did not get, or refused the
        // one it got, is worth asking the user again.
        const bool wantsPassword =
            PQconnectionNeedsPassword(connection) || (PQconnectionUsedPassword(connection) && !password.isEmpty());
        handle->Close();
        throw DatabaseException(message, wantsPassword ? ErrorCodes::Auth : ErrorCodes::CantOpen);
    }
    PQsetNoticeProcessor(connection, IgnoreNotice, nullptr);
    if (PQsetClientEncoding(connection, "UTF8") != 0)
        handle->ThrowError(nullptr);
    handle->Run(QStringLiteral("SET DateStyle TO ISO, YMD"));
    return handle;
}

PostgreSQLHandle::~PostgreSQLHandle()
{
    Close();
}

void PostgreSQLHandle::Close() noexcept
{
    if (connection_)
        PQfinish(connection_);
    connection_ = nullptr;
}

PGconn* PostgreSQLHandle::Get() const
{
    if (!connection_)
        throw DatabaseException(QStringLiteral("The database is not connected."));
    return connection_;
}

void PostgreSQLHandle::ThrowError(const PGresult* result) const
{
    // The server's message alone, without "ERROR:" and the quoted statement;
    // failures on the client's side (a lost connection) have only libpq's text.
    const char* primary = result ? PQresultErrorField(result, PG_DIAG_MESSAGE_PRIMARY) : nullptr;
    const char* state = result ? PQresultErrorField(result, PG_DIAG_SQLSTATE) : nullptr;
    QString message = QString::fromUtf8(primary ? primary : PQerrorMessage(connection_)).trimmed();
    throw DatabaseException(WithoutSecrets(message), ErrorNumberOf(state));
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
    PostgreSQLResultPtr result(send(Get()));
    const ExecStatusType status = result ? PQresultStatus(result.get()) : PGRES_FATAL_ERROR;
    if (status != PGRES_COMMAND_OK && status != PGRES_TUPLES_OK)
        ThrowError(result.get());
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

void PostgreSQLHandle::Check(const QString& sql, PostgreSQLValues::Parameters& values)
{
    const QByteArray text = sql.toUtf8();
    Guarded([&](PGconn* connection) {
        return PQprepare(connection, "", text.constData(), values.Count(), values.Types());
    });
}

PostgreSQLResultPtr PostgreSQLHandle::RunInOwnTransaction(const QString& sql, PostgreSQLValues::Parameters& values)
{
    const QByteArray text = sql.toUtf8();
    return Alone([&](PGconn* connection) { return ExecuteWith(connection, text, values); });
}
