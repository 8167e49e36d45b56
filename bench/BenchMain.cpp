#include "BenchLibraries.h"
#include "SearchIndexBench.h"

#include "platform/db/sqlite/SQLiteHandle.h"
#include "platform/ui/ProgramSettings.h"

#include <QApplication>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <string>

// A benchmark times the program's own code; most also time the bare work it
// cannot beat, by turns with it, into the counter "bare_ms", and their ratio
// into "ratio". After the run the medians are printed side by side.
namespace {

struct Timing
{
    double realMs = -1;
    double bareMs = -1;
    double ratio = -1;
};

class PairingReporter : public benchmark::ConsoleReporter
{
public:
    void ReportRuns(const std::vector<Run>& runs) override
    {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs) {
            const bool isMedian = run.run_type == Run::RT_Aggregate && run.aggregate_name == "median";
            const bool isSingle = run.run_type == Run::RT_Iteration && run.repetitions <= 1;
            if (isMedian || isSingle)
                Record(run);
        }
    }

    void PrintTable() const
    {
        std::printf("\n%-34s %14s %14s %8s\n", "measure", "Tomekeep (ms)", "bare (ms)", "ratio");
        for (const auto& [measure, timing] : timings_) {
            if (timing.ratio > 0)
                std::printf("%-34s %14.2f %14.2f %8.2f\n", measure.c_str(), timing.realMs, timing.bareMs, timing.ratio);
            else
                std::printf("%-34s %14.2f %14s %8s\n", measure.c_str(), timing.realMs, "-", "-");
        }
    }

private:
    static double Scale(benchmark::TimeUnit unit)
    {
        switch (unit) {
        case benchmark::kNanosecond: return 1e-6;
        case benchmark::kMicrosecond: return 1e-3;
        case benchmark::kMillisecond: return 1.0;
        case benchmark::kSecond: return 1e3;
        }
        return 1.0;
    }

    void Record(const Run& run)
    {
        Timing& timing =
            timings_[run.run_name.function_name + (run.run_name.args.empty() ? "" : "/" + run.run_name.args)];
        timing.realMs = run.GetAdjustedRealTime() * Scale(run.time_unit);
        if (const auto bare = run.counters.find("bare_ms"); bare != run.counters.end())
            timing.bareMs = bare->second.value;
        if (const auto ratio = run.counters.find("ratio"); ratio != run.counters.end())
            timing.ratio = ratio->second.value;
    }

    std::map<std::string, Timing> timings_;
};

} // namespace

double PeakMemoryWithEveryBookListed(const QString& library);
double PeakMemoryWithEveryCoverShown(int books);
void CloseSharedWindows();
void CloseCoveredWindows();
void CloseLargeCatalogueWindows();
void CloseStatisticsWindows();

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // Before the generator's connection starts SQLite with its defaults, as
    // the program sets it up before its first connection.
    SQLiteSupport::ConfigureProcess();
    // The exports remember their folders, the window its place: in settings
    // of the run's own, never the user's.
    const QTemporaryDir settingsFolder;
    ProgramSettings::SetFolder(settingsFolder.path());
    QApplication application(argc, argv);
    // Peak memory is measured in a process of its own, so that no other
    // benchmark's peak counts: `tomekeep_bench --peak-memory 100000` on a
    // generated catalogue, `--peak-memory-of LIBRARY` on a library file or a
    // server's address (which prints the megabytes alone).
    if (argc == 3 && std::string(argv[1]) == "--peak-memory") {
        const int books = std::stoi(argv[2]);
        std::printf("peak resident memory with %d books listed: %.1f MB\n", books,
                    PeakMemoryWithEveryBookListed(BenchLibrary(books)));
        return 0;
    }
    if (argc == 3 && std::string(argv[1]) == "--peak-memory-covers") {
        const int books = std::stoi(argv[2]);
        std::printf("peak resident memory with %d books listed, a cover on every tenth, the wall of covers "
                    "scrolled through: %.1f MB\n",
                    books, PeakMemoryWithEveryCoverShown(books));
        CloseCoveredWindows();
        return 0;
    }
    if (argc == 3 && std::string(argv[1]) == "--peak-memory-of") {
        std::printf("%.1f\n", PeakMemoryWithEveryBookListed(QString::fromLocal8Bit(argv[2])));
        return 0;
    }
    if (argc == 3 && std::string(argv[1]) == "--build-search-index")
        return BuildSearchIndexAndTell(QString::fromLocal8Bit(argv[2]));
    benchmark::Initialize(&argc, argv);
    PairingReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    CloseSharedWindows();
    CloseCoveredWindows();
    CloseLargeCatalogueWindows();
    CloseStatisticsWindows();
    reporter.PrintTable();
    benchmark::Shutdown();
    return 0;
}
