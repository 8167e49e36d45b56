/*
 * Builds an SQLite file from two scripts and reads and changes it through SQLite's C interface.
 * The constructor joins the scripts and runs them in a new file. After that a helper opens the
 * file, prepares, binds and steps what it needs, and the smart pointers release statement and
 * handle on return or on a throw. Since no handle outlives its call, the helpers hold no lock on
 * the file between calls.
 */
#include "support/TempLibrary.h"

#include "platform/db/sqlite/SQLiteDatabase.h"

#include <QDir>
#include <QFile>
#include <QStringList>
#include <sqlite3.h>

#include <memory>
#include <stdexcept>

namespace {

// With the v2 close, a handle that still has statements is freed once the last of them is
// finalized.
struct HandleCloser
{
    void operator()(sqlite3* handle) const { sqlite3_close_v2(handle); }
};
struct StatementFinalizer
{
    void operator()(sqlite3_stmt* statement) const { sqlite3_finalize(statement); }
};
using Handle = std::unique_ptr<sqlite3, HandleCloser>;
using Statement = std::unique_ptr<sqlite3_stmt, StatementFinalizer>;

// The handle must still be open here, because the error text is read from it and describes its
// latest failed call.
[[noreturn]] void Fail(const QString& what, sqlite3* handle)
{
    const QString detail = handle ? QString::fromUtf8(sqlite3_errmsg(handle)) : QString();
    throw std::runtime_error(QStringLiteral("TempLibrary: %1: %2").arg(what, detail).toStdString());
}

Handle Open(const QString& path, int flags)
{
    // SQLite takes the program's set-up only before it starts, and this may
    // be the first connection of the test.
    SQLiteDatabase::ConfigureProcess();
    sqlite3* raw = nullptr;
    const int rc = sqlite3_open_v2(QFile::encodeName(path).constData(), &raw, flags, nullptr);
    // SQLite usually hands back a handle even when opening fails. Owning it before the check lets
    // Fail read the reason and the throw close it.
    Handle handle(raw);
    if (rc != SQLITE_OK)
        Fail(QStringLiteral("cannot open %1").arg(path), handle.get());
    // Another connection may hold a lock, so wait up to 5000 ms for it instead of failing at once.
    sqlite3_busy_timeout(handle.get(), 5000);
    return handle;
}

// Runs the statements of sql in turn and stops at the first that fails. What ran before it stays,
// unless sql or the caller opened a transaction.
void Exec(sqlite3* handle, const QByteArray& sql)
{
    char* error = nullptr;
    if (sqlite3_exec(handle, sql.constData(), nullptr, nullptr, &error) != SQLITE_OK) {
        // The text belongs to SQLite: it is copied first, then freed, and only then thrown.
        const QString message = QString::fromUtf8(error ? error : "unknown error");
        sqlite3_free(error);
        throw std::runtime_error(QStringLiteral("TempLibrary: %1").arg(message).toStdString());
    }
}

// Compiles the first statement of sql only; text after it is ignored, so scripts go through Exec.
Statement Prepare(sqlite3* handle, const QString& sql)
{
    sqlite3_stmt* raw = nullptr;
    const QByteArray text = sql.toUtf8();
    if (sqlite3_prepare_v2(handle, text.constData(), static_cast<int>(text.size()), &raw, nullptr) != SQLITE_OK)
        Fail(QStringLiteral("cannot prepare \"%1\"").arg(sql), handle);
    return Statement(raw);
}

// Picks the storage class from the type the QVariant holds. Positions count from 1, as SQLite
// numbers its parameters.
void BindValue(sqlite3* handle, sqlite3_stmt* statement, int position, const QVariant& value)
{
    int rc = SQLITE_OK;
    if (!value.isValid() || value.isNull()) {
        rc = sqlite3_bind_null(statement, position);
    } else {
        switch (value.typeId()) {
        case QMetaType::Bool:
        case QMetaType::Int:
        case QMetaType::UInt:
        case QMetaType::LongLong:
        case QMetaType::ULongLong:
        case QMetaType::Long:
        // SQLite has one integer class, so booleans go in here as well: true is stored as 1.
        case QMetaType::Short: rc = sqlite3_bind_int64(statement, position, value.toLongLong()); break;
        case QMetaType::Double:
        case QMetaType::Float: rc = sqlite3_bind_double(statement, position, value.toDouble()); break;
        case QMetaType::QByteArray: {
            const QByteArray bytes = value.toByteArray();
            // SQLITE_TRANSIENT makes SQLite take its own copy during the call; bytes is gone at
            // the end of this block, before the statement is stepped.
            rc = sqlite3_bind_blob64(statement, position, bytes.constData(), static_cast<sqlite3_uint64>(bytes.size()),
                                     SQLITE_TRANSIENT);
            break;
        }
        // Other types are stored as the text QVariant makes of them.
        default: {
            const QByteArray text = value.toString().toUtf8();
            rc = sqlite3_bind_text64(statement, position, text.constData(), static_cast<sqlite3_uint64>(text.size()),
                                     SQLITE_TRANSIENT, SQLITE_UTF8);
        }
        }
    }
    if (rc != SQLITE_OK)
        Fail(QStringLiteral("cannot bind value %1").arg(position), handle);
}

// Makes a column name safe to place in SQL by doubling the quotes inside it: a"b becomes "a""b".
QString Quoted(const QString& identifier)
{
    QString doubled = identifier;
    doubled.replace(QLatin1Char('"'), QLatin1String("\"\""));
    return QLatin1Char('"') + doubled + QLatin1Char('"');
}

} // namespace

