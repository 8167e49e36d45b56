/*
 * Runs one query on a SQLite file and returns its first value, with both handles freed on every
 * way out.
 */
#include "support/LibraryFileReader.h"

#include <QFile>
#include <memory>
#include <sqlite3.h>
#include <stdexcept>

qint64 WholeNumberInFile(const QString& file, const QString& sql)
{
    sqlite3* raw = nullptr;
    const int opened = sqlite3_open_v2(QFile::encodeName(file).constData(), &raw, SQLITE_OPEN_READONLY, nullptr);
    // Owned before the check, because SQLite usually gives a handle even when opening fails, and
    // that must be closed too.
    const std::unique_ptr<sqlite3, int (*)(sqlite3*)> handle(raw, sqlite3_close_v2);
    if (opened != SQLITE_OK)
        throw std::runtime_error(sqlite3_errstr(opened));
    sqlite3_stmt* statement = nullptr;
    if (sqlite3_prepare_v2(raw, sql.toUtf8().constData(), -1, &statement, nullptr) != SQLITE_OK)
        throw std::runtime_error(sqlite3_errmsg(raw));
    // Declared after the connection's handle, so it is finalized before that closes.
    const std::unique_ptr<sqlite3_stmt, int (*)(sqlite3_stmt*)> finalizer(statement, sqlite3_finalize);
    if (sqlite3_step(statement) != SQLITE_ROW)
        throw std::runtime_error(sqlite3_errmsg(raw));
    return sqlite3_column_int64(statement, 0);
}
