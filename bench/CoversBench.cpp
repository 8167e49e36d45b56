// The wall of covers on generated catalogues with a cover on every tenth
// book, beside the bare work it cannot beat: decoding the thumbnails of the
// covers a screen shows.
#include "BenchLibraries.h"
#include "BenchWindows.h"
#include "PairedRuns.h"

#include "bindkit/QueryRowsListBox.h"
#include "library/CoverImage.h"
#include "library/CoverStore.h"
#include "library/OpenLibrary.h"
#include "library/SideTables.h"
#include "platform/db/Transaction.h"
#include "platform/db/sqlite/SQLiteHandle.h"
#include "windows/CoversView.h"
#include "windows/Window1.h"

#include <QAction>
#include <QBuffer>
#include <QHash>
#include <QImage>
#include <QPainter>
#include <QScrollBar>
#include <benchmark/benchmark.h>
#include <memory>
#include <sqlite3.h>

namespace {

constexpr int CoverEvery = 10;

// A few covers of a cover's usual size, each of its own colour and title,
// given in turn to every tenth book.
std::vector<Cover> SampleCovers()
{
    std::vector<Cover> covers;
    for (int index = 0; index < 8; ++index) {
        QImage image(600, 900, QImage::Format_RGB32);
        // Hues 0, 45 and so on to 315: eight different colours.
        image.fill(QColor::fromHsv(index * 45, 160, 200));
        QPainter painter(&image);
        painter.setFont(QFont(QStringLiteral("Sans"), 60));
        painter.drawText(image.rect(), Qt::AlignCenter, QStringLiteral("Book %1").arg(index));
        painter.end();
        QByteArray jpeg;
        QBuffer buffer(&jpeg);
        buffer.open(QIODevice::WriteOnly);
        image.save(&buffer, "JPEG", 85);
        covers.push_back(CoverFromBytes(jpeg, QStringLiteral("sample")));
    }
    return covers;
}

QString CoveredLibrary(int books)
{
    // One library for each size, made on the first call and found again by the benchmarks and by
    // the windows opened over it.
    static std::map<int, QString> made;
    QString& library = made[books];
    if (!library.isEmpty())
        return library;
    library = BenchLibraryCopy(books, QStringLiteral("covered"));
    const DatabasePtr database = OpenLibraryDatabase(LibraryAddress::OfFile(library));
    MakeMissingSideTables(*database);
    const std::vector<Cover> covers = SampleCovers();
    Transaction transaction(*database);
    const RowSetPtr keys = database->SelectSQL(QStringLiteral("SELECT BookID FROM Books ORDER BY BookID"));
    for (int row = 0; !keys->AfterLastRow(); keys->MoveToNextRow(), ++row) {
        // Row 0 gets cover 0, row 10 cover 1, and row 80 cover 0 again, as 80 / 10 % 8 = 0.
        if (row % CoverEvery == 0)
            CoverStore::Put(*database, keys->ColumnAt(0).Value(),
                            covers[std::size_t(row / CoverEvery) % covers.size()]);
    }
    transaction.Commit();
    return library;
}

// Holds the open windows by number of books, so that the benchmarks share them and
// CloseCoveredWindows can close them all.
std::map<int, std::unique_ptr<Window1>>& CoveredWindows()
{
    static std::map<int, std::unique_ptr<Window1>> windows;
    return windows;
}

Window1& CoveredWindow(int books)
{
    auto& window = CoveredWindows()[books];
    if (!window) {
        window = OpenWindow(CoveredLibrary(books));
        // The benchmarks pick rows by index anywhere in the catalogue, so every row must be in the
        // list before they start.
        ListEveryBook(*window);
    }
    return *window;
}

// The item is the action's object name and must name an action of this window, since the result is
// used at once.
void ChooseView(Window1& window, const char* item)
{
    window.findChild<QAction*>(QString::fromLatin1(item))->trigger();
}

// How many covers one screen of the wall shows, a row cut by its foot
// counted whole.
int CoversPerScreen(const CoversView& view)
{
    const QSize item = CoversView::ItemSize();
    const QSize room = view.viewport()->size();
    // A viewport of 1000 x 700 with items of 150 x 200 gives 6 columns and 3 + 1 rows, 24 covers.
    // One narrower than an item still counts one column.
    return std::max(1, room.width() / item.width()) * (room.height() / item.height() + 1);
}

// The bare work: the thumbnails of those rows read by key and decoded.
class BareThumbnails
{
public:
    explicit BareThumbnails(const QString& library)
        : connection_(SQLiteSupport::OpenConnection(library, SQLITE_OPEN_READONLY | SQLITE_OPEN_NOMUTEX)),
          select_(SQLiteSupport::Prepare(connection_.get(), "SELECT Thumbnail FROM Covers WHERE BookID = ?"))
    {
    }

