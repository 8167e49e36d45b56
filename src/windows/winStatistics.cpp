/*
 * Counts a library's books through a StatisticsCounter, keeps the result in statistics_, and shows
 * it as totals and one chart per tab. The constructor builds the controls, opens its own
 * connection, and then runs the first count. Each count is queued as work on the database that
 * returns a delivery, and the delivery stores the numbers and redraws. Charts, clicks and the CSV
 * export all read statistics_, so a recount of one chart must update it too. Where the library
 * cannot be opened, counter_ stays null and the window only shows the reason.
 */
#include "windows/winStatistics.h"

#include "bindkit/QueryRowsListBox.h"
#include "library/LibraryConnection.h"
#include "library/LibraryLocation.h"
#include "library/StatisticsCsv.h"
#include "platform/db/DatabaseException.h"
#include "platform/files/OutputError.h"
#include "platform/files/ReplacingFile.h"
#include "platform/ui/FileTypes.h"
#include "platform/ui/SaveFileDialog.h"
#include "platform/ui/Services.h"
#include "reports/ReportMessages.h"
#include "windows/BookListFilter.h"
#include "windows/StatisticsCharts.h"
#include "windows/StatisticsCounter.h"
#include "windows/Window1.h"

#include <QChart>
#include <QChartView>
#include <QComboBox>
#include <QFile>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLocale>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

using LibraryStatistics::Breakdown;
using LibraryStatistics::ValueCount;

namespace {

// The main window's list changes in bursts (a fill comes in parts): the
// count waits for the burst to end.
constexpr int RecountDelayMilliseconds = 300;

// The least size of each chart view. An exported picture is a grab of the view, so this also
// bounds how small the picture can get.
const QSize ChartSize(720, 420);

// An empty result ends the export in both callers before anything is written.
QString AskWhereToSave(const QString& dialogName, const QString& typeName, const QString& extension,
                       const QString& suggestedName)
{
    SaveFileRequest request;
    request.Name = dialogName;
    request.InitialFolder = DocumentsFolder();
    request.SuggestedFileName = suggestedName;
    request.FilterName = typeName;
    request.FilterExtension = extension;
    return AskForSaveFile(request);
}

void WriteChartPicture(QChartView& view, const QString& target)
{
    // The picture is the view as it is drawn now, so its size follows the window's.
    const QImage picture = view.grab().toImage();
    ReplacingFile file(target);
    QFile out;
    // QFile opened on a stream that is already open leaves it open when closed, so the stream
    // stays with the ReplacingFile. Commit is reached only when opening, saving and flushing have
    // all succeeded; a failure of one of them throws before it.
    if (!out.open(file.Stream(), QIODevice::WriteOnly) || !picture.save(&out, "PNG") || !out.flush())
        throw OutputError(QStringLiteral("Cannot write %1: %2").arg(target, out.errorString()));
    out.close();
    file.Commit();
}

// Which books a click lists, in the words of the filter's bar.
QString DescribeBooks(Breakdown breakdown, const ValueCount& value, const QString& narrowedTo)
{
    const QString name = LibraryStatistics::ValueName(breakdown);
    // Both texts go into one arg call, so a value that itself holds "%1" is not filled in a second
    // time.
    QString books = value.IsNone() ? QStringLiteral("the books without a %1").arg(name)
                                   : QStringLiteral("the books whose %1 is \u201c%2\u201d").arg(name, value.Shown);
    // With the value "Noir" narrowed to "Crime", and the names "subgenre" and "genre", the text
    // reads: the books whose subgenre is “Noir” within the genre “Crime”.
    if (const std::optional<Breakdown> narrowedBy = LibraryStatistics::NarrowedBy(breakdown);
        narrowedBy && !narrowedTo.isEmpty())
        books +=
            QStringLiteral(" within the %1 \u201c%2\u201d").arg(LibraryStatistics::ValueName(*narrowedBy), narrowedTo);
    return books;
}

} // namespace

