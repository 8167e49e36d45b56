// The main window's work on generated catalogues, each beside the bare work
// it cannot beat: searching, starting, sorting, editing, exporting, backing up.
#include "BareWork.h"
#include "BenchLibraries.h"
#include "BenchWindows.h"
#include "PairedRuns.h"
#include "TypingProbe.h"

#include "bindkit/EditingButton.h"
#include "bindkit/QueryRowsListBox.h"
#include "bindkit/SearchField.h"
#include "bindkit/TableConnection.h"
#include "bindkit/TextField.h"
#include "platform/ui/Segment.h"
#include "reports/ExportAllBooksToExcel.h"
#include "reports/ExportAllBooksToPDF.h"
#include "windows/Window1.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QPdfDocument>
#include <QProcess>
#include <QProcessEnvironment>
#include <QPushButton>
#include <QTemporaryDir>
#include <algorithm>
#include <array>
#include <benchmark/benchmark.h>
#include <memory>
#include <sqlite3.h>
#include <stdexcept>
#include <xlsxwriter.h>

namespace {

// The segment clicked both to begin an edit and to end it; EditDone checks afterwards that this
// left the row saved.
constexpr int kEditSegment = 3;

// The window as these benchmarks measure it: every book listed, as the bare
// work reads every row.
std::unique_ptr<Window1> OpenWindowListingEveryBook(const QString& library)
{
    auto window = OpenWindow(library);
    ListEveryBook(*window);
    return window;
}

// One window per catalogue, kept for the benchmarks that only read.
std::map<int, std::unique_ptr<Window1>>& SharedWindows()
{
    // A static would otherwise be destroyed after main returns, too late for widgets, so
    // CloseSharedWindows has to empty the map earlier.
    static std::map<int, std::unique_ptr<Window1>> windows;
    return windows;
}

// The window keeps whatever search or order the last benchmark left in it, so each user has to set
// the state it needs.
Window1& SharedWindow(int books)
{
    // A reference to the map's own slot: a first request finds it null and fills it in place. If
    // opening throws, the slot stays null and the next request tries again.
    auto& window = SharedWindows()[books];
    if (!window)
        window = OpenWindowListingEveryBook(BenchLibrary(books));
    return *window;
}

SearchQuery SearchFor(Window1& window, const QString& text)
{
    BindKit::TableConnection& connection = *window.BooksConnection;
    if (text.isEmpty())
        return {QStringLiteral("SELECT * FROM Books"), {}};
    const Database& database = *connection.Connection;
    return WhereClause(
        QStringLiteral("SELECT * FROM ") + database.QuotedTableName(QStringLiteral("Books")),
        window.SearchBooks->Columns.split(','), text,
        [&connection](const QString& column) { return connection.TableColumnType(column); },
        [&database](const QString& column) { return database.QuotedName(column); });
}

// Put in the box, untimed, before each timed search, so that the search starts from a different
// text and not from its own earlier result.
const QString kNoMatch = QStringLiteral("qqqqzz");

void Search(benchmark::State& state, const QString& text)
{
    const int books = static_cast<int>(state.range(0));
    Window1& window = SharedWindow(books);
    BareLibrary library(BenchLibrary(books));
    const SearchQuery query = SearchFor(window, text);
    int bareRows = 0;
    RunPaired(state, {.PrepareReal = [&] { window.SearchBooks->setText(kNoMatch); },
                      .Real =
                          [&] {
                              window.SearchBooks->setText(text);
                              WaitForFirstScreen(window);
                              ListEveryBook(window);
                          },
                      .Bare = [&] { bareRows = library.StepEveryColumnAsText(query); }});
    state.counters["rows"] = window.SearchResults->RowCount();
    if (bareRows != window.SearchResults->RowCount())
        state.SkipWithError("the bare statement found other rows than the list shows");
}

// A keystroke until the list shows its first screen and the form its first
// book, beside the bare statement stepped as far as that screen's rows.
void FirstScreenOfSearch(benchmark::State& state, const QString& text)
{
    constexpr int ScreenRows = 40;
    const int books = static_cast<int>(state.range(0));
    Window1& window = SharedWindow(books);
    BareLibrary library(BenchLibrary(books));
    const SearchQuery query = SearchFor(window, text);
    int bareRows = 0;
    RunPaired(state, {.PrepareReal =
                          [&] {
                              window.SearchBooks->setText(kNoMatch);
                              WaitForFirstScreen(window);
                          },
                      .Real =
                          [&] {
                              window.SearchBooks->setText(text);
                              WaitForFirstScreen(window);
                          },
                      .Bare = [&] { bareRows = library.StepEveryColumnAsText(query, ScreenRows); }});
    // A text that finds nothing shows its empty list once the whole table is read.
    if (bareRows > 0 ? !FirstBookShown(window) : window.SearchResults->RowCount() != 0)
        state.SkipWithError("the list does not show what the bare statement found");
}

// Typing "tolkien" at ten keys a second: the longest the window's event loop
// was held (TypingProbe.h); the time is from the last key to its first screen.
void TypingLatency(benchmark::State& state)
{
    Window1& window = SharedWindow(static_cast<int>(state.range(0)));
    ReportTyping(state, window);
}

void Startup(benchmark::State& state)
{
    const QString library = BenchLibrary(static_cast<int>(state.range(0)));
    BareLibrary bare(library);
    std::unique_ptr<Window1> window;
    // The old window is destroyed in the untimed part; left to the assignment in Real, its
    // destruction would be timed as start-up. The bare connection is opened once, before the runs,
    // so here the bare time covers reading only.
    RunPaired(state, {.PrepareReal = [&] { window.reset(); },
                      .Real = [&] { window = OpenWindowListingEveryBook(library); },
                      .Bare =
                          [&] {
                              bare.StepEveryColumnAsText({QStringLiteral("SELECT * FROM Books"), {}});
                          }});
}

// The start-up probe: Start answers once it says the first book is shown;
// the process then ends on its own, and Finish waits for that.
class StartedProcess
{
public:
    void Start(const QStringList& arguments)
    {
        // QProcess does not start a second program while its first is still running.
        Finish();
        // The window remembers the library it opened: in settings of the
        // run's own, never the user's.
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        // The folder lasts as long as this object, so later starts share it with the first.
        environment.insert(QStringLiteral("XDG_CONFIG_HOME"), settings_.path());
        process_.setProcessEnvironment(environment);
        process_.start(QStringLiteral(TOMEKEEP_STARTUP_PROBE), arguments);
        // Data may arrive in pieces, so it waits until a whole line is there. The 30 seconds apply
        // to each wait, and a process that ends without a line also makes the wait fail.
        while (!process_.canReadLine())
            if (!process_.waitForReadyRead(30000))
                throw std::runtime_error("the start-up probe never showed a book");
        if (process_.readLine().trimmed() != "shown")
            throw std::runtime_error("the start-up probe said something else");
    }

