/*
 * Runs searches and plain SQL straight through SQLite's C API. A search is prepared, its values
 * bound in order and its rows stepped with every column fetched as text; nothing is kept but the
 * row count. Each call works on the one connection the object holds, and a failed prepare or exec
 * throws with SQLite's message.
 */
#include "BareWork.h"

#include "platform/db/sqlite/SQLiteHandle.h"

#include <benchmark/benchmark.h>
#include <memory>
#include <sqlite3.h>
#include <stdexcept>

namespace {

void BindValue(sqlite3_stmt* statement, int index, const BoundValue& bound)
{
    switch (bound.BindType) {
    case ParameterType::Integer:
    case ParameterType::Int64: sqlite3_bind_int64(statement, index, bound.Value.toLongLong()); break;
    case ParameterType::Double: sqlite3_bind_double(statement, index, bound.Value.toDouble()); break;
    case ParameterType::Text: {
        const QByteArray text = bound.Value.toString().toUtf8();
        // SQLITE_TRANSIENT has SQLite copy the bytes at once, since text is gone before the
        // statement is stepped.
        sqlite3_bind_text(statement, index, text.constData(), static_cast<int>(text.size()), SQLITE_TRANSIENT);
    }
    }
}

} // namespace

// Opened and set up as the program opens its own, with its case folding, so
// that LOWER(...) LIKE costs the same in both and the difference is what the
// program adds around the statement.
BareLibrary::BareLibrary(const QString& libraryFile)
    : connection_(SQLiteSupport::OpenConnection(libraryFile, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX))
{
}

BareLibrary::~BareLibrary() = default;

int BareLibrary::StepEveryColumnAsText(const SearchQuery& query, int limit)
{
    sqlite3_stmt* raw = nullptr;
    const QByteArray sql = query.SQL.toUtf8();
    if (sqlite3_prepare_v2(Handle(), sql.constData(), -1, &raw, nullptr) != SQLITE_OK)
        throw std::runtime_error(sqlite3_errmsg(Handle()));
    std::unique_ptr<sqlite3_stmt, decltype(&sqlite3_finalize)> statement(raw, &sqlite3_finalize);
    // SQLite counts parameters from 1, so Values[0] is bound at 1.
    for (size_t i = 0; i < query.Values.size(); ++i)
        BindValue(raw, static_cast<int>(i) + 1, query.Values[i]);

    int rows = 0;
    const int columns = sqlite3_column_count(raw);
    // The limit is tested first, so no row beyond it is computed; -1 never equals the count.
    while (rows != limit && sqlite3_step(raw) == SQLITE_ROW) {
        for (int c = 0; c < columns; ++c)
            benchmark::DoNotOptimize(sqlite3_column_text(raw, c));
        ++rows;
    }
    return rows;
}

void BareLibrary::Execute(const QString& sql)
{
    if (sqlite3_exec(Handle(), sql.toUtf8().constData(), nullptr, nullptr, nullptr) != SQLITE_OK)
        throw std::runtime_error(sqlite3_errmsg(Handle()));
}