winStatistics::winStatistics(Window1& main) : QWidget(&main, Qt::Window), main_(&main)
{
    setObjectName(QStringLiteral("winStatistics"));
    setWindowTitle(QStringLiteral("Statistics - ") + Window1::TitleFor(main.Library()));
    // The controls come before the connection, since CountingFailed writes to lblStatus when the
    // library cannot be opened.
    CreateControls();
    recountSoon_.setSingleShot(true);
    recountSoon_.setInterval(RecountDelayMilliseconds);
    connect(&recountSoon_, &QTimer::timeout, this, &winStatistics::Recount);
    try {
        library_ = ConnectToExistingLibrary(main.Library());
    } catch (const DatabaseException& error) {
        CountingFailed(error.Message());
        return;
    }
    if (!library_) {
        CountingFailed(ReportMessages::DatabaseNotFound);
        return;
    }
    // Set only once the library is open: Recount and Narrow take a null counter_ as nothing to
    // count.
    counter_ = new StatisticsCounter(library_, this);
    connect(counter_, &StatisticsCounter::Failed, this, &winStatistics::CountingFailed);
    FollowMainWindow();
    // Called directly, because the timer path in FollowMainWindow ignores changes until the window
    // is visible.
    Recount();
}

void winStatistics::CreateControls()
{
    tabCharts = new QTabWidget(this);
    tabCharts->setObjectName(QStringLiteral("tabCharts"));
    cmbGenre = new QComboBox(this);
    cmbGenre->setObjectName(QStringLiteral("cmbGenre"));
    cmbRoom = new QComboBox(this);
    cmbRoom->setObjectName(QStringLiteral("cmbRoom"));
    // Both combo boxes must exist by now: CreatePage gets them from ChoicesFor, places them on
    // their page and connects them.
    for (const Breakdown breakdown : LibraryStatistics::AllBreakdowns)
        tabCharts->addTab(CreatePage(breakdown), LibraryStatistics::Title(breakdown));
    lblStatus = new QLabel(this);
    lblStatus->setObjectName(QStringLiteral("lblStatus"));
    lblStatus->setWordWrap(true);
    btnExportChart = new QPushButton(QStringLiteral("Export Chart As PNG…"), this);
    btnExportChart->setObjectName(QStringLiteral("btnExportChart"));
    btnExportTotals = new QPushButton(QStringLiteral("Export Counts As CSV…"), this);
    btnExportTotals->setObjectName(QStringLiteral("btnExportTotals"));
    connect(btnExportChart, &QPushButton::clicked, this, &winStatistics::btnExportChart_Pressed);
    connect(btnExportTotals, &QPushButton::clicked, this, &winStatistics::btnExportTotals_Pressed);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(lblStatus, 1);
    buttons->addWidget(btnExportChart);
    buttons->addWidget(btnExportTotals);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(CreateTotals());
    layout->addWidget(tabCharts, 1);
    layout->addLayout(buttons);
}

QWidget* winStatistics::CreateTotals()
{
    auto* totals = new QWidget(this);
    auto* grid = new QGridLayout(totals);
    grid->setContentsMargins(0, 0, 0, 0);
    constexpr int PerRow = 5;
    int place = 0;
    // Empty totals serve here just for their names. DrawTotals looks each label up by the same
    // name with at(), which throws for one not created here, so TotalsLines must give the same
    // names whatever the numbers are.
    for (const LibraryStatistics::StatisticsLine& line : LibraryStatistics::TotalsLines({})) {
        auto* name = new QLabel(line.Value + u':', totals);
        auto* value = new QLabel(totals);
        value->setObjectName(QStringLiteral("lblTotal ") + line.Value);
        value->setTextInteractionFlags(Qt::TextSelectableByMouse);
        name->setBuddy(value);
        // Each total takes two columns, name and value. The eighth, place 7, goes to row 1, with
        // its name in column 4 and its value in column 5.
        grid->addWidget(name, place / PerRow, 2 * (place % PerRow), Qt::AlignRight);
        grid->addWidget(value, place / PerRow, 2 * (place % PerRow) + 1, Qt::AlignLeft);
        totals_[line.Value] = value;
        ++place;
    }
    return totals;
}

