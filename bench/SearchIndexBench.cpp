// The search through a library file's word index, at 10,000, 100,000 and a
// million books: a keystroke until the first screen (the first thousand
// rows, every column read as text, as the list reads its first part) for a
// rare word (100 books), a common word, the empty text and a number range,
// beside the statement the word rule replaced (`LOWER(column) LIKE
// 'text%'`) stepped bare for the same screen; and the same keystroke by the
// word rule's plain statement, which a server and a file still building its
// index run. Then the building of the index for an existing library: its
// time, the disk it adds, its peak memory and the longest part, which is the
// longest the window waits while it builds.
#include "SearchIndexBench.h"
#include "BareWork.h"
#include "BenchLibraries.h"
#include "LargeCatalogue.h"
#include "PairedRuns.h"

#include "library/OpenLibrary.h"
#include "library/SearchIndex.h"
#include "library/SearchIndexUpkeep.h"
#include "library/SearchQuery.h"
#include "library/SideTables.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <benchmark/benchmark.h>
#include <chrono>
#include <map>

namespace {

const QStringList ListColumns{QStringLiteral("BookName"), QStringLiteral("Author"), QStringLiteral("Series"),
                              QStringLiteral("SeriesNumber")};
constexpr int FirstScreenRows = 1000;

enum class Typed { RareWord, CommonWord, Empty, NumberRange };

QString TextOf(Typed typed)
{
    switch (typed) {
    case Typed::RareWord: return LargeCataloguePrefix;
    case Typed::CommonWord: return QStringLiteral("river");
    case Typed::Empty: return {};
    case Typed::NumberRange: return QStringLiteral("2...5");
    }
    return {};
}

// Other benchmarks' windows may have begun a library's index: the building
// is measured from none.
void WithoutIndex(const QString& library)
{
    BareLibrary(library).Execute(
        QStringLiteral("DROP TABLE IF EXISTS SearchWords; DROP TABLE IF EXISTS SearchWordsPending; "
                       "DROP TABLE IF EXISTS SearchWordsFolded; DROP INDEX IF EXISTS SearchSeriesNumbers; "
                       "DROP TRIGGER IF EXISTS SearchWordsBookAdded; DROP TRIGGER IF EXISTS SearchWordsBookChanged; "
                       "DROP TRIGGER IF EXISTS SearchWordsBookDeleted"));
}

// A copy of the catalogue without an index. The generated catalogues have
// no rare word: a hundred of their titles, spread over the whole table, are
// given one.
QString LibraryOf(int books)
{
    if (books == LargeCatalogueBooks()) {
        const QString copy = BenchScratchFolder() + QStringLiteral("/search-index-large.sqlite");
        QFile::remove(copy);
        QFile::copy(LargeCatalogueFile(), copy);
        WithoutIndex(copy);
        return copy;
    }
    const QString copy = BenchLibraryCopy(books, QStringLiteral("search-index"));
    WithoutIndex(copy);
    BareLibrary(copy).Execute(QStringLiteral("UPDATE Books SET BookName = 'Quokka ' || BookName "
                                             "WHERE BookID % %1 = 0")
                                  .arg(books / 100));
    return copy;
}

void FoldEveryBook(Database& library)
{
    MakeMissingSideTables(library);
    SearchIndexUpkeep::SetUp(library);
    while (SearchIndex::CatchUp(library, SearchIndexUpkeep::BooksAPart)) {
    }
}

struct IndexedLibrary
{
    QString File;
    DatabasePtr Database;
    std::unique_ptr<BareLibrary> Bare;
};

IndexedLibrary& Indexed(int books)
{
    static std::map<int, IndexedLibrary> libraries;
    IndexedLibrary& library = libraries[books];
    if (!library.Database) {
        library.File = LibraryOf(books);
        library.Database = OpenLibraryDatabase(LibraryAddress::OfFile(library.File));
        FoldEveryBook(*library.Database);
        library.Bare = std::make_unique<BareLibrary>(library.File);
    }
    return library;
}

// The statement the word rule replaced: each text column's value begins
// with the text.
SearchQuery ReplacedStatement(const QString& text)
{
    if (text.isEmpty())
        return {QStringLiteral("SELECT * FROM Books"), {}};
    SearchQuery query{QStringLiteral("SELECT * FROM Books WHERE LOWER(BookName) LIKE LOWER(?) OR "
                                     "LOWER(Author) LIKE LOWER(?) OR LOWER(Series) LIKE LOWER(?)"),
                      {}};
    for (int column = 0; column < 3; ++column)
        query.Values.push_back({ParameterType::Text, text + u'%'});
    const QStringList range = text.split(QStringLiteral("..."));
    if (range.size() == 2) {
        query.SQL += QStringLiteral(" OR SeriesNumber BETWEEN ? AND ?");
        for (const QString& end : range)
            query.Values.push_back({ParameterType::Integer, end.toLongLong()});
    }
    return query;
}

int ReadFirstScreen(const RowSetPtr& rows)
{
    int read = 0;
    rows->ReadNextRows(FirstScreenRows, [&read](const RowValues& row) {
        for (int column = 0; column < row.ColumnCount(); ++column)
            benchmark::DoNotOptimize(row.Text(column));
        ++read;
    });
    return read;
}

int PlainFirstScreen(Database& library, const QString& text)
{
    if (text.isEmpty())
        return ReadFirstScreen(SearchBooks(library, ListColumns, text));
    const SearchQuery plain = WhereClause(
        QStringLiteral("SELECT * FROM Books"), ListColumns, text,
        [](const QString& column) { return column == QStringLiteral("SeriesNumber") ? 3 : 5; },
        [](const QString& column) { return column; });
    return ReadFirstScreen(PreparedSearch(library, plain)->SelectSQLInParts());
}

enum class Route { Program, Plain };

void FirstScreen(benchmark::State& state, Typed typed, Route route)
{
    IndexedLibrary& library = Indexed(static_cast<int>(state.range(0)));
    const QString text = TextOf(typed);
    const SearchQuery replaced = ReplacedStatement(text);
    int rows = 0;
    int bareRows = 0;
    RunPaired(state, {.Real =
                          [&] {
                              rows = route == Route::Program
                                         ? ReadFirstScreen(SearchBooks(*library.Database, ListColumns, text))
                                         : PlainFirstScreen(*library.Database, text);
                          },
                      .Bare = [&] { bareRows = library.Bare->StepEveryColumnAsText(replaced, FirstScreenRows); }});
    state.counters["rows"] = rows;
    state.counters["bare_rows"] = bareRows;
}

// The process's peak resident memory (VmHWM), which a new program starts
// afresh: getrusage's figure would keep the parent's peak from before exec.
double PeakMegabytes()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith("VmHWM:"))
            return line.mid(6).trimmed().split(' ').first().toDouble() / 1024.0;
    return 0;
}

