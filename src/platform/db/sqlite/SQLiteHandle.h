#pragma once

#include <QString>
#include <QVariant>
#include <memory>

struct sqlite3;
struct sqlite3_stmt;

// Internal to platform/db/sqlite: the open SQLite connection as one shared object, so
// that a RowSet or a prepared statement made from a database stays safe when
// the database object is closed or destroyed first.

struct SQLiteStatementFinalizer
{
    void operator()(sqlite3_stmt* statement) const noexcept;
};
using SQLiteStatementPtr = std::unique_ptr<sqlite3_stmt, SQLiteStatementFinalizer>;

class SQLiteHandle
{
public:
    // Opens an existing file (never creates one), read-write or read-only,
    // with the busy timeout and the connection's own SQL functions. Throws
    // DatabaseException.
    static std::shared_ptr<SQLiteHandle> Open(const QString& file, bool readOnly);
    ~SQLiteHandle();
    SQLiteHandle(const SQLiteHandle&) = delete;
    SQLiteHandle& operator=(const SQLiteHandle&) = delete;

    bool IsOpen() const { return handle_ != nullptr; }
    // The raw handle; throws DatabaseException once the connection is closed.
    sqlite3* Get() const;
    // Resets every statement still stepping (which releases their read locks)
    // and closes. Statements not yet finalized keep SQLite's zombie handle
    // alive until they are; using them afterwards is refused by Get(). The
    // handle is closed either way; throws DatabaseException afterwards when
    // a reset or the close failed, since a statement's changes are committed
    // only when it ends.
    void Close();

private:
    explicit SQLiteHandle(sqlite3* handle) : handle_(handle) {}
    sqlite3* handle_;
};

using SQLiteHandlePtr = std::shared_ptr<SQLiteHandle>;

namespace SQLiteSupport {

constexpr int BusyTimeoutMilliseconds = 5000;

struct ConnectionCloser
{
    void operator()(sqlite3* handle) const noexcept;
};
using ConnectionPtr = std::unique_ptr<sqlite3, ConnectionCloser>;

// Opens a connection as every connection of the program is opened: SQLite
// set up for the process first (ConfigureProcess), then the file with the
// sqlite3_open_v2 flags given, the wait for a busy file and the program's
// own SQL functions. Throws DatabaseException, its message SQLite's own
// followed by the file. The closer drops the connection without a word;
// whoever wrote through it closes it first and checks that.
ConnectionPtr OpenConnection(const QString& file, int flags);

// Throws DatabaseException with sqlite3_errmsg, of the result code's kind (see Failure).
[[noreturn]] void ThrowError(sqlite3* handle, int resultCode);
// Throws when resultCode is not SQLITE_OK.
void Check(sqlite3* handle, int resultCode);
// The same, the message beginning with what failed.
void Check(sqlite3* handle, int resultCode, const QString& what);
// SQLite's text for a failure: the connection's own message when it is about
// that failure, else the text of the result code.
QString ErrorText(sqlite3* handle, int resultCode);
// SQLite's message for the connection's last failure, with what it leaves
// unsaid: the system's reason for a failed read or write ("File too large")
// after its "disk I/O error", and the library file replaced or deleted under
// the connection in place of its "attempt to write a readonly database".
QString ConnectionMessage(sqlite3* handle);

// Resets a statement after it has run to its end or part of the way. A
// statement that changes the database commits only when it ends, so a reset
// can fail on its own (a busy file, a deferred constraint): that throws.
void Reset(sqlite3_stmt* statement);

// Prepares the first statement of sql; tail receives the offset (in UTF-8
// bytes) just after it when given. A text without any statement gives nullptr.
SQLiteStatementPtr Prepare(sqlite3* handle, const QByteArray& sql, int* tail = nullptr);

// Binds one value (position one-based) by its QVariant type: invalid or null
// NULL; bool and integers INTEGER; floating point REAL; QByteArray BLOB;
// QDate, QDateTime and QTime their SQL texts; QImage PNG bytes; everything
// else its text.
void BindValue(sqlite3* handle, sqlite3_stmt* statement, int position, const QVariant& value);

// The bytes of the current row's TEXT or BLOB value in column (storageClass
// says which), read as the value's kind; an empty BLOB has none (nullptr).
// SQLite answers a failure to make them, for lack of memory, with nullptr
// too: that throws.
const void* ValueBytes(sqlite3_stmt* statement, int column, int storageClass);

// A table name as the program writes it ("Books", "main.Books", quoted parts
// too) split into schema (empty when none) and table.
struct TableName
{
    QString schema;
    QString table;
};
TableName SplitTableName(sqlite3* handle, const QString& name);

// The connection's own SQL functions (Unicode LOWER and UPPER, the helpers of TableColumns).
void RegisterFunctions(sqlite3* handle);

// Sets up SQLite for the process before its first connection; later calls,
// or calls once SQLite is in use, change nothing; OpenConnection calls it.
// Answers what of the set-up failed, the same on every call; empty when
// nothing did.
const QString& ConfigureProcess();

} // namespace SQLiteSupport