TempLibrary::TempLibrary(bool withSampleBooks)
{
    if (!folder_.isValid())
        throw std::runtime_error("TempLibrary: cannot create a temporary folder");
    path_ = QDir(folder_.path()).absoluteFilePath(QStringLiteral("Tomekeep.sqlite"));

    QByteArray script;
    // Table first, sample books second, run as one script. Nothing is put between the parts, so
    // the first must end with a complete statement.
    for (const QString& path : {BooksTableSqlPath(), SeedSqlPath()}) {
        QFile part(path);
        if (!part.open(QIODevice::ReadOnly))
            throw std::runtime_error(QStringLiteral("TempLibrary: cannot read %1").arg(path).toStdString());
        script += part.readAll();
    }

    // This is the one place that may create the file. The helpers open it without the create flag,
    // so a missing file is an error and not a new, empty library.
    Handle handle = Open(path_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE);
    Exec(handle.get(), script);
    if (!withSampleBooks)
        Exec(handle.get(), "DELETE FROM Books;");
}

TempLibrary::~TempLibrary() = default;

QString TempLibrary::Path() const
{
    return path_;
}

QString TempLibrary::Folder() const
{
    return folder_.path();
}

QString TempLibrary::BooksTableSqlPath()
{
    // The source folder is fixed when the tests are compiled, so the path does not depend on the
    // working directory.
    return QStringLiteral(TOMEKEEP_SOURCE_DIR "/resources/books-sqlite.sql");
}

QString TempLibrary::SeedSqlPath()
{
    return QStringLiteral(TOMEKEEP_SOURCE_DIR "/resources/seed.sql");
}

qint64 TempLibrary::AddBook(const QVariantMap& columnValues)
{
    Handle handle = Open(path_, SQLITE_OPEN_READWRITE);
    QString sql;
    // SQL has no INSERT with an empty column list, so a book without values needs this form.
    if (columnValues.isEmpty()) {
        sql = QStringLiteral("INSERT INTO Books DEFAULT VALUES");
    } else {
        QStringList names;
        QStringList marks;
        // Keys Author and BookName give ("Author","BookName") VALUES (?,?). The map is walked in
        // key order here and again when binding, so the third name always meets the third value.
        for (auto it = columnValues.cbegin(); it != columnValues.cend(); ++it) {
            names << Quoted(it.key());
            marks << QStringLiteral("?");
        }
        sql = QStringLiteral("INSERT INTO Books (%1) VALUES (%2)")
                  .arg(names.join(QLatin1Char(',')), marks.join(QLatin1Char(',')));
    }
    Statement statement = Prepare(handle.get(), sql);
    int position = 1;
    for (auto it = columnValues.cbegin(); it != columnValues.cend(); ++it)
        BindValue(handle.get(), statement.get(), position++, it.value());
    if (sqlite3_step(statement.get()) != SQLITE_DONE)
        Fail(QStringLiteral("cannot add a book"), handle.get());
    // SQLite keeps this number per connection, so it must be read from the handle that did the
    // insert.
    return sqlite3_last_insert_rowid(handle.get());
}

