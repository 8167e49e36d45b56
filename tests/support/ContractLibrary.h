#pragma once

#include <QByteArray>
#include <QString>
#include <QVariant>
#include <QVariantList>
#include <memory>

// The databases that the database-contract tests run against.
enum class DatabaseKind {
    SQLite,
    PostgreSQL,
};

// A library of one test's own on either database, built with the same Books
// and sample books: a SQLite file from resources/seed.sql (TempLibrary), or
// a schema of its own on the test server named by TOMEKEEP_PG_URL (see
// scripts/pg-cluster.sh), dropped with the object.
//
// The helpers reach the library through a connection of their own, never the
// program's database classes, so that a test can check what really landed.
// QueryValue gives the first column of the first row; on PostgreSQL every
// value comes as its text (an invalid QVariant for NULL or no row).
class ContractLibrary
{
public:
    // nullptr for PostgreSQL when TOMEKEEP_PG_URL is not set.
    static std::unique_ptr<ContractLibrary> Make(DatabaseKind kind, bool withSampleBooks = true);
    // A schema of its own on the test server without any table, for what
    // makes Books itself; nullptr when TOMEKEEP_PG_URL is not set.
    static std::unique_ptr<ContractLibrary> MakeServerSchemaWithoutBooks();
    virtual ~ContractLibrary() = default;

    // What OpenLibraryDatabase takes to open this library.
    virtual QString Address() const = 0;
    // The schema that holds Books, for names written with one.
    virtual QString SchemaName() const = 0;
    virtual QVariant QueryValue(const QString& sql, const QVariantList& values = {}) const = 0;
    // Runs statements without result (several separated by ";" are fine).
    virtual void Execute(const QString& sql) const = 0;
    // Adds count books "Book 1"... with authors "Author 1".. "Author 10" and SeriesNumber 1..count.
    virtual void AddGeneratedBooks(int count) = 0;
    int BookCount() const { return QueryValue(QStringLiteral("SELECT COUNT(*) FROM Books")).toInt(); }
};

// The server address for the tests, empty when none is given.
QString TestServerAddress();
// The test server's password, from the password file the tests are given;
// empty without one.
QString TestServerPassword();

// While it lives, libpq finds no password file: only a password the program
// is given serves.
class WithoutPasswordFile
{
public:
    WithoutPasswordFile();
    ~WithoutPasswordFile();
    WithoutPasswordFile(const WithoutPasswordFile&) = delete;
    WithoutPasswordFile& operator=(const WithoutPasswordFile&) = delete;

private:
    QByteArray passwordFile_;
};

// Why a test that needs the server was skipped.
inline constexpr const char* NoTestServer = "No PostgreSQL server for the tests: set TOMEKEEP_PG_URL (make test does).";