    void Finish()
    {
        // An object that was never started passes straight through, which lets StartupProcess
        // finish both sides before the first run.
        if (process_.state() != QProcess::NotRunning)
            process_.waitForFinished(30000);
    }

private:
    // Declared before the process, so it is destroyed after it: the folder is not removed while
    // the program may still be using it.
    QTemporaryDir settings_;
    QProcess process_;
};

// Start-up as a person waits for it: from exec of the program, its opening
// step and its window, to the first book shown; beside the same executable
// that only opens the library and reads every row as text.
void StartupProcess(benchmark::State& state)
{
    const QString library = BenchLibrary(static_cast<int>(state.range(0)));
    StartedProcess real;
    StartedProcess bare;
    // Neither side starts while the other's process is still ending.
    const auto finishBoth = [&] {
        real.Finish();
        bare.Finish();
    };
    RunPaired(state, {.PrepareReal = finishBoth,
                      .Real =
                          [&] {
                              real.Start({QStringLiteral("--library"), library});
                          },
                      .PrepareBare = finishBoth,
                      .Bare =
                          [&] {
                              bare.Start({QStringLiteral("--bare"), library});
                          }});
    // No preparation follows the last run, so its process is waited for here; otherwise QProcess's
    // destructor would kill it if it were still running.
    finishBoth();
}

void Sort(benchmark::State& state)
{
    Window1& window = SharedWindow(static_cast<int>(state.range(0)));
    const auto refresh = [&] {
        window.btnRefreshList->click();
        ListEveryBook(window);
    };
    // The shared window may come from another benchmark, so the snapshot is taken in the same
    // refreshed state from which each timed sort starts.
    refresh();
    std::vector<std::array<QString, 3>> original;
    for (int row = 0; row < window.SearchResults->RowCount(); ++row)
        original.push_back({window.SearchResults->CellTextAt(row, 1), window.SearchResults->CellTextAt(row, 2),
                            window.SearchResults->CellTextAt(row, 3)});
    std::vector<std::array<QString, 3>> rows;
    // The first key that differs, ignoring case, decides. For (adams, B, 2) and (Adams, a, 9) the
    // first key ties, then a precedes B, so the second row comes first. Rows equal in all three
    // answer false, as a sort's comparison must, and stable_sort keeps their order.
    const auto comesBefore = [](const auto& a, const auto& b) {
        for (int key = 0; key < 3; ++key)
            if (const int order = a[key].compare(b[key], Qt::CaseInsensitive))
                return order < 0;
        return false;
    };
    // Each side sorts in place, so both get the unsorted rows back before every run; without that,
    // later runs would sort rows already in order.
    RunPaired(state, {.PrepareReal = refresh,
                      .Real = [&] { window.btnSortByAuthor->click(); },
                      .PrepareBare = [&] { rows = original; },
                      .Bare =
                          [&] {
                              std::stable_sort(rows.begin(), rows.end(), comesBefore);
                              benchmark::DoNotOptimize(rows.data());
                          }});
}

void EditDone(benchmark::State& state)
{
    const int books = static_cast<int>(state.range(0));
    // Edits write to the file, so each side has its own copy: the shared catalogue stays as
    // generated, and neither connection meets the other's locks.
    auto window = OpenWindowListingEveryBook(BenchLibraryCopy(books, QStringLiteral("edit")));
    BareLibrary bare(BenchLibraryCopy(books, QStringLiteral("bare-edit")));
    window->SearchResults->SetSelectedRowIndex(books / 2);
    int edit = 0;
    RunPaired(state,
              {.Real =
                   [&] {
                       window->EditingButton1->SegmentAt(kEditSegment)->click();
                       // The number grows with each edit, so the text always differs from the one
                       // saved before.
                       window->txtAuthor->setText(QString("Author %1").arg(++edit));
                       window->EditingButton1->SegmentAt(kEditSegment)->click();
                   },
               .Bare =
                   [&] {
                       bare.Execute(
                           QString("UPDATE Books SET Author = 'Author %1' WHERE BookID = %2").arg(edit).arg(books / 2));
                   }});
    // Checked once, after the timing: the box must hold the last author typed, and the connection
    // must no longer be editing a row.
    if (window->txtAuthor->text() != QString("Author %1").arg(edit) || window->BooksConnection->EditingRow())
        state.SkipWithError("the edit did not end saved");
}

// The same cells through libxlsxwriter with nothing around them: the
// sheet's 21 columns read as text in the report's order, under the same
// headers, every cell written as a string in the same bordered format, an
// empty value as a formatted blank. Only the sheet's value rules (a missing
// number as 0, equal loan dates left out) are not applied.
void WriteBareWorkbook(const QString& library, const QByteArray& file)
{
    struct Column
    {
        const char* Header;
        double Width;
    };
    // Position ties these entries to the SELECT below: entry 3, Series Number, heads result column
    // 3, SeriesNumber. A column added or moved here has to change there too, along with the count
    // of 21.
    static constexpr std::array<Column, 21> kColumns{{
        {"BookName", 32},
        {"Author", 32},
        {"Series", 32},
        {"Series Number", 7},
        {"Publisher", 22},
        {"Language", 22},
        {"ISBN", 15},
        {"Fiction / Nonfiction", 11},
        {"Format", 11},
        {"Pages / Hours", 7},
        {"Genre", 22},
        {"Subgenre", 22},
        {"Condition", 11},
        {"Borrower Name", 22},
        {"Borrow Date", 12},
        {"Return Date", 12},
        {"Personal Rating", 9},
        {"Review", 32},
        {"Online Location", 22},
        {"Room Location", 22},
        {"Shelf Location", 22},
    }};
    lxw_workbook_options options{};
    // In this mode libxlsxwriter keeps only the current row in memory and writes it out when a
    // later one begins, so rows must be written from top to bottom, headers first.
    options.constant_memory = LXW_TRUE;
    lxw_workbook* workbook = workbook_new_opt(file.constData(), &options);
    lxw_worksheet* sheet = workbook_add_worksheet(workbook, "Books");
    lxw_format* header = workbook_add_format(workbook);
    format_set_text_wrap(header);
    format_set_border(header, LXW_BORDER_THICK);
    format_set_bold(header);
    lxw_format* value = workbook_add_format(workbook);
    format_set_text_wrap(value);
    format_set_border(value, LXW_BORDER_THIN);
    for (lxw_col_t c = 0; c < kColumns.size(); ++c) {
        worksheet_set_column(sheet, c, c, kColumns[c].Width, nullptr);
        worksheet_write_string(sheet, 0, c, kColumns[c].Header, header);
    }

    BareLibrary bare(library);
    sqlite3_stmt* select = nullptr;
    // The sort runs inside SQLite and belongs to the bare time, as do opening the library and
    // preparing this statement.
    sqlite3_prepare_v2(bare.Handle(),
                       "SELECT BookName, Author, Series, SeriesNumber, Publisher, Language, ISBN, FictionNonfiction, "
                       "Format, PagesHours, Genre, Subgenre, Condition, BorrowerName, BorrowDate, ReturnDate, "
                       "PersonalRating, Review, OnlineLocation, Room, ShelfLocation FROM Books "
                       "ORDER BY LOWER(Author), LOWER(Series), SeriesNumber",
                       -1, &select, nullptr);
    lxw_row_t row = 1;
    while (sqlite3_step(select) == SQLITE_ROW) {
        for (lxw_col_t c = 0; c < kColumns.size(); ++c) {
            // A NULL value comes back as a null pointer and is replaced by an empty string below.
            // The pointer holds only until the next step, so it is used at once.
            const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(select, c));
            worksheet_write_string(sheet, row, c, text ? text : "", value);
        }
        ++row;
    }
    // Finalized before `bare`, whose connection it uses, goes out of scope.
    sqlite3_finalize(select);
    // This assembles the file and frees the workbook with its sheet and formats, so those pointers
    // end here; the timed work is incomplete without it.
    workbook_close(workbook);
}

