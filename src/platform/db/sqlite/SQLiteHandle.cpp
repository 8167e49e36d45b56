/*
 * Wraps SQLite's C API: opening and closing connections, compiling statements, binding values,
 * reading bytes and turning result codes into exceptions. OpenConnection prepares the process,
 * opens the file, sets the busy wait and registers the SQL functions, in that order, and
 * SQLiteHandle::Open puts the result into a handle that several owners can share. After Close that
 * handle holds no connection, and Get throws. Failures go through Failure, with a text taken from
 * the connection while it still describes the error, or else from the result code alone.
 */
#include "platform/db/sqlite/SQLiteHandle.h"

#include "platform/db/DatabaseException.h"
#include "platform/db/FieldType.h"
#include "platform/db/SQLDateText.h"
#include "platform/db/sqlite/SQLiteCaseFolding.h"
#include "platform/db/sqlite/SQLiteFailure.h"
#include "platform/db/sqlite/SQLiteHeldPaths.h"

#include <QBuffer>
#include <QDate>
#include <QDateTime>
#include <QDir>
#include <QImage>
#include <QStringList>
#include <QTime>
#include <cstring>
#include <limits>
#include <optional>
#include <sqlite3.h>
#include <utility>

void SQLiteStatementFinalizer::operator()(sqlite3_stmt* statement) const noexcept
{
    // The result only repeats the error of the last step, which whoever stepped the statement has
    // already received.
    sqlite3_finalize(statement);
}

std::shared_ptr<SQLiteHandle> SQLiteHandle::Open(const QString& file, bool readOnly)
{
    if (file.isEmpty())
        throw DatabaseException(QStringLiteral("No database file is set."));
    // Never SQLITE_OPEN_CREATE: a missing library is an error, never a new
    // empty file. No mutex: a connection and its row sets are used by one
    // thread at a time (the user-interface thread), and every value read
    // would otherwise lock and unlock it several times.
    SQLiteSupport::ConnectionPtr connection = SQLiteSupport::OpenConnection(
        file, (readOnly ? SQLITE_OPEN_READONLY : SQLITE_OPEN_READWRITE) | SQLITE_OPEN_NOMUTEX);
    // From here on the SQLiteHandle owns the connection and closes it in Close or, at the latest,
    // in its destructor.
    return std::shared_ptr<SQLiteHandle>(new SQLiteHandle(connection.release()));
}

SQLiteHandle::~SQLiteHandle()
{
    // Nobody is left to hear of a failed close.
    try {
        Close();
    } catch (...) {
    }
}

sqlite3* SQLiteHandle::Get() const
{
    if (!handle_)
        throw DatabaseException(QStringLiteral("The database is not connected."));
    return handle_;
}

void SQLiteHandle::Close()
{
    if (!handle_)
        return;
    // The member is emptied before anything can fail, so Get refuses further use and a second
    // Close does nothing, even when this one ends in an exception.
    sqlite3* const closing = std::exchange(handle_, nullptr);
    std::optional<DatabaseException> failure;
    // Only a statement still stepping can fail anew; one that has ended
    // would only repeat what its last step reported.
    for (sqlite3_stmt* statement = sqlite3_next_stmt(closing, nullptr); statement;
         statement = sqlite3_next_stmt(closing, statement)) {
        if (!sqlite3_stmt_busy(statement))
            continue;
        // The statement is reset but not finalized: its owner still holds the pointer and
        // finalizes it later.
        const int rc = sqlite3_reset(statement);
        // The first failure is the one reported. It is thrown only at the end, so that the
        // remaining statements are reset and the connection is closed whatever happens.
        if (rc != SQLITE_OK && !failure)
            failure = SQLiteSupport::Failure(QStringLiteral("A statement could not be ended as the library closed: %1")
                                                 .arg(SQLiteSupport::ErrorText(closing, rc)),
                                             rc);
    }
    // With statements still unfinalized, sqlite3_close_v2 succeeds and SQLite frees the connection
    // when the last of them is finalized. Plain sqlite3_close would answer SQLITE_BUSY and leave
    // it open.
    const int rc = sqlite3_close_v2(closing);
    // The connection may be gone by now, so the text comes from the result code and not from the
    // connection.
    if (rc != SQLITE_OK && !failure)
        failure = SQLiteSupport::Failure(
            QStringLiteral("The library could not be closed: %1").arg(QString::fromUtf8(sqlite3_errstr(rc))), rc);
    if (failure)
        throw *failure;
}