QWidget* winStatistics::CreatePage(Breakdown breakdown)
{
    auto* page = new QWidget(this);
    auto* layout = new QVBoxLayout(page);
    if (QComboBox* choices = ChoicesFor(breakdown)) {
        auto* within = new QHBoxLayout;
        // Read without a test, so each breakdown for which ChoicesFor gives a box must have a
        // NarrowedBy value.
        const Breakdown narrowedBy = *LibraryStatistics::NarrowedBy(breakdown);
        auto* label = new QLabel(QStringLiteral("Within the %1:").arg(LibraryStatistics::ValueName(narrowedBy)), page);
        label->setBuddy(choices);
        within->addWidget(label);
        within->addWidget(choices, 1);
        layout->addLayout(within);
        // The activated signal comes only from the user's choice, so FillChoices can refill the
        // box without starting another count.
        connect(choices, &QComboBox::activated, this, [this, breakdown, choices] { Narrow(breakdown, *choices); });
    }
    // Creates the entry that DrawChart, ChartViewOf and ShowChart later fetch with at(), which
    // throws for a breakdown without a page.
    ChartPage& shown = pages_[breakdown];
    shown.View = new QChartView(page);
    shown.View->setObjectName(QStringLiteral("Chart ") + LibraryStatistics::Title(breakdown));
    shown.View->setRenderHint(QPainter::Antialiasing);
    shown.View->setMinimumSize(ChartSize);
    shown.Hint = new QLabel(page);
    shown.Hint->setObjectName(QStringLiteral("lblHint ") + LibraryStatistics::Title(breakdown));
    shown.Hint->setWordWrap(true);
    layout->addWidget(shown.View, 1);
    layout->addWidget(shown.Hint);
    return page;
}

QComboBox* winStatistics::ChoicesFor(Breakdown breakdown) const
{
    if (breakdown == Breakdown::Subgenre)
        return cmbGenre;
    if (breakdown == Breakdown::Shelf)
        return cmbRoom;
    return nullptr;
}

// Every change of the main window's books shows in its list: a saved book
// is rewritten there, a deleted one removed, an import or a refresh fills it
// anew. A count of a library that did not change finds the same numbers.
void winStatistics::FollowMainWindow()
{
    const QAbstractItemModel* books = main_->SearchResults->model();
    // Starting a running timer restarts it: changes at 0, 100 and 250 milliseconds lead to one
    // count, at about 550.
    const auto soon = [this] {
        if (isVisible())
            recountSoon_.start();
    };
    connect(books, &QAbstractItemModel::dataChanged, this, soon);
    connect(books, &QAbstractItemModel::rowsInserted, this, soon);
    connect(books, &QAbstractItemModel::rowsRemoved, this, soon);
    connect(books, &QAbstractItemModel::modelReset, this, soon);
}

void winStatistics::Recount()
{
    if (!counter_)
        return;
    // One count at a time; changes meanwhile are counted once it is done.
    if (counter_->IsBusy()) {
        recountWaits_ = true;
        return;
    }
    lblStatus->setText(QStringLiteral("Counting…"));
    QPointer<winStatistics> self(this);
    // The choices are read here, as the work is queued, because the work itself must not touch
    // widgets. The shared pointer lets the delivery be copied without copying the counts, and the
    // window is tested before use, as it may be gone by then.
    counter_->Queue([self, narrowings = CurrentNarrowings()](Database& library) -> StatisticsCounter::Delivery {
        auto counted = std::make_shared<LibraryStatistics::Statistics>(CountEverything(library, narrowings));
        return [self, counted] {
            if (!self)
                return;
            self->statistics_ = std::move(*counted);
            self->Draw();
            // The flag is cleared before the next count starts, so a change during that count can
            // set it again.
            if (std::exchange(self->recountWaits_, false))
                self->Recount();
        };
    });
}