qint64 TempLibrary::AddGeneratedBooks(int count)
{
    Handle handle = Open(path_, SQLITE_OPEN_READWRITE);
    // One transaction spares a commit for each row. If a row fails, the throw closes the handle
    // with the transaction open and SQLite rolls it back, so no generated book stays.
    Exec(handle.get(), "BEGIN");
    Statement statement = Prepare(
        handle.get(), QStringLiteral("INSERT INTO Books (BookName, Author, SeriesNumber, Review) VALUES (?, ?, ?, ?)"));
    qint64 first = 0;
    for (int i = 1; i <= count; ++i) {
        // A statement that has been stepped must be reset before it takes new values; on the first
        // pass this changes nothing.
        sqlite3_reset(statement.get());
        BindValue(handle.get(), statement.get(), 1, QStringLiteral("Book %1").arg(i));
        // Ten authors in rotation: book 10 gets Author 10 and book 11 gets Author 1 again.
        BindValue(handle.get(), statement.get(), 2, QStringLiteral("Author %1").arg((i - 1) % 10 + 1));
        BindValue(handle.get(), statement.get(), 3, i);
        BindValue(handle.get(), statement.get(), 4, QStringLiteral("A review of book %1.").arg(i));
        if (sqlite3_step(statement.get()) != SQLITE_DONE)
            Fail(QStringLiteral("cannot add generated books"), handle.get());
        // Only the first key is kept. With a count of 0 the loop does not run and the result is 0.
        if (i == 1)
            first = sqlite3_last_insert_rowid(handle.get());
    }
    Exec(handle.get(), "COMMIT");
    return first;
}

void TempLibrary::RemoveAllBooks()
{
    Execute(QStringLiteral("DELETE FROM Books;"));
}

int TempLibrary::BookCount() const
{
    return QueryValue(QStringLiteral("SELECT COUNT(*) FROM Books")).toInt();
}

QVariant TempLibrary::QueryValue(const QString& sql, const QVariantList& values) const
{
    // Read-only, so a query cannot change the file it is checking.
    Handle handle = Open(path_, SQLITE_OPEN_READONLY);
    Statement statement = Prepare(handle.get(), sql);
    for (int i = 0; i < values.size(); ++i)
        BindValue(handle.get(), statement.get(), i + 1, values.at(i));
    const int rc = sqlite3_step(statement.get());
    if (rc == SQLITE_DONE)
        return {};
    if (rc != SQLITE_ROW)
        Fail(QStringLiteral("cannot run \"%1\"").arg(sql), handle.get());
    sqlite3_stmt* s = statement.get();
    switch (sqlite3_column_type(s, 0)) {
    case SQLITE_INTEGER: return QVariant(static_cast<qlonglong>(sqlite3_column_int64(s, 0)));
    case SQLITE_FLOAT: return QVariant(sqlite3_column_double(s, 0));
    case SQLITE_TEXT: {
        const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(s, 0));
        // The pointer belongs to the statement, so the text is copied before that is finalized.
        // The byte count is passed along, so the text does not end at a zero character inside it.
        return QVariant(QString::fromUtf8(text, sqlite3_column_bytes(s, 0)));
    }
    case SQLITE_BLOB: {
        const auto* bytes = static_cast<const char*>(sqlite3_column_blob(s, 0));
        return QVariant(QByteArray(bytes, sqlite3_column_bytes(s, 0)));
    }
    default: return {};
    }
}

void TempLibrary::Execute(const QString& sql) const
{
    Handle handle = Open(path_, SQLITE_OPEN_READWRITE);
    Exec(handle.get(), sql.toUtf8());
}
