/*
 * Builds a library for one test behind a common interface: the SQLite kind hands its work to
 * TempLibrary, the PostgreSQL kind talks to the server through libpq. The factory functions pick
 * the kind and give nullptr when no server address is set. The PostgreSQL constructor connects,
 * creates a schema, fills it as far as asked and composes an address that leads into it; the
 * destructor drops the schema again. The server's address and password come from environment
 * variables.
 */
#include "support/ContractLibrary.h"

#include "support/TempLibrary.h"

#include <QFile>
#include <QUuid>
#include <libpq-fe.h>
#include <stdexcept>
#include <vector>

namespace {

QString ReadFile(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw std::runtime_error(QStringLiteral("ContractLibrary: cannot read %1").arg(path).toStdString());
    return QString::fromUtf8(file.readAll());
}

class SQLiteLibrary final : public ContractLibrary
{
public:
    explicit SQLiteLibrary(bool withSampleBooks) : library_(withSampleBooks) {}

    QString Address() const override { return library_.Path(); }
    QString SchemaName() const override { return QStringLiteral("main"); }
    QVariant QueryValue(const QString& sql, const QVariantList& values) const override
    {
        return library_.QueryValue(sql, values);
    }
    void Execute(const QString& sql) const override { library_.Execute(sql); }
    void AddGeneratedBooks(int count) override { library_.AddGeneratedBooks(count); }

private:
    TempLibrary library_;
};

// NoBooks runs no script at all; SampleBooks runs the same script as EmptyBooks and then the
// INSERT taken from seed.sql.
enum class ServerContents {
    NoBooks,
    EmptyBooks,
    SampleBooks,
};

// Over libpq itself, in a schema named for this library alone.
class PostgreSQLLibrary final : public ContractLibrary
{
public:
    // Id128 gives 32 hex digits without dashes, so the name needs no quoting in SQL and, at 14 +
    // 32 = 46 characters, stays below PostgreSQL's limit of 63.
    explicit PostgreSQLLibrary(ServerContents contents)
        : schema_(QStringLiteral("tomekeep_test_") + QUuid::createUuid().toString(QUuid::Id128))
    {
        const QString server = TestServerAddress();
        // An address that already has a query part, such as "...?sslmode=disable", is continued
        // with "&"; one without gets "?". %3D is the "=" of search_path, encoded because it stands
        // inside a URI parameter.
        const QString separator = server.contains(QLatin1Char('?')) ? QStringLiteral("&") : QStringLiteral("?");
        address_ = server + separator + QStringLiteral("options=-csearch_path%3D") + schema_;
        // This connection uses the plain address, as the schema does not exist yet; hence the SET
        // search_path in the next statement, which the unqualified table names below rely on.
        Connect(server);
        Execute(QStringLiteral("CREATE SCHEMA %1; SET search_path TO %1;").arg(schema_));
        if (contents != ServerContents::NoBooks)
            Execute(ReadFile(QStringLiteral(TOMEKEEP_SOURCE_DIR "/resources/books-postgres.sql")));
        if (contents == ServerContents::SampleBooks)
            Execute(SampleBooks());
    }

    ~PostgreSQLLibrary() override
    {
        // The outcome is not checked, since an exception must not leave a destructor. CASCADE is
        // needed because the schema may still hold tables.
        PQclear(PQexec(connection_, QStringLiteral("DROP SCHEMA %1 CASCADE").arg(schema_).toUtf8().constData()));
        PQfinish(connection_);
    }

    QString Address() const override { return address_; }
    QString SchemaName() const override { return schema_; }

    QVariant QueryValue(const QString& sql, const QVariantList& values) const override
    {
        // "?" becomes $1, $2, ...: the tests' own SQL has none inside literals.
        QString numbered;
        // "a = ? AND b = ?" becomes "a = $1 AND b = $2", so values are matched by position.
        int number = 0;
        for (const QChar c : sql)
            numbered += c == QLatin1Char('?') ? QStringLiteral("$%1").arg(++number) : QString(c);
        // texts owns the bytes that pointers refers to, so it has to live until PQexecParams
        // returns. A null QVariant becomes a null pointer, which libpq sends as NULL, unlike an
        // empty string.
        std::vector<QByteArray> texts;
        std::vector<const char*> pointers;
        for (const QVariant& value : values)
            texts.push_back(value.toString().toUtf8());
        for (size_t i = 0; i < texts.size(); ++i)
            pointers.push_back(values[static_cast<qsizetype>(i)].isNull() ? nullptr : texts[i].constData());
        // Without parameter types the server infers them from the statement; the final 0 asks for
        // results as text.
        PGresult* result = PQexecParams(connection_, numbered.toUtf8().constData(), static_cast<int>(pointers.size()),
                                        nullptr, pointers.data(), nullptr, nullptr, 0);
        QVariant value;
        // The value is copied out before Check, which frees the result.
        if (Succeeded(result) && PQntuples(result) > 0 && PQnfields(result) > 0 && !PQgetisnull(result, 0, 0))
            value = QString::fromUtf8(PQgetvalue(result, 0, 0));
        Check(result);
        return value;
    }