void Excel(benchmark::State& state)
{
    const QString library = BenchLibrary(static_cast<int>(state.range(0)));
    InstalledServices().SavePath = BenchScratchFolder() + "/books.xlsx";
    const QByteArray bareFile = (BenchScratchFolder() + "/bare.xlsx").toUtf8();
    RunPaired(state, {.Real = [&] { ExportAllBooksToExcel(LibraryAddress::Parse(library), nullptr); },
                      .Bare = [&] { WriteBareWorkbook(library, bareFile); }});
    state.counters["MB"] = QFileInfo(InstalledServices().SavePath).size() / 1e6;
    state.counters["bare_MB"] = QFileInfo(QString::fromUtf8(bareFile)).size() / 1e6;
}

void PDF(benchmark::State& state)
{
    const QString library = BenchLibrary(static_cast<int>(state.range(0)));
    InstalledServices().SavePath = BenchScratchFolder() + "/books.pdf";
    for (auto _ : state)
        ExportAllBooksToPDF(LibraryAddress::Parse(library), nullptr);
    QPdfDocument document;
    document.load(InstalledServices().SavePath);
    state.counters["pages"] = document.pageCount();
    state.counters["pages/s"] =
        benchmark::Counter(document.pageCount() * double(state.iterations()), benchmark::Counter::kIsRate);
    state.counters["MB"] = QFileInfo(InstalledServices().SavePath).size() / 1e6;
}

