// The statistics window over the large catalogue (LargeCatalogue.h), on a
// library file and, when TOMEKEEP_PG_URL names one, on a server: from
// opening the window to its totals and every chart drawn, by turns with the
// bare work it cannot beat, its statements run one after the other on a
// connection kept open (SQLite's C API, libpq). The counter
// "longest_pause_ms" is the longest the main window's event loop waited
// meanwhile: the counting runs beside it, not in it.
#include "BareWork.h"
#include "BenchWindows.h"
#include "LargeCatalogue.h"
#include "PairedRuns.h"

#include "library/CollectionStatistics.h"
#include "library/OpenLibrary.h"
#include "library/Today.h"
#include "platform/db/postgres/PlaceholderText.h"
#include "windows/winStatistics.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTimer>
#include <benchmark/benchmark.h>
#include <cstdlib>
#include <libpq-fe.h>
#include <map>
#include <memory>
#include <stdexcept>

using namespace LibraryStatistics;

namespace {

enum class Where { File, Server };

QString Library(Where where)
{
    return where == Where::File ? LargeCatalogueFile() : LargeCatalogueServer();
}

// The main window, opened once per database; its list is left to fill.
std::map<Where, std::unique_ptr<Window1>>& Windows()
{
    static std::map<Where, std::unique_ptr<Window1>> windows;
    return windows;
}

Window1& MainWindow(Where where)
{
    std::unique_ptr<Window1>& window = Windows()[where];
    if (!window) {
        window = OpenWindow(Library(where));
        ListEveryBook(*window);
    }
    return *window;
}

// Every statement the window's opening count runs, in its order.
std::vector<Statement> CountingStatements(const QString& library)
{
    const DatabasePtr database = OpenLibraryDatabase(LibraryAddress::Parse(library));
    std::vector<Statement> statements{TotalsOfEachBook(*database, Today()),
                                      CountDifferent(*database, Breakdown::Author),
                                      CountDifferent(*database, Breakdown::Series), BooksWithoutCover(*database)};
    for (const Breakdown breakdown : AllBreakdowns)
        statements.push_back(CountBooksBy(*database, breakdown, {}, ValuesKept(breakdown)));
    return statements;
}

SearchQuery BareQuery(const Statement& statement)
{
    SearchQuery query{statement.SQL, {}};
    for (const QVariant& value : statement.Values)
        query.Values.push_back(
            {value.typeId() == QMetaType::QString ? ParameterType::Text : ParameterType::Int64, value});
    return query;
}

class BareServer
{
public:
    explicit BareServer(const QString& address) : connection_(PQconnectdb(address.toUtf8().constData()))
    {
        if (PQstatus(connection_) != CONNECTION_OK)
            throw std::runtime_error(PQerrorMessage(connection_));
    }
    ~BareServer() { PQfinish(connection_); }
    BareServer(const BareServer&) = delete;
    BareServer& operator=(const BareServer&) = delete;

    // Runs the statement, its values sent as text, and reads every value.
    void Run(const Statement& statement)
    {
        const PlaceholderText::Statement numbered = PlaceholderText::Split(statement.SQL).at(0);
        std::vector<QByteArray> texts;
        std::vector<const char*> values;
        for (const QVariant& value : statement.Values)
            texts.push_back(value.toString().toUtf8());
        for (const QByteArray& text : texts)
            values.push_back(text.constData());
        PGresult* result = PQexecParams(connection_, numbered.text.toUtf8().constData(),
                                        static_cast<int>(values.size()), nullptr, values.data(), nullptr, nullptr, 0);
        if (PQresultStatus(result) != PGRES_TUPLES_OK) {
            const std::string failure = PQerrorMessage(connection_);
            PQclear(result);
            throw std::runtime_error(failure);
        }
        for (int row = 0; row < PQntuples(result); ++row)
            for (int column = 0; column < PQnfields(result); ++column)
                benchmark::DoNotOptimize(PQgetvalue(result, row, column));
        PQclear(result);
    }

private:
    PGconn* connection_;
};

std::function<void()> BareWorkOn(Where where, const std::vector<Statement>& statements)
{
    if (where == Where::File) {
        auto bare = std::make_shared<BareLibrary>(Library(where));
        return [bare, statements] {
            for (const Statement& statement : statements)
                bare->StepEveryColumnAsText(BareQuery(statement));
        };
    }
    auto bare = std::make_shared<BareServer>(Library(where));
    return [bare, statements] {
        for (const Statement& statement : statements)
            bare->Run(statement);
    };
}

void OpenWithEveryChart(benchmark::State& state, Where where)
{
    Window1& main = MainWindow(where);
    double longestPause = 0;
    WorkPair pair;
    pair.Real = [&main, &longestPause] {
        QElapsedTimer sinceLastTick;
        QTimer ticks;
        ticks.setInterval(5);
        QObject::connect(&ticks, &QTimer::timeout,
                         [&] { longestPause = std::max(longestPause, static_cast<double>(sinceLastTick.restart())); });
        sinceLastTick.start();
        ticks.start();
        winStatistics& window = ShowStatisticsWindow(main);
        bool drawn = false;
        QObject::connect(&window, &winStatistics::ChartsDrawn, [&drawn] { drawn = true; });
        while (!drawn)
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
        delete &window;
    };
    pair.Bare = BareWorkOn(where, CountingStatements(Library(where)));
    RunPaired(state, pair);
    state.counters["longest_pause_ms"] = longestPause;
}

void Register(Where where, const char* name)
{
    benchmark::RegisterBenchmark((std::string("Statistics/OpenWithEveryChart/") + name).c_str(), OpenWithEveryChart,
                                 where)
        ->Arg(LargeCatalogueBooks())
        ->Unit(benchmark::kMillisecond)
        ->UseManualTime()
        ->Iterations(1)
        ->Repetitions(3)
        ->ReportAggregatesOnly(true);
}

[[maybe_unused]] const bool registered = [] {
    Register(Where::File, "file");
    const char* server = std::getenv("TOMEKEEP_PG_URL");
    if (server && *server)
        Register(Where::Server, "server");
    return true;
}();

} // namespace

// Windows must go before the application object does.
void CloseStatisticsWindows()
{
    Windows().clear();
}