// The index built for an existing library without one, in a process of its
// own so that only its memory counts; the time is that of the building.
void BuildIndex(benchmark::State& state)
{
    const int books = static_cast<int>(state.range(0));
    QStringList figures;
    qint64 added = 0;
    for (auto _ : state) {
        state.PauseTiming();
        const QString file = LibraryOf(books);
        const qint64 before = QFileInfo(file).size();
        state.ResumeTiming();
        QProcess process;
        process.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--build-search-index"), file});
        process.waitForFinished(-1);
        figures = QString::fromUtf8(process.readAllStandardOutput()).split(u' ');
        added = QFileInfo(file).size() - before;
    }
    if (figures.size() != 4) {
        state.SkipWithError("the process building the index gave no figures");
        return;
    }
    state.counters["build_s"] = figures[0].toDouble();
    state.counters["peak_MB"] = figures[1].toDouble();
    state.counters["peak_before_MB"] = figures[2].toDouble();
    state.counters["longest_part_ms"] = figures[3].toDouble();
    state.counters["disk_added_MB"] = static_cast<double>(added) / 1e6;
}

[[maybe_unused]] const bool registered = [] {
    const std::vector<std::pair<Typed, const char*>> texts{{Typed::RareWord, "RareWord"},
                                                           {Typed::CommonWord, "CommonWord"},
                                                           {Typed::Empty, "Empty"},
                                                           {Typed::NumberRange, "NumberRange"}};
    for (const int books : {10000, 100000, LargeCatalogueBooks()}) {
        for (const auto& [typed, name] : texts) {
            for (const auto& [route, routeName] : {std::pair{Route::Program, "Indexed"}, {Route::Plain, "Plain"}}) {
                if (typed == Typed::Empty && route == Route::Plain)
                    continue; // no statement but every book either way
                benchmark::RegisterBenchmark(
                    (std::string("SearchIndex:FirstScreen") + routeName + "/" + name).c_str(),
                    [typed = typed, route = route](benchmark::State& state) { FirstScreen(state, typed, route); })
                    ->Arg(books)
                    ->Unit(benchmark::kMillisecond)
                    ->UseManualTime()
                    ->Iterations(books >= 1000000 ? 3 : 10)
                    ->Repetitions(5)
                    ->ReportAggregatesOnly(true);
            }
        }
    }
    benchmark::RegisterBenchmark("SearchIndex:Build", BuildIndex)
        ->Arg(100000)
        ->Arg(LargeCatalogueBooks())
        ->Unit(benchmark::kMillisecond)
        ->UseRealTime()
        ->Iterations(1);
    return true;
}();

} // namespace

int BuildSearchIndexAndTell(const QString& file)
{
    using Clock = std::chrono::steady_clock;
    const double peakBefore = PeakMegabytes();
    const auto start = Clock::now();
    const DatabasePtr library = OpenLibraryDatabase(LibraryAddress::OfFile(file));
    MakeMissingSideTables(*library);
    SearchIndexUpkeep::SetUp(*library);
    double longestPart = 0;
    for (bool left = true; left;) {
        const auto partStart = Clock::now();
        left = SearchIndex::CatchUp(*library, SearchIndexUpkeep::BooksAPart);
        longestPart =
            std::max(longestPart, std::chrono::duration<double, std::milli>(Clock::now() - partStart).count());
    }
    const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
    std::printf("%.2f %.1f %.1f %.1f", seconds, PeakMegabytes(), peakBefore, longestPart);
    return 0;
}