bool winStatistics::IsCounting() const
{
    return recountSoon_.isActive() || recountWaits_ || (counter_ && counter_->IsBusy());
}

LibraryStatistics::Narrowings winStatistics::CurrentNarrowings() const
{
    LibraryStatistics::Narrowings narrowings;
    for (const Breakdown breakdown : {Breakdown::Subgenre, Breakdown::Shelf}) {
        const QVariant key = ChoicesFor(breakdown)->currentData();
        // The "Every" entry carries no data, and a box not yet filled has no current entry; both
        // give an invalid key and so no narrowing.
        if (key.isValid())
            narrowings[breakdown] = key.toString();
    }
    return narrowings;
}

// Counts only the one breakdown again, for the choice just made; the totals and the other charts
// stay as they are.
void winStatistics::Narrow(Breakdown breakdown, QComboBox& choices)
{
    if (!counter_)
        return;
    LibraryStatistics::Narrowings narrowings;
    if (choices.currentData().isValid())
        narrowings[breakdown] = choices.currentData().toString();
    QPointer<winStatistics> self(this);
    counter_->Queue([self, breakdown, narrowings](Database& library) -> StatisticsCounter::Delivery {
        auto counted = std::make_shared<LibraryStatistics::BreakdownCounts>(
            LibraryStatistics::CountBreakdown(library, breakdown, narrowings));
        return [self, counted] {
            if (!self)
                return;
            // The new counts replace the old ones in statistics_, so that the CSV export and a
            // click on a bar go by what the chart shows.
            for (LibraryStatistics::BreakdownCounts& shown : self->statistics_.Breakdowns) {
                if (shown.Of == counted->Of)
                    shown = *counted;
            }
            self->DrawChart(*counted);
            emit self->ChartsDrawn();
        };
    });
}

void winStatistics::Draw()
{
    DrawTotals();
    FillChoices(*cmbGenre, Breakdown::Genre);
    FillChoices(*cmbRoom, Breakdown::Room);
    for (const LibraryStatistics::BreakdownCounts& counts : statistics_.Breakdowns)
        DrawChart(counts);
    lblStatus->setText(QStringLiteral("Click a bar or a slice to list its books in the main window."));
    emit ChartsDrawn();
}

void winStatistics::DrawTotals()
{
    const QLocale locale;
    for (const LibraryStatistics::StatisticsLine& line : LibraryStatistics::TotalsLines(statistics_.Totals))
        totals_.at(line.Value)->setText(locale.toString(line.Books));
}

// The choice stays on the value chosen while the library still has it.
void winStatistics::FillChoices(QComboBox& choices, Breakdown breakdown)
{
    // Remembered by its key, not its position: a value at index 3 is found again at 4 when a new
    // one comes before it. If it is gone, findData gives -1, and max turns that into 0, the
    // "Every" entry.
    const QVariant chosen = choices.currentData();
    choices.clear();
    choices.addItem(QStringLiteral("Every %1").arg(LibraryStatistics::ValueName(breakdown)));
    for (const ValueCount& value : statistics_.CountsOf(breakdown))
        choices.addItem(value.Shown, value.Key);
    choices.setCurrentIndex(std::max(0, choices.findData(chosen)));
}

