// The main window's work on generated catalogues, each beside the bare work
// it cannot beat: searching, starting, sorting, editing, exporting, backing up.
#include "BareWork.h"
#include "BenchLibraries.h"
#include "BenchServices.h"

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
#include <QPushButton>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <memory>
#include <sqlite3.h>
#include <xlsxwriter.h>

namespace {

constexpr int kEditSegment = 3;

BenchServices& Services()
{
    static BenchServices services;
    static ScopedServices installed(services);
    return services;
}

// The first book is shown once the list has rows and the form holds the
// selected book's title.
bool FirstBookShown(const Window1& window)
{
    return window.SearchResults->RowCount() > 0 && window.SearchResults->SelectedRowIndex() == 0
           && !window.txtBookName->text().isEmpty();
}

std::unique_ptr<Window1> OpenWindow(const QString& library)
{
    Services();
    auto window = std::make_unique<Window1>(library);
    window->show();
    while (!FirstBookShown(*window))
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    return window;
}

// One window per catalogue, kept for the benchmarks that only read.
std::map<int, std::unique_ptr<Window1>>& SharedWindows()
{
    static std::map<int, std::unique_ptr<Window1>> windows;
    return windows;
}

Window1& SharedWindow(int books)
{
    auto& window = SharedWindows()[books];
    if (!window)
        window = OpenWindow(BenchLibrary(books));
    return *window;
}

BindKit::SearchQuery SearchFor(Window1& window, const QString& text)
{
    BindKit::TableConnection& connection = *window.BooksConnection;
    if (text.isEmpty())
        return {QStringLiteral("SELECT * FROM Books"), {}};
    return BindKit::WhereClause(QStringLiteral("SELECT * FROM Books"), window.SearchBooks->Columns.split(','), text,
                                [&connection](const QString& column) { return connection.TableColumnType(column); });
}

const QString kNoMatch = QStringLiteral("qqqqzz");

void Search_real(benchmark::State& state, const QString& text)
{
    Window1& window = SharedWindow(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        state.PauseTiming();
        window.SearchBooks->setText(kNoMatch);
        state.ResumeTiming();
        window.SearchBooks->setText(text);
    }
    state.counters["rows"] = window.SearchResults->RowCount();
}

void Search_bare(benchmark::State& state, const QString& text)
{
    const int books = static_cast<int>(state.range(0));
    const BindKit::SearchQuery query = SearchFor(SharedWindow(books), text);
    BareLibrary library(BenchLibrary(books));
    int rows = 0;
    for (auto _ : state)
        rows = library.StepEveryColumnAsText(query);
    state.counters["rows"] = rows;
}

void Startup_real(benchmark::State& state)
{
    const QString library = BenchLibrary(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        auto window = OpenWindow(library);
        state.PauseTiming();
        window.reset();
        state.ResumeTiming();
    }
}

void Startup_bare(benchmark::State& state)
{
    BareLibrary library(BenchLibrary(static_cast<int>(state.range(0))));
    for (auto _ : state)
        library.StepEveryColumnAsText({QStringLiteral("SELECT * FROM Books"), {}});
}

void Sort_real(benchmark::State& state)
{
    Window1& window = SharedWindow(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        state.PauseTiming();
        window.btnRefreshList->click();
        state.ResumeTiming();
        window.btnSortByAuthor->click();
    }
}

void Sort_bare(benchmark::State& state)
{
    Window1& window = SharedWindow(static_cast<int>(state.range(0)));
    window.btnRefreshList->click();
    std::vector<std::array<QString, 3>> original;
    for (int row = 0; row < window.SearchResults->RowCount(); ++row)
        original.push_back({window.SearchResults->CellTextAt(row, 1), window.SearchResults->CellTextAt(row, 2),
                            window.SearchResults->CellTextAt(row, 3)});
    for (auto _ : state) {
        state.PauseTiming();
        auto rows = original;
        state.ResumeTiming();
        std::stable_sort(rows.begin(), rows.end(), [](const auto& a, const auto& b) {
            for (int key = 0; key < 3; ++key)
                if (const int order = a[key].compare(b[key], Qt::CaseInsensitive))
                    return order < 0;
            return false;
        });
        benchmark::DoNotOptimize(rows.data());
    }
}

void EditDone_real(benchmark::State& state)
{
    const int books = static_cast<int>(state.range(0));
    auto window = OpenWindow(BenchLibraryCopy(books));
    window->SearchResults->SetSelectedRowIndex(books / 2);
    int edit = 0;
    for (auto _ : state) {
        window->EditingButton1->SegmentAt(kEditSegment)->click();
        window->txtAuthor->setText(QString("Author %1").arg(++edit));
        window->EditingButton1->SegmentAt(kEditSegment)->click();
    }
    if (window->txtAuthor->text() != QString("Author %1").arg(edit) || window->BooksConnection->EditingRow)
        state.SkipWithError("the edit did not end saved");
}

void EditDone_bare(benchmark::State& state)
{
    const int books = static_cast<int>(state.range(0));
    BareLibrary library(BenchLibraryCopy(books));
    int edit = 0;
    for (auto _ : state)
        library.Execute(QString("UPDATE Books SET Author = 'Author %1' WHERE BookID = %2").arg(++edit).arg(books / 2));
}

void Excel_real(benchmark::State& state)
{
    const QString library = BenchLibrary(static_cast<int>(state.range(0)));
    Services().SavePath = BenchScratchFolder() + "/books.xlsx";
    for (auto _ : state)
        ExportAllBooksToExcel(library, nullptr);
    state.counters["MB"] = QFileInfo(Services().SavePath).size() / 1e6;
}

// The same cells through libxlsxwriter with nothing around them: the rows
// read as text in the report's order, every value written as a string.
void Excel_bare(benchmark::State& state)
{
    const QString library = BenchLibrary(static_cast<int>(state.range(0)));
    const QByteArray file = (BenchScratchFolder() + "/bare.xlsx").toUtf8();
    for (auto _ : state) {
        lxw_workbook_options options {};
        options.constant_memory = LXW_TRUE;
        lxw_workbook* workbook = workbook_new_opt(file.constData(), &options);
        lxw_worksheet* sheet = workbook_add_worksheet(workbook, "Books");
        BareLibrary bare(library);
        sqlite3_stmt* select = nullptr;
        sqlite3_prepare_v2(bare.Handle(), "SELECT * FROM Books ORDER BY LOWER(Author), LOWER(Series), SeriesNumber",
                           -1, &select, nullptr);
        const int columns = sqlite3_column_count(select);
        for (int c = 1; c < columns; ++c)
            worksheet_write_string(sheet, 0, static_cast<lxw_col_t>(c - 1), sqlite3_column_name(select, c), nullptr);
        lxw_row_t row = 1;
        while (sqlite3_step(select) == SQLITE_ROW) {
            for (int c = 1; c < columns; ++c) {
                const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(select, c));
                worksheet_write_string(sheet, row, static_cast<lxw_col_t>(c - 1), text ? text : "", nullptr);
            }
            ++row;
        }
        sqlite3_finalize(select);
        workbook_close(workbook);
    }
}