void Backup(benchmark::State& state)
{
    const int books = static_cast<int>(state.range(0));
    Window1& window = SharedWindow(books);
    const QString library = BenchLibrary(books);
    const QString bareTarget = BenchScratchFolder() + "/bare-backup.sqlite";
    InstalledServices().SavePath = BenchScratchFolder() + "/backup.sqlite";
    // QFile::copy does not overwrite, so without the untimed removal every bare run after the
    // first would copy nothing.
    RunPaired(state, {.Real = [&] { window.btnBackupData->click(); },
                      .PrepareBare = [&] { QFile::remove(bareTarget); },
                      .Bare = [&] { QFile::copy(library, bareTarget); }});
    // A click returns no result, so success is read from the message text; rewording that message
    // means changing it here.
    if (!InstalledServices().Messages.contains("Data is backed up."))
        state.SkipWithError("the backup did not report success");
}

} // namespace

// Windows must go before the application object does.
void CloseSharedWindows()
{
    // The map itself remains, so a later SharedWindow call would open a new window.
    SharedWindows().clear();
}

// Opens the main window over a library file or a server's address and
// answers the peak resident memory of the process, in megabytes, once every
// book is listed.
double PeakMemoryWithEveryBookListed(const QString& library)
{
    // A peak never falls, so anything larger done earlier in the same process would show in the
    // figure.
    auto window = OpenWindowListingEveryBook(library);
    return PeakResidentMegabytes();
}

