/*
 * Times the import of a CSV file of generated books and, beside it, a hand-written parser that
 * inserts through SQLite's C API. Both sides read the same CSV, written once per size, and each
 * gets its own emptied library to fill. The growth in resident memory is sampled around the
 * program's import and reported with the file's size. A run whose import did not add the expected
 * number of books is reported as an error.
 */
#include "BenchLibraries.h"
#include "PairedRuns.h"
#include "exchange/BookColumns.h"
#include "exchange/BookFile.h"
#include "exchange/BookImport.h"
#include "exchange/BooksCsvWriter.h"
#include "platform/db/sqlite/SQLiteDatabase.h"

#include <QFile>
#include <QMap>
#include <benchmark/benchmark.h>
#include <sqlite3.h>

namespace {

// The library's books written as Tomekeep's own CSV, once per size.
QString BooksCsv(int books)
{
    static QMap<int, QString> files;
    if (!files.contains(books)) {
        const QString path = BenchScratchFolder() + QStringLiteral("/import-%1.csv").arg(books);
        SQLiteDatabase library(BenchLibrary(books));
        QFile out(path);
        out.open(QIODevice::WriteOnly);
        WriteBooksCsv(*library.SelectSQL(QStringLiteral("SELECT * FROM Books")), out, {});
        files.insert(books, path);
    }
    return files.value(books);
}

// A library with the program's schema and no books, fresh for each run.
QString EmptyLibrary(const QString& name)
{
    // The smallest library is copied for its schema alone. The copy replaces the file left by the
    // run before, so rows do not pile up between repetitions.
    const QString path = BenchLibraryCopy(1000, name);
    SQLiteDatabase library(path);
    library.ExecuteSQL(QStringLiteral("DELETE FROM Books"));
    return path;
}

// The least any import must do: read the same file, split it as RFC 4180
// says, and insert its values (an unquoted empty one as NULL) with one
// prepared statement in one transaction.
void BareImport(const QString& csvFile, const QString& libraryFile)
{
    QFile file(csvFile);
    file.open(QIODevice::ReadOnly);
    const QByteArray bytes = file.readAll();
    sqlite3* db = nullptr;
    sqlite3_open(libraryFile.toUtf8().constData(), &db);
    sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr);
    QStringList names;
    for (int column = 0; column < BookColumns::Count; ++column)
        names << BookColumns::Name(column);
    // One placeholder and twenty more make 21, which must equal BookColumns::Count, or SQLite
    // refuses the statement.
    const QByteArray sql =
        "INSERT INTO Books (" + names.join(',').toUtf8() + ") VALUES (?" + QByteArray(",?").repeated(20) + ")";
    sqlite3_stmt* insert = nullptr;
    sqlite3_prepare_v2(db, sql.constData(), -1, &insert, nullptr);
    std::string value;
    int column = 0;
    // Remembers that the value had quotes, which is what tells an empty string ("") from a missing
    // value (nothing between two commas).
    bool quoted = false;
    bool header = true;
    const char* at = bytes.constData();
    const char* end = at + bytes.size();
    // Ends a value at a comma or a line feed. Header values are dropped; others are bound at
    // column + 1, as SQLite counts parameters from 1. SQLITE_TRANSIENT is needed because value is
    // cleared right after.
    auto endValue = [&] {
        if (!header) {
            if (value.empty() && !quoted)
                sqlite3_bind_null(insert, column + 1);
            else
                sqlite3_bind_text(insert, column + 1, value.data(), static_cast<int>(value.size()), SQLITE_TRANSIENT);
        }
        value.clear();
        quoted = false;
        ++column;
    };
    while (at < end) {
        const char byte = *at++;
        if (byte == '"') {
            quoted = true;
            // Inside quotes, commas and line breaks are data, and a doubled quote stands for one:
            // "a""b" gives a"b. The first quote not followed by another ends the loop, and the
            // step after it skips that quote.
            for (; at < end; ++at) {
                if (*at == '"' && (at + 1 == end || at[1] != '"'))
                    break;
                value += *at;
                at += *at == '"' ? 1 : 0;
            }
            ++at;
        } else if (byte == ',') {
            endValue();
        } else if (byte == '\r') {
        } else if (byte == '\n') {
            endValue();
            // The first line holds the column names and is not inserted. A row goes in at its line
            // feed, so the file must end with one. Resetting keeps the old bindings, which the
            // next row's values replace.
            if (!header) {
                sqlite3_step(insert);
                sqlite3_reset(insert);
            }
            header = false;
            column = 0;
        } else {
            value += byte;
        }
    }
    // The statement goes before the connection, as sqlite3_close refuses to close while one is
    // outstanding.
    sqlite3_finalize(insert);
    sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
    sqlite3_close(db);
}

// Memory resident now, in kB; unlike a peak it can fall again. Gives 0 where the system has no
// such line.
long ResidentKilobytes()
{
    QFile status(QStringLiteral("/proc/self/status"));
    status.open(QIODevice::ReadOnly);
    for (const QByteArray& line : status.readAll().split('\n')) {
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').value(0).toLong();
    }
    return 0;
}

void ImportCsv(benchmark::State& state)
{
    const int books = static_cast<int>(state.range(0));
    const QString csv = BooksCsv(books);
    QString target;
    QString bareTarget;
    qint64 added = 0;
    long growth = 0;
    RunPaired(state, {.PrepareReal = [&] { target = EmptyLibrary(QStringLiteral("import-real")); },
                      .Real =
                          [&] {
                              SQLiteDatabase library(target);
                              QFile file(csv);
                              file.open(QIODevice::ReadOnly);
                              // Taken with the library and the file already open, so that the
                              // growth covers reading and importing alone.
                              const long before = ResidentKilobytes();
                              BookFile source(file);
                              added = ImportBooks(library, source, {}).Added;
                              // Keeps the largest growth of the repetitions; a fall in memory
                              // leaves it as it was.
                              growth = std::max(growth, ResidentKilobytes() - before);
                          },
                      .PrepareBare = [&] { bareTarget = EmptyLibrary(QStringLiteral("import-bare")); },
                      .Bare = [&] { BareImport(csv, bareTarget); }});
    if (added != books)
        state.SkipWithError("the import did not add every book");
    state.counters["MB_file"] = QFile(csv).size() / 1e6;
    state.counters["MB_rss_growth"] = static_cast<double>(growth) / 1024;
}

} // namespace

// An import fills its library, so a repetition is a single iteration on a fresh one, and the
// median comes from five repetitions.
BENCHMARK(ImportCsv)
    ->Name("ImportCsv")
    ->Arg(1000)
    ->Arg(10000)
    ->Arg(100000)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true)
    ->UseManualTime();