    void Decode(const BindKit::QueryRowsListBox& list, int firstRow, int count)
    {
        // Stops at the end of the list when the last screen is not full.
        for (int row = firstRow; row < std::min(list.RowCount(), firstRow + count); ++row) {
            sqlite3_stmt* statement = select_.get();
            // A statement that has been stepped takes no new value until it is reset.
            sqlite3_reset(statement);
            // The list's row tag is the book's key, so the rows are decoded in the order the wall
            // shows them.
            sqlite3_bind_int64(statement, 1, list.RowTagAt(row).toLongLong());
            // A book without a cover has no row here; the bare work passes over it.
            if (sqlite3_step(statement) != SQLITE_ROW)
                continue;
            // The blob belongs to the statement until its next step or reset, so it is decoded
            // within this turn.
            const QImage thumbnail = QImage::fromData(static_cast<const uchar*>(sqlite3_column_blob(statement, 0)),
                                                      sqlite3_column_bytes(statement, 0));
            benchmark::DoNotOptimize(thumbnail.constBits());
        }
    }

private:
    // Declared before select_, which is prepared on it: opened first and closed last.
    SQLiteSupport::ConnectionPtr connection_;
    SQLiteStatementPtr select_;
};

int FirstShownRow(const CoversView& view)
{
    // Looks in the middle of the top left item. Where no item lies the row is -1, which the
    // callers raise to 0.
    return view.indexAt(QPoint(CoversView::ItemSize().width() / 2, CoversView::ItemSize().height() / 2)).row();
}

// From the list to the wall, shown at a book not shown before, so that its
// thumbnails are read and decoded anew.
void CoversFirstScreen(benchmark::State& state)
{
    const int books = static_cast<int>(state.range(0));
    Window1& window = CoveredWindow(books);
    BareThumbnails bare(CoveredLibrary(books));
    // Static, so that a later repetition goes on from the last book instead of starting over with
    // thumbnails already seen.
    static int shownAt = 0;
    // Read from the wall as Real left it, so that Bare decodes the rows just drawn; PrepareBare
    // must therefore come after Real.
    int firstRow = 0;
    RunPaired(state,
              {.PrepareReal =
                   [&] {
                       ChooseView(window, "ViewList");
                       // In 10,000 books this gives rows 9970, 9940, 9910 and so on. As 997 shares
                       // no factor with 1,000, it takes 1,000 picks before a row comes round
                       // again.
                       shownAt = (shownAt + 997 * CoverEvery) % books;
                       window.SearchResults->SetSelectedRowIndex(shownAt);
                   },
               .Real =
                   [&] {
                       ChooseView(window, "ViewCovers");
                       // grab() paints at once, so the drawing falls within Real and not in some
                       // later turn of the event loop.
                       window.BookCovers->viewport()->grab();
                   },
               .PrepareBare = [&] { firstRow = std::max(0, FirstShownRow(*window.BookCovers)); },
               .Bare = [&] { bare.Decode(*window.SearchResults, firstRow, CoversPerScreen(*window.BookCovers)); }});
    // The window is shared, so it is left in the list for whichever benchmark comes next.
    ChooseView(window, "ViewList");
}

// A screen further down the wall.
void CoversNextScreen(benchmark::State& state)
{
    const int books = static_cast<int>(state.range(0));
    Window1& window = CoveredWindow(books);
    BareThumbnails bare(CoveredLibrary(books));
    ChooseView(window, "ViewCovers");
    QScrollBar& scroll = *window.BookCovers->verticalScrollBar();
    int firstRow = 0;
    RunPaired(state,
              {.PrepareReal =
                   [&] {
                       // Back to the top when fewer than two pages remain, so that Real can scroll
                       // a full page. With a page of 800 and a maximum of 4000, 2400 still goes on
                       // and 3200 starts over.
                       if (scroll.value() + 2 * scroll.pageStep() > scroll.maximum())
                           scroll.setValue(0);
                       // Draws the screen it starts from, so that Real is left with the new one
                       // only.
                       window.BookCovers->viewport()->grab();
                   },
               .Real =
                   [&] {
                       scroll.setValue(scroll.value() + scroll.pageStep());
                       window.BookCovers->viewport()->grab();
                   },
               .PrepareBare = [&] { firstRow = std::max(0, FirstShownRow(*window.BookCovers)); },
               .Bare = [&] { bare.Decode(*window.SearchResults, firstRow, CoversPerScreen(*window.BookCovers)); }});
    ChooseView(window, "ViewList");
}

void CoverSizes(benchmark::internal::Benchmark* b)
{
    // With aggregates alone reported, the table after the run takes its figures from the median of
    // the five.
    b->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);
}

} // namespace

double PeakMemoryWithEveryCoverShown(int books)
{
    Window1& window = CoveredWindow(books);
    ChooseView(window, "ViewCovers");
    QScrollBar& scroll = *window.BookCovers->verticalScrollBar();
    // A long scroll through the wall fills the thumbnails' cache.
    for (int screen = 0; screen < 400 && scroll.value() < scroll.maximum(); ++screen) {
        // Each screen is painted as well as scrolled to, as it is the painting that asks for the
        // covers. The loop ends after 400 screens or at the foot of the wall.
        scroll.setValue(scroll.value() + scroll.pageStep());
        window.BookCovers->viewport()->grab();
    }
    return PeakResidentMegabytes();
}

// To be called while the QApplication still lives: left to the static map, the windows would be
// destroyed after it.
void CloseCoveredWindows()
{
    CoveredWindows().clear();
}

BENCHMARK(CoversFirstScreen)->Name("CoversFirstScreen")->Apply(CoverSizes)->UseManualTime();
BENCHMARK(CoversNextScreen)->Name("CoversNextScreen")->Apply(CoverSizes)->UseManualTime();