namespace {

// The library chooses the iterations within each of the nine repetitions; only aggregates such as
// the median are reported.
void Sizes(benchmark::internal::Benchmark* b)
{
    b->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond)->Repetitions(9)->ReportAggregatesOnly(true);
}

// One iteration per repetition keeps slow work short. RunPaired's turn flag outlives a repetition,
// so in five of them one side goes first three times and the other twice.
void HeavySizes(benchmark::internal::Benchmark* b)
{
    b->Arg(1000)
        ->Arg(10000)
        ->Arg(100000)
        ->Unit(benchmark::kMillisecond)
        ->Iterations(1)
        ->Repetitions(5)
        ->ReportAggregatesOnly(true);
}

// Each iteration first searches for a text found nowhere (untimed, a full
// read at 100,000 books), so the iterations are few.
void FirstScreenSizes(benchmark::internal::Benchmark* b)
{
    b->Arg(10000)
        ->Arg(100000)
        ->Unit(benchmark::kMillisecond)
        ->Iterations(10)
        ->Repetitions(5)
        ->ReportAggregatesOnly(true);
}

} // namespace

BENCHMARK_CAPTURE(Search, tolk, QStringLiteral("tolk"))->Name("Search:tolk")->Apply(Sizes)->UseManualTime();
BENCHMARK_CAPTURE(Search, all, QString())->Name("Search:(empty)")->Apply(Sizes)->UseManualTime();
BENCHMARK_CAPTURE(Search, above3, QStringLiteral(">3"))->Name("Search:>3")->Apply(Sizes)->UseManualTime();
BENCHMARK_CAPTURE(Search, range, QStringLiteral("2...5"))->Name("Search:2...5")->Apply(Sizes)->UseManualTime();
BENCHMARK_CAPTURE(FirstScreenOfSearch, tolk, QStringLiteral("tolk"))
    ->Name("FirstScreen:tolk")
    ->Apply(FirstScreenSizes)
    ->UseManualTime();
BENCHMARK_CAPTURE(FirstScreenOfSearch, all, QString())
    ->Name("FirstScreen:(empty)")
    ->Apply(FirstScreenSizes)
    ->UseManualTime();
BENCHMARK_CAPTURE(FirstScreenOfSearch, range, QStringLiteral("2...5"))
    ->Name("FirstScreen:2...5")
    ->Apply(FirstScreenSizes)
    ->UseManualTime();
BENCHMARK(TypingLatency)
    ->Name("TypingLatency")
    ->Arg(10000)
    ->Arg(100000)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(1)
    ->Repetitions(5);
BENCHMARK(Startup)->Name("Startup")->Apply(Sizes)->UseManualTime();
BENCHMARK(StartupProcess)->Name("StartupProcess")->Apply(Sizes)->UseManualTime();
BENCHMARK(Sort)->Name("Sort")->Apply(Sizes)->UseManualTime();
BENCHMARK(EditDone)->Name("EditDone")->Apply(Sizes)->UseManualTime();
BENCHMARK(Excel)->Name("Excel")->Apply(HeavySizes)->UseManualTime();
// Heavy work runs in threads of its own: wall time is what the user waits.
BENCHMARK(PDF)->Name("PDF")->Apply(HeavySizes)->UseRealTime();
BENCHMARK(Backup)->Name("Backup")->Apply(HeavySizes)->UseManualTime();
