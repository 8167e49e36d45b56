// The main window over a large catalogue (LargeCatalogue.h: a million books
// unless TOMEKEEP_BENCH_LARGE_BOOKS says otherwise), on a library file and,
// when TOMEKEEP_PG_URL names one, on a server: the first screen after opening,
// a search keystroke for a prefix that 100 titles begin with until its first
// screen, the event loop held while typing, Edit and Done
// of one book, and the peak memory with every book listed. What is measured
// is what the user waits for; there is no bare work beside it.
#include "BenchWindows.h"
#include "LargeCatalogue.h"
#include "TypingProbe.h"

#include "bindkit/EditingButton.h"
#include "bindkit/QueryRowsListBox.h"
#include "bindkit/SearchField.h"
#include "bindkit/TableConnection.h"
#include "bindkit/TextField.h"
#include "platform/ui/Segment.h"

#include <QCoreApplication>
#include <QProcess>
#include <QSignalBlocker>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <chrono>
#include <cstdlib>
#include <map>
#include <memory>
#include <string>

namespace {

enum class Where { File, Server };

QString Library(Where where)
{
    return where == Where::File ? LargeCatalogueFile() : LargeCatalogueServer();
}

std::map<Where, std::unique_ptr<Window1>>& Windows()
{
    static std::map<Where, std::unique_ptr<Window1>> windows;
    return windows;
}

// One window per database, with every book listed: the search and the edit
// then meet no fill still going on.
Window1& SharedWindow(Where where)
{
    std::unique_ptr<Window1>& window = Windows()[where];
    if (!window) {
        window = OpenWindow(Library(where));
        ListEveryBook(*window);
    }
    return *window;
}

template <typename Work>
double SecondsOf(Work work)
{
    const auto start = std::chrono::steady_clock::now();
    work();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// From creating the window to its list's first screen filled and the first
// book in the form; the window's own opening step waits 100 ms on the event
// loop first.
void FirstScreen(benchmark::State& state, Where where)
{
    const QString library = Library(where);
    std::unique_ptr<Window1> window;
    for (auto _ : state) {
        window.reset();
        state.SetIterationTime(SecondsOf([&] { window = OpenWindow(library); }));
    }
    state.counters["rows_listed"] = window->SearchResults->RowCount();
}

// The last letter of the prefix typed: the search runs, and the list shows
// the 100 books found with the first one in the form.
void SearchKeystroke(benchmark::State& state, Where where)
{
    Window1& window = SharedWindow(where);
    const QString typedBefore = LargeCataloguePrefix.chopped(1);
    for (auto _ : state) {
        {
            const QSignalBlocker quiet(window.SearchBooks);
            window.SearchBooks->setText(typedBefore);
        }
        state.SetIterationTime(SecondsOf([&] {
            window.SearchBooks->setText(LargeCataloguePrefix);
            WaitForFirstScreen(window);
        }));
    }
    state.counters["rows"] = window.SearchResults->RowCount();
    if (window.SearchResults->RowCount() != std::min(100, LargeCatalogueBooks()) || !FirstBookShown(window))
        state.SkipWithError("the search did not list the books with the prefix");
}

// Typing "tolkien" at ten keys a second (TypingProbe.h).
void TypingLatency(benchmark::State& state, Where where)
{
    ReportTyping(state, SharedWindow(where));
}

// Edit, a new author, Done, on the book in the middle of the full list.
void EditDone(benchmark::State& state, Where where)
{
    constexpr int EditSegment = 3;
    auto window = OpenWindow(Library(where));
    ListEveryBook(*window);
    window->SearchResults->SetSelectedRowIndex(window->SearchResults->RowCount() / 2);
    int edit = 0;
    for (auto _ : state) {
        state.SetIterationTime(SecondsOf([&] {
            window->EditingButton1->SegmentAt(EditSegment)->click();
            window->txtAuthor->setText(QStringLiteral("Author %1").arg(++edit));
            window->EditingButton1->SegmentAt(EditSegment)->click();
        }));
    }
    if (window->txtAuthor->text() != QStringLiteral("Author %1").arg(edit) || window->BooksConnection->EditingRow())
        state.SkipWithError("the edit did not end saved");
}

// In a process of its own, so that only its own memory counts: the window
// opened and every book listed. The time is that process's whole run.
void PeakMemory(benchmark::State& state, Where where)
{
    const QString library = Library(where);
    QByteArray answer;
    for (auto _ : state) {
        QProcess process;
        process.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--peak-memory-of"), library});
        process.waitForFinished(-1);
        answer = process.readAllStandardOutput().trimmed();
    }
    bool number = false;
    state.counters["peak_MB"] = answer.toDouble(&number);
    if (!number)
        state.SkipWithError("the process measuring its memory gave no figure");
}

void Register(Where where, const std::string& database)
{
    const int books = LargeCatalogueBooks();
    const auto name = [&](const char* measure) { return "Large:" + std::string(measure) + "/" + database; };
    benchmark::RegisterBenchmark(name("FirstScreen").c_str(), FirstScreen, where)
        ->Arg(books)
        ->Unit(benchmark::kMillisecond)
        ->UseManualTime()
        ->Iterations(1)
        ->Repetitions(5)
        ->ReportAggregatesOnly(true);
    benchmark::RegisterBenchmark(name("SearchKeystroke").c_str(), SearchKeystroke, where)
        ->Arg(books)
        ->Unit(benchmark::kMillisecond)
        ->UseManualTime()
        ->Iterations(3)
        ->Repetitions(5)
        ->ReportAggregatesOnly(true);
    benchmark::RegisterBenchmark(name("TypingLatency").c_str(), TypingLatency, where)
        ->Arg(books)
        ->Unit(benchmark::kMillisecond)
        ->UseManualTime()
        ->Iterations(1)
        ->Repetitions(5);
    benchmark::RegisterBenchmark(name("EditDone").c_str(), EditDone, where)
        ->Arg(books)
        ->Unit(benchmark::kMillisecond)
        ->UseManualTime()
        ->Iterations(20)
        ->Repetitions(5)
        ->ReportAggregatesOnly(true);
    benchmark::RegisterBenchmark(name("PeakMemory").c_str(), PeakMemory, where)
        ->Arg(books)
        ->Unit(benchmark::kMillisecond)
        ->UseRealTime()
        ->Iterations(1);
}

// The server's half runs only with a server to run on.
[[maybe_unused]] const bool registered = [] {
    Register(Where::File, "file");
    const char* server = std::getenv("TOMEKEEP_PG_URL");
    if (server && *server)
        Register(Where::Server, "server");
    return true;
}();

} // namespace

// Windows must go before the application object does.
void CloseLargeCatalogueWindows()
{
    Windows().clear();
}