    void Execute(const QString& sql) const override { Check(PQexec(connection_, sql.toUtf8().constData())); }

    void AddGeneratedBooks(int count) override
    {
        // Authors repeat in tens: n = 10 gives "Author 10" and n = 11 gives "Author 1" again. A
        // count of 0 inserts nothing.
        Execute(
            QStringLiteral("INSERT INTO Books (BookName, Author, SeriesNumber, Review) "
                           "SELECT 'Book ' || n, 'Author ' || ((n - 1) % 10 + 1), n, 'A review of book ' || n || '.' "
                           "FROM generate_series(1, %1) AS n")
                .arg(count));
    }

private:
    void Connect(const QString& server)
    {
        connection_ = PQconnectdb(server.toUtf8().constData());
        if (PQstatus(connection_) != CONNECTION_OK) {
            // Copied before PQfinish, which frees the connection and its message with it. The
            // connection is closed here because the destructor does not run when the constructor
            // throws.
            const std::string message = PQerrorMessage(connection_);
            PQfinish(connection_);
            throw std::runtime_error("ContractLibrary: cannot reach the test server: " + message);
        }
        // Replaces libpq's default processor, which prints notices to stderr.
        PQsetNoticeProcessor(
            connection_, [](void*, const char*) {}, nullptr);
    }

    // A null result counts as failed too, as PQresultStatus reports it as a fatal error.
    static bool Succeeded(const PGresult* result)
    {
        const ExecStatusType status = PQresultStatus(result);
        return status == PGRES_COMMAND_OK || status == PGRES_TUPLES_OK;
    }

    // Clears the result; throws when the server refused the statement.
    void Check(PGresult* result) const
    {
        // The status is read before the result is freed; the message can wait, as it belongs to
        // the connection.
        const bool succeeded = Succeeded(result);
        PQclear(result);
        if (!succeeded)
            throw std::runtime_error(std::string("ContractLibrary: ") + PQerrorMessage(connection_));
    }

    // The sample books of seed.sql: its INSERT is plain SQL that both databases take.
    static QString SampleBooks()
    {
        const QString seed = ReadFile(TempLibrary::SeedSqlPath());
        const qsizetype start = seed.indexOf(QLatin1String("INSERT INTO Books"));
        const qsizetype end = seed.indexOf(QLatin1String(");\n"), start);
        if (start < 0 || end < 0)
            throw std::runtime_error("ContractLibrary: seed.sql holds no INSERT INTO Books");
        // end is the position of ")", so + 2 keeps ")" and ";": with start 100 and end 500, 402
        // characters are taken.
        return seed.mid(start, end + 2 - start);
    }

    QString schema_;
    QString address_;
    PGconn* connection_ = nullptr;
};

} // namespace

std::unique_ptr<ContractLibrary> ContractLibrary::Make(DatabaseKind kind, bool withSampleBooks)
{
    if (kind == DatabaseKind::SQLite)
        return std::make_unique<SQLiteLibrary>(withSampleBooks);
    if (TestServerAddress().isEmpty())
        return nullptr;
    return std::make_unique<PostgreSQLLibrary>(withSampleBooks ? ServerContents::SampleBooks
                                                               : ServerContents::EmptyBooks);
}

std::unique_ptr<ContractLibrary> ContractLibrary::MakeServerSchemaWithoutBooks()
{
    if (TestServerAddress().isEmpty())
        return nullptr;
    return std::make_unique<PostgreSQLLibrary>(ServerContents::NoBooks);
}

QString TestServerAddress()
{
    return qEnvironmentVariable("TOMEKEEP_PG_URL");
}

QString TestServerPassword()
{
    // Only the first line is read, and the password is its fifth field, index 4; value() gives an
    // empty one when there are fewer fields.
    QFile passwords(qEnvironmentVariable("PGPASSFILE"));
    if (!passwords.open(QIODevice::ReadOnly))
        return {};
    // host:port:database:user:password
    return QString::fromUtf8(passwords.readLine().trimmed().split(':').value(4));
}

WithoutPasswordFile::WithoutPasswordFile() : passwordFile_(qgetenv("PGPASSFILE"))
{
    qputenv("PGPASSFILE", "/nonexistent");
}

WithoutPasswordFile::~WithoutPasswordFile()
{
    qputenv("PGPASSFILE", passwordFile_);
}