void winStatistics::DrawChart(const LibraryStatistics::BreakdownCounts& counts)
{
    ChartPage& page = pages_.at(counts.Of);
    QPointer<winStatistics> self(this);
    const Breakdown breakdown = counts.Of;
    // setChart hands the view the new chart and leaves the old one to the caller, so it is kept
    // here and deleted once it has been replaced.
    QChart* previous = page.View->chart();
    page.View->setChart(StatisticsCharts::ChartOf(breakdown, counts.Counts, [self, breakdown](const ValueCount& value) {
        if (self)
            self->ShowBooksOf(breakdown, value);
    }));
    delete previous;
    page.Hint->setText(StatisticsCharts::VariantsHint(counts.Counts));
}

void winStatistics::ShowBooksOf(Breakdown breakdown, const ValueCount& value)
{
    if (!main_)
        return;
    const LibraryStatistics::BreakdownCounts* shown = nullptr;
    for (const LibraryStatistics::BreakdownCounts& counts : statistics_.Breakdowns) {
        if (counts.Of == breakdown)
            shown = &counts;
    }
    // Taken from the counts behind the chart, not from the box, whose new choice may still be
    // being counted.
    const std::optional<LibraryStatistics::Within> within = shown ? shown->Narrowed : std::nullopt;
    QComboBox* choices = ChoicesFor(breakdown);
    const QString narrowedTo = within && choices ? choices->currentText() : QString();
    if (BookListFilter::Of(*main_).ShowBooks(DescribeBooks(breakdown, value, narrowedTo), breakdown, value.Key, within))
        main_->activateWindow();
}

QChartView* winStatistics::ChartViewOf(Breakdown breakdown) const
{
    return pages_.at(breakdown).View;
}

void winStatistics::ShowChart(Breakdown breakdown)
{
    // The tab holds the page, not the view; the view's parent is that page.
    tabCharts->setCurrentWidget(pages_.at(breakdown).View->parentWidget());
}

void winStatistics::btnExportChart_Pressed()
{
    auto* page = tabCharts->currentWidget();
    // Each page holds a single chart view, so this finds the chart of the tab in front.
    QChartView* view = page ? page->findChild<QChartView*>() : nullptr;
    if (!view)
        return;
    const QString target = AskWhereToSave(QStringLiteral("StatisticsChartExport"), QStringLiteral("PNG"),
                                          QStringLiteral(".png"), QStringLiteral("Tomekeep chart.png"));
    if (target.isEmpty())
        return;
    try {
        WriteChartPicture(*view, target);
        CurrentServices().MessageBox(ReportMessages::ExportCompleted(target));
    } catch (const OutputError& error) {
        CurrentServices().MessageBox(ReportMessages::Error(error.Message()));
    }
}

void winStatistics::btnExportTotals_Pressed()
{
    const QString target = AskWhereToSave(QStringLiteral("StatisticsCsvExport"), FileTypeGroup4::CSV().Name,
                                          FileTypeGroup4::CSV().Extension, QStringLiteral("Tomekeep statistics.csv"));
    if (target.isEmpty())
        return;
    try {
        // Writes the counts already held, with their narrowings, and starts no new count.
        WriteStatisticsCsv(statistics_, target);
        CurrentServices().MessageBox(ReportMessages::ExportCompleted(target));
    } catch (const OutputError& error) {
        CurrentServices().MessageBox(ReportMessages::Error(error.Message()));
    }
}

// Serves both a library that did not open and a count that failed. A waiting recount is dropped,
// while totals and charts already drawn stay.
void winStatistics::CountingFailed(const QString& message)
{
    recountWaits_ = false;
    lblStatus->setText(QStringLiteral("The library could not be counted: ") + message);
}

winStatistics& ShowStatisticsWindow(Window1& main)
{
    // The main window's own children tell whether a statistics window exists, so each main window
    // has its own. Closing only hides it, as it is not set to be deleted on close, and the same
    // one is shown again with its last counts.
    auto* window = main.findChild<winStatistics*>(QString(), Qt::FindDirectChildrenOnly);
    if (!window)
        window = new winStatistics(main);
    window->show();
    window->raise();
    window->activateWindow();
    return *window;
}