namespace SQLiteSupport {

// Closes a connection that goes out of scope, with no report of a failure. Code that has to know
// whether the close succeeded releases the pointer and closes it itself, as CopyInto does for the
// copy it has written.
void ConnectionCloser::operator()(sqlite3* handle) const noexcept
{
    sqlite3_close_v2(handle);
}

ConnectionPtr OpenConnection(const QString& file, int flags)
{
    // This has to come before the open, which starts SQLite and thereby ends the time in which the
    // process can be configured.
    ConfigureProcess();
    sqlite3* raw = nullptr;
    const int rc = sqlite3_open_v2(file.toUtf8().constData(), &raw, flags, SQLiteHeldPaths::VfsFor(file));
    // Closing releases what even a failed open holds.
    ConnectionPtr connection(raw);
    if (rc != SQLITE_OK) {
        // SQLite hands back a null connection only when it had no memory for one. Otherwise the
        // message belongs to the connection and is copied before the exception closes it.
        const QString message = raw ? QString::fromUtf8(sqlite3_errmsg(raw)) : QStringLiteral("out of memory");
        throw Failure(QStringLiteral("%1: %2").arg(message, file), rc);
    }
    // A statement that meets a lock now waits up to BusyTimeoutMilliseconds before it answers
    // SQLITE_BUSY. If this or the registration below throws, the connection is closed on the way
    // out.
    Check(raw, sqlite3_busy_timeout(raw, BusyTimeoutMilliseconds),
          QStringLiteral("The wait for a busy library could not be set"));
    RegisterFunctions(raw);
    return connection;
}

// Takes the connection's message without comparing its code with resultCode, so call it straight
// after the failed call: another call on the same connection may replace the message.
void ThrowError(sqlite3* handle, int resultCode)
{
    const QString message = handle ? ConnectionMessage(handle) : QString::fromUtf8(sqlite3_errstr(resultCode));
    throw Failure(message, resultCode);
}

void Check(sqlite3* handle, int resultCode)
{
    if (resultCode != SQLITE_OK)
        ThrowError(handle, resultCode);
}

// Describes resultCode even when the connection has since recorded something else. A recorded 2067
// and a resultCode of 19 agree, since 2067 & 0xff is 19, and the fuller message is used. With a
// recorded 0 the general text for 19 is used.
QString ErrorText(sqlite3* handle, int resultCode)
{
    // The connection's message is about this failure only when its code is
    // this one's (compared as primary codes: either may be an extended one).
    if (handle && (sqlite3_extended_errcode(handle) & 0xff) == (resultCode & 0xff))
        return ConnectionMessage(handle);
    return QString::fromUtf8(sqlite3_errstr(resultCode));
}

QString ConnectionMessage(sqlite3* handle)
{
    const int extended = sqlite3_extended_errcode(handle);
    if (extended == SQLITE_READONLY_DBMOVED)
        return QStringLiteral("The library file %1 was replaced, moved or deleted by another program while Tomekeep "
                              "had it open; nothing more can be saved to it.")
            .arg(QDir::toNativeSeparators(QString::fromUtf8(sqlite3_db_filename(handle, "main"))));
    const QString message = QString::fromUtf8(sqlite3_errmsg(handle));
    const int error = sqlite3_system_errno(handle);
    const int primary = extended & 0xff;
    // SQLite keeps the system's error number from its latest file failure, so for other kinds of
    // error it could tell of something long past. A full disk may read "database or disk is full
    // (No space left on device)".
    if ((primary != SQLITE_IOERR && primary != SQLITE_FULL) || error == 0)
        return message;
    return QStringLiteral("%1 (%2)").arg(message, QString::fromLocal8Bit(std::strerror(error)));
}

void Check(sqlite3* handle, int resultCode, const QString& what)
{
    if (resultCode != SQLITE_OK)
        throw Failure(QStringLiteral("%1: %2").arg(what, ErrorText(handle, resultCode)), resultCode);
}

// sqlite3_reset answers the error of the statement's last step, so a failure already reported
// while stepping is thrown again here. The statement is reset all the same.
void Reset(sqlite3_stmt* statement)
{
    Check(sqlite3_db_handle(statement), sqlite3_reset(statement), QStringLiteral("The statement could not be ended"));
}

// Compiles the first statement in sql. The tail is an offset in UTF-8 bytes, not characters: for
// "SELECT 1; SELECT 2" it is 9, just past the semicolon. Text without a statement gives null and
// no error.
SQLiteStatementPtr Prepare(sqlite3* handle, const QByteArray& sql, int* tail)
{
    sqlite3_stmt* raw = nullptr;
    const char* end = nullptr;
    const int rc = sqlite3_prepare_v2(handle, sql.constData(), static_cast<int>(sql.size()), &raw, &end);
    SQLiteStatementPtr statement(raw);
    if (rc != SQLITE_OK)
        ThrowError(handle, rc);
    if (tail)
        *tail = end ? static_cast<int>(end - sql.constData()) : static_cast<int>(sql.size());
    return statement;
}

// Answers null for an empty BLOB, so callers have to allow for that. The bytes belong to SQLite
// and last until the statement steps, is reset or is finalized, or the value is converted;
// StoreValue copies them at once.
const void* ValueBytes(sqlite3_stmt* statement, int column, int storageClass)
{
    const void* bytes = storageClass == SQLITE_TEXT ? static_cast<const void*>(sqlite3_column_text(statement, column))
                                                    : sqlite3_column_blob(statement, column);
    // A text always has bytes, if only its closing zero; only the connection
    // tells an empty BLOB from a failed one.
    if (!bytes && (storageClass == SQLITE_TEXT || sqlite3_errcode(sqlite3_db_handle(statement)) == SQLITE_NOMEM)) {
        const char* name = sqlite3_column_name(statement, column);
        throw Failure(QStringLiteral("A value of the column %1 could not be read: %2")
                          .arg(name ? QString::fromUtf8(name) : QString::number(column + 1),
                               QString::fromUtf8(sqlite3_errstr(SQLITE_NOMEM))),
                      SQLITE_NOMEM);
    }
    return bytes;
}

namespace {

// SQLITE_TRANSIENT makes SQLite copy the bytes during the call, which is needed because callers
// pass temporaries that are gone right afterwards.
void BindText(sqlite3_stmt* statement, int position, const QByteArray& text, int& rc)
{
    // A null QByteArray has no data pointer, which SQLite would bind as NULL.
    rc = sqlite3_bind_text64(statement, position, text.isNull() ? "" : text.constData(),
                             static_cast<sqlite3_uint64>(text.size()), SQLITE_TRANSIENT, SQLITE_UTF8);
}

void BindBlob(sqlite3_stmt* statement, int position, const QByteArray& bytes, int& rc)
{
    // The pointer is what separates an empty BLOB from NULL: a length of 0 with a pointer to ""
    // stores an empty BLOB, while a null pointer would store NULL.
    rc = sqlite3_bind_blob64(statement, position, bytes.isNull() ? "" : bytes.constData(),
                             static_cast<sqlite3_uint64>(bytes.size()), SQLITE_TRANSIENT);
}

} // namespace

// Binds one value by its Qt type; positions count from 1. An invalid or null QVariant becomes
// NULL, whole numbers become 64-bit integers where they fit, and dates and times become text.
// SQLite's answer is collected in rc and checked once at the end.
void BindValue(sqlite3* handle, sqlite3_stmt* statement, int position, const QVariant& value)
{
    int rc = SQLITE_OK;
    if (!value.isValid() || value.isNull()) {
        rc = sqlite3_bind_null(statement, position);
    } else {
        switch (value.typeId()) {
        case QMetaType::Bool: rc = sqlite3_bind_int64(statement, position, value.toBool() ? 1 : 0); break;
        case QMetaType::Int:
        case QMetaType::UInt:
        case QMetaType::Long:
        case QMetaType::LongLong:
        case QMetaType::Short:
        case QMetaType::UShort:
        case QMetaType::Char:
        case QMetaType::SChar:
        case QMetaType::UChar:
        case QMetaType::ULong: rc = sqlite3_bind_int64(statement, position, value.toLongLong()); break;
        case QMetaType::ULongLong: {
            const qulonglong number = value.toULongLong();
            // SQLite's integers are signed and end at 9223372036854775807. A larger number is
            // stored as a floating-point value and may lose its last digits: 9223372036854775809
            // becomes 9223372036854775808.0.
            if (number > static_cast<qulonglong>(std::numeric_limits<qint64>::max()))
                rc = sqlite3_bind_double(statement, position, static_cast<double>(number));
            else
                rc = sqlite3_bind_int64(statement, position, static_cast<qint64>(number));
            break;
        }
        case QMetaType::Double:
        case QMetaType::Float: rc = sqlite3_bind_double(statement, position, value.toDouble()); break;
        case QMetaType::QByteArray: BindBlob(statement, position, value.toByteArray(), rc); break;
        // An invalid date is no date: NULL, as the date controls mean it.
        case QMetaType::QDate:
            if (value.toDate().isValid())
                BindText(statement, position, SQLDate(value.toDate()).toUtf8(), rc);
            else
                rc = sqlite3_bind_null(statement, position);
            break;
        case QMetaType::QDateTime:
            if (value.toDateTime().isValid())
                BindText(statement, position, SQLDateTime(value.toDateTime()).toUtf8(), rc);
            else
                rc = sqlite3_bind_null(statement, position);
            break;
        case QMetaType::QTime:
            // The format has no fractions of a second: 14:05:09.250 is stored as "14:05:09".
            BindText(statement, position, value.toTime().toString(QStringLiteral("HH:mm:ss")).toUtf8(), rc);
            break;
        case QMetaType::QImage: {
            if (value.value<QImage>().isNull()) {
                rc = sqlite3_bind_null(statement, position);
                break;
            }
            // The picture is stored as PNG whatever format it was loaded from, so its pixels are
            // kept without loss. The buffer writes straight into bytes, which is bound afterwards.
            QByteArray bytes;
            QBuffer buffer(&bytes);
            buffer.open(QIODevice::WriteOnly);
            value.value<QImage>().save(&buffer, "PNG");
            BindBlob(statement, position, bytes, rc);
            break;
        }
        default:
            // Other types are stored as the text Qt converts them to. A type without such a
            // conversion is refused by name before anything is bound.
            if (!value.canConvert<QString>())
                throw DatabaseException(QStringLiteral("A value of type %1 cannot be stored in the database.")
                                            .arg(QString::fromLatin1(value.typeName())));
            BindText(statement, position, value.toString().toUtf8(), rc);
        }
    }
    // A position the statement does not have makes SQLite answer SQLITE_RANGE, which reaches the
    // caller as Kind::BadParameter.
    Check(handle, rc);
}

namespace {

// Splits "a.b", "\"a\".\"b\"", "[a].[b]" or "`a`.`b`" into its identifiers;
// an empty list when the text is not of that form.
QStringList ParseIdentifiers(const QString& text)
{
    QStringList parts;
    qsizetype i = 0;
    const qsizetype n = text.size();
    while (true) {
        while (i < n && text.at(i).isSpace())
            ++i;
        // Nothing is left where an identifier has to start: the text is empty or ends in a dot, as
        // "a." does.
        if (i >= n)
            return {};
        QString part;
        const QChar open = text.at(i);
        const QChar close = open == QLatin1Char('[') ? QLatin1Char(']') : open;
        if (open == QLatin1Char('"') || open == QLatin1Char('[') || open == QLatin1Char('`')) {
            ++i;
            bool closed = false;
            while (i < n) {
                if (text.at(i) == close) {
                    // Inside quotes or backticks a doubled mark stands for one of itself, so
                    // "a""b" with its quotes gives a"b. Brackets have no such form, and the first
                    // ] ends the name.
                    if (close != QLatin1Char(']') && i + 1 < n && text.at(i + 1) == close) {
                        part += close;
                        i += 2;
                        continue;
                    }
                    ++i;
                    closed = true;
                    break;
                }
                part += text.at(i++);
            }
            if (!closed)
                return {};
            while (i < n && text.at(i).isSpace())
                ++i;
        } else {
            const qsizetype start = i;
            // An unquoted name runs to the next dot and may hold blanks: "my books.x" gives "my
            // books" and "x". In "a..b" the middle part is empty, and the whole text is refused.
            while (i < n && text.at(i) != QLatin1Char('.'))
                ++i;
            part = text.mid(start, i - start).trimmed();
            if (part.isEmpty())
                return {};
        }
        parts << part;
        if (i >= n)
            return parts;
        // An unquoted name stops only at a dot or the end, so this refuses text directly after a
        // closing quote, as in "a"b.
        if (text.at(i) != QLatin1Char('.'))
            return {};
        ++i;
    }
}

bool IsSchemaName(sqlite3* handle, const QString& name)
{
    // The list holds main and the attached databases under their names. NOCASE matches the way
    // SQLite compares schema names, so MAIN is found too.
    SQLiteStatementPtr statement = Prepare(handle, "SELECT 1 FROM pragma_database_list WHERE name = ?1 COLLATE NOCASE");
    BindValue(handle, statement.get(), 1, name);
    return sqlite3_step(statement.get()) == SQLITE_ROW;
}

} // namespace

// A dot separates schema and table only when the first part names a schema of this connection:
// "main.Books" gives main and Books, while "Notes.old" stays one table name if no schema is called
// Notes. An empty schema in the result means that none was given.
TableName SplitTableName(sqlite3* handle, const QString& name)
{
    const QStringList parts = ParseIdentifiers(name);
    if (parts.size() == 1)
        return {QString(), parts.front()};
    if (parts.size() == 2 && IsSchemaName(handle, parts.front()))
        return {parts.front(), parts.back()};
    // Not a schema-qualified name: take the text as one table name.
    return {QString(), name.trimmed()};
}

namespace {

QString TextArgument(sqlite3_value* argument)
{
    // The text is fetched before its size, since sqlite3_value_bytes counts the bytes of the
    // converted value. A NULL argument gives an empty string.
    const auto* text = reinterpret_cast<const char*>(sqlite3_value_text(argument));
    return text ? QString::fromUtf8(text, sqlite3_value_bytes(argument)) : QString();
}

void FieldTypeOfDeclaration(sqlite3_context* context, int, sqlite3_value** arguments)
{
    // The argument is sure to be there: the function is registered for exactly one, and SQLite
    // refuses calls with any other number.
    sqlite3_result_int(context, FieldType::FromDeclaredType(TextArgument(arguments[0])));
}

void LengthOfDeclaration(sqlite3_context* context, int, sqlite3_value** arguments)
{
    sqlite3_result_int(context, FieldType::DeclaredLength(TextArgument(arguments[0])));
}

} // namespace

// SQLite keeps functions per connection, so each new one needs this call. Registering lower and
// upper with one argument replaces the built-in ones, while the tomekeep_ functions serve the
// query in SQLiteDatabase::TableColumns.
void RegisterFunctions(sqlite3* handle)
{
    // SQLITE_DETERMINISTIC promises the same answer for the same argument, which lets SQLite
    // compute a call on constants once per statement. A function whose answer can change must not
    // be registered with it.
    const int flags = SQLITE_UTF8 | SQLITE_DETERMINISTIC;
    Check(handle, sqlite3_create_function_v2(handle, "lower", 1, flags, nullptr, SQLiteCaseFolding::Lower, nullptr,
                                             nullptr, nullptr));
    Check(handle, sqlite3_create_function_v2(handle, "upper", 1, flags, nullptr, SQLiteCaseFolding::Upper, nullptr,
                                             nullptr, nullptr));
    Check(handle, sqlite3_create_function_v2(handle, "tomekeep_field_type", 1, flags, nullptr, FieldTypeOfDeclaration,
                                             nullptr, nullptr, nullptr));
    Check(handle, sqlite3_create_function_v2(handle, "tomekeep_declared_length", 1, flags, nullptr, LengthOfDeclaration,
                                             nullptr, nullptr, nullptr));
}

const QString& ConfigureProcess()
{
    // SQLite counts every allocation under a process-wide lock for
    // statistics the program never reads; a search allocates for every value
    // it lowers. SQLite takes the setting only before it has started.
    static const QString failure = [] {
        // SQLite answers SQLITE_MISUSE if something in the process has already started it. That
        // does not keep a library from opening: OpenConnection ignores the text, and
        // SQLiteDatabase::ConfigureProcess passes it to its caller. The static runs this once,
        // even with several threads, and later calls get the first answer.
        const int rc = sqlite3_config(SQLITE_CONFIG_MEMSTATUS, 0);
        if (rc == SQLITE_OK)
            return QString();
        return QStringLiteral("SQLite keeps its memory statistics, which slows every search: %1")
            .arg(QString::fromUtf8(sqlite3_errstr(rc)));
    }();
    return failure;
}

} // namespace SQLiteSupport