void PDF_real(benchmark::State& state)
{
    const QString library = BenchLibrary(static_cast<int>(state.range(0)));
    Services().SavePath = BenchScratchFolder() + "/books.pdf";
    for (auto _ : state)
        ExportAllBooksToPDF(library, nullptr);
    QPdfDocument document;
    document.load(Services().SavePath);
    state.counters["pages"] = document.pageCount();
    state.counters["pages/s"] = benchmark::Counter(document.pageCount() * double(state.iterations()),
                                                   benchmark::Counter::kIsRate);
    state.counters["MB"] = QFileInfo(Services().SavePath).size() / 1e6;
}

void Backup_real(benchmark::State& state)
{
    Window1& window = SharedWindow(static_cast<int>(state.range(0)));
    Services().SavePath = BenchScratchFolder() + "/backup.sqlite";
    for (auto _ : state)
        window.btnBackupData->click();
    if (!Services().Messages.contains("Data is backed up."))
        state.SkipWithError("the backup did not report success");
}

void Backup_bare(benchmark::State& state)
{
    const QString library = BenchLibrary(static_cast<int>(state.range(0)));
    const QString target = BenchScratchFolder() + "/bare-backup.sqlite";
    for (auto _ : state) {
        QFile::remove(target);
        QFile::copy(library, target);
    }
}

} // namespace

// Windows must go before the application object does.
void CloseSharedWindows()
{
    SharedWindows().clear();
}

// Opens the main window on a catalogue of `books` and answers the peak
// resident memory of the process, in megabytes, with every book listed.
double PeakMemoryWithAllBooksListed(int books)
{
    const QString library = BenchLibrary(books);
    auto window = OpenWindow(library);
    QFile status("/proc/self/status");
    status.open(QIODevice::ReadOnly);
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith("VmHWM:"))
            return line.mid(6).trimmed().split(' ').first().toDouble() / 1024.0;
    return -1;
}

namespace {

void Sizes(benchmark::internal::Benchmark* b)
{
    b->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);
}

void HeavySizes(benchmark::internal::Benchmark* b)
{
    b->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(3)->UseRealTime()
        ->ReportAggregatesOnly(true);
}

} // namespace

BENCHMARK_CAPTURE(Search_real, tolk, QStringLiteral("tolk"))->Name("Search:tolk/real")->Apply(Sizes);
BENCHMARK_CAPTURE(Search_bare, tolk, QStringLiteral("tolk"))->Name("Search:tolk/bare")->Apply(Sizes);
BENCHMARK_CAPTURE(Search_real, all, QString())->Name("Search:(empty)/real")->Apply(Sizes);
BENCHMARK_CAPTURE(Search_bare, all, QString())->Name("Search:(empty)/bare")->Apply(Sizes);
BENCHMARK_CAPTURE(Search_real, above3, QStringLiteral(">3"))->Name("Search:>3/real")->Apply(Sizes);
BENCHMARK_CAPTURE(Search_bare, above3, QStringLiteral(">3"))->Name("Search:>3/bare")->Apply(Sizes);
BENCHMARK_CAPTURE(Search_real, range, QStringLiteral("2...5"))->Name("Search:2...5/real")->Apply(Sizes);
BENCHMARK_CAPTURE(Search_bare, range, QStringLiteral("2...5"))->Name("Search:2...5/bare")->Apply(Sizes);
BENCHMARK(Startup_real)->Name("Startup/real")->Apply(HeavySizes);
BENCHMARK(Startup_bare)->Name("Startup/bare")->Apply(Sizes);
BENCHMARK(Sort_real)->Name("Sort/real")->Apply(Sizes);
BENCHMARK(Sort_bare)->Name("Sort/bare")->Apply(Sizes);
BENCHMARK(EditDone_real)->Name("EditDone/real")->Apply(Sizes);
BENCHMARK(EditDone_bare)->Name("EditDone/bare")->Apply(Sizes);
BENCHMARK(Excel_real)->Name("Excel/real")->Apply(HeavySizes);
BENCHMARK(Excel_bare)->Name("Excel/bare")->Apply(HeavySizes);
BENCHMARK(PDF_real)->Name("PDF/real")->Apply(HeavySizes);
BENCHMARK(Backup_real)->Name("Backup/real")->Apply(HeavySizes);
BENCHMARK(Backup_bare)->Name("Backup/bare")->Apply(HeavySizes);
