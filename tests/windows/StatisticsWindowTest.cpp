/*
 * Drives the statistics window through the real main window and checks its counts, its charts, the
 * filter that a clicked bar puts on the book list, and its exports. SetUp stores seven books,
 * opens the main window, triggers the menu action and waits until counting is over, so a test body
 * starts from settled numbers. The helpers then read one count by its shown text or click a bar at
 * its place on the chart. Recording services take the place of message boxes and file dialogs, so
 * the tests set answers beforehand and read the messages afterwards.
 */
#include "windows/winStatistics.h"

#include "bindkit/ComboBox.h"
#include "bindkit/EditingButton.h"
#include "bindkit/QueryRowsListBox.h"
#include "bindkit/SearchField.h"
#include "bindkit/TextField.h"
#include "platform/ui/Segment.h"
#include "support/ContractTest.h"
#include "support/MainWindowTesting.h"
#include "support/RecordingServices.h"
#include "windows/BookListFilter.h"
#include "windows/Window1.h"

#include <QAction>
#include <QBarCategoryAxis>
#include <QBarSet>
#include <QChart>
#include <QChartView>
#include <QFile>
#include <QHorizontalBarSeries>
#include <QImage>
#include <QLabel>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>
#include <memory>

using LibraryStatistics::Breakdown;

namespace {

// The statistics window beside the main window, as the user opens it from
// the View menu, over a library file and a server library alike.
class StatisticsWindowTest : public ContractTest
{
protected:
    StatisticsWindowTest() : ContractTest(false) {}

    // The books go in before the window is made, so the first count already includes them.
    void SetUp() override
    {
        ContractTest::SetUp();
        // A skip in the base returns from the base alone; without this check the lines below would
        // still run for a skipped test.
        if (IsSkipped())
            return;
        // Fantasy comes three times, once in lower case with a trailing space, Mystery twice, and
        // two books have no genre, one NULL and one empty: 3 + 2 + 2 = 7.
        const std::pair<const char*, QVariant> books[]{
            {"Dragons", "Fantasy"}, {"Elves", "Fantasy"},   {"Orcs", "fantasy "}, {"Clues", "Mystery"},
            {"Alibis", "Mystery"},  {"Untold", QVariant()}, {"Blank", ""},
        };
        for (const auto& [name, genre] : books)
            Database->ExecuteSQL("INSERT INTO Books (BookName, Genre) VALUES (?, ?)", {QString(name), genre});
        window = std::make_unique<Window1>(LibraryAddress::Parse(Library->Address()));
        window->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
        services.RunDeferredCalls();
        window->findChild<QAction*>("ViewStatistics")->trigger();
        statistics = window->findChild<winStatistics*>();
        ASSERT_NE(statistics, nullptr);
        ASSERT_TRUE(statistics->isVisible());
        WaitForCounts();
    }

    // Runs the event loop until the count ends or 30 seconds pass. A failed assertion leaves this
    // helper alone, and its caller goes on.
    void WaitForCounts()
    {
        ASSERT_TRUE(QTest::qWaitFor([this] { return !statistics->IsCounting(); }, 30000));
    }

    // Takes the value's own text, without the star an axis label may carry: "Fantasy" here,
    // "Fantasy *" in ClickBar. A value that is not listed gives 0.
    qint64 BooksOf(Breakdown breakdown, const QString& shown) const
    {
        for (const LibraryStatistics::ValueCount& value : statistics->Shown().CountsOf(breakdown))
            if (value.Shown == shown)
                return value.Books;
        return 0;
    }

    // A real click in the middle of the bar labelled `category`.
    void ClickBar(Breakdown breakdown, const QString& category)
    {
        // The chart has to be on show and laid out before its points can be mapped, hence the
        // events processed next.
        statistics->ShowChart(breakdown);
        QCoreApplication::processEvents();
        QChartView& view = *statistics->ChartViewOf(breakdown);
        QChart& chart = *view.chart();
        auto* series = qobject_cast<QHorizontalBarSeries*>(chart.series().at(0));
        ASSERT_NE(series, nullptr);
        auto* categories = qobject_cast<QBarCategoryAxis*>(chart.axes(Qt::Vertical).at(0));
        const int index = static_cast<int>(categories->categories().indexOf(category));
        ASSERT_GE(index, 0) << category.toStdString();
        const qreal value = series->barSets().at(0)->at(index);
        // Values run across and category indexes run upwards, so half the value at the index is
        // the bar's middle: three books at index 2 give the point (1.5, 2).
        const QPointF inChart = chart.mapToPosition(QPointF(value / 2, index), series);
        const QPoint inView = view.mapFromScene(chart.mapToScene(inChart));
        QTest::mouseClick(view.viewport(), Qt::LeftButton, {}, inView);
    }

    QStringList ListedNames() const { return ListedNamesOf(*window); }

    void Press(const QString& command) { PressSegment(*window, command); }

    void SelectBook(const QString& name) { SelectBookNamed(*window, name); }

    RecordingServices services;
    ScopedServices scope{services};
    std::unique_ptr<Window1> window;
    // A child of the main window, which deletes it; the pointer is not to be used once window is
    // gone.
    winStatistics* statistics = nullptr;
};

} // namespace

TEST_P(StatisticsWindowTest, ShowsTheTotalsAndTheVariantsOfAValueTogether)
{
    EXPECT_EQ(statistics->findChild<QLabel*>("lblTotal Books")->text(), QStringLiteral("7"));
    EXPECT_EQ(BooksOf(Breakdown::Genre, "Fantasy"), 3);
    EXPECT_EQ(BooksOf(Breakdown::Genre, "Mystery"), 2);
    // A NULL genre and an empty one are counted as the same missing value.
    EXPECT_EQ(BooksOf(Breakdown::Genre, "(none)"), 2);
    auto* axis =
        qobject_cast<QBarCategoryAxis*>(statistics->ChartViewOf(Breakdown::Genre)->chart()->axes(Qt::Vertical).at(0));
    ASSERT_NE(axis, nullptr);
    // Largest on top, which Qt draws last, equal counts by their values;
    // the variants are marked.
    EXPECT_EQ(axis->categories(), (QStringList{"Mystery", "(none)", "Fantasy *"}));
    // Two spellings for three books: "Fantasy" is used twice and counts once, "fantasy " is the
    // other.
    const QString hint = statistics->findChild<QLabel*>("lblHint Genre")->text();
    EXPECT_TRUE(hint.contains(QStringLiteral("\u201cFantasy\u201d (2 spellings)"))) << hint.toStdString();
    EXPECT_TRUE(services.Messages().isEmpty()) << services.Messages().join('\n').toStdString();
}

TEST_P(StatisticsWindowTest, ABarListsItsBooksAndNoneTheBooksWithoutAValue)
{
    ClickBar(Breakdown::Genre, "Fantasy *");
    EXPECT_EQ(ListedNames(), (QStringList{"Dragons", "Elves", "Orcs"}));
    const BookListFilter& filter = BookListFilter::Of(*window);
    EXPECT_TRUE(filter.isVisible());
    EXPECT_TRUE(filter.lblFilter->text().contains(QStringLiteral("genre is \u201cFantasy\u201d")));

    ClickBar(Breakdown::Genre, "(none)");
    // The filtered list is ordered by name: Untold was added before Blank.
    EXPECT_EQ(ListedNames(), (QStringList{"Blank", "Untold"}));
    EXPECT_TRUE(filter.lblFilter->text().contains(QStringLiteral("without a genre")));

    filter.btnShowAllBooks->click();
    EXPECT_EQ(window->SearchResults->RowCount(), 7);
    EXPECT_FALSE(filter.isVisible());

    // A search of the user's own ends the filter.
    ClickBar(Breakdown::Genre, "Mystery");
    EXPECT_EQ(ListedNames(), (QStringList{"Alibis", "Clues"}));
    window->SearchBooks->setText(QStringLiteral("D"));
    WaitForSearch(*window);
    // Dragons is no Mystery book, so the search must cover the whole library and not the filtered
    // rows.
    EXPECT_EQ(ListedNames(), (QStringList{"Dragons"}));
    EXPECT_FALSE(filter.isVisible());
    EXPECT_TRUE(services.Messages().isEmpty()) << services.Messages().join('\n').toStdString();
}

TEST_P(StatisticsWindowTest, NoBarListsBooksWhileABookIsEdited)
{
    SelectBook("Dragons");
    Press("Edit");
    ClickBar(Breakdown::Genre, "Mystery");
    EXPECT_EQ(window->SearchResults->RowCount(), 7);
    ASSERT_EQ(services.Messages().size(), 1);
    EXPECT_TRUE(services.Messages().first().contains("while editing"));
    EXPECT_TRUE(window->IsEditing());
}

TEST_P(StatisticsWindowTest, FollowsASaveAndADeleteInTheMainWindow)
{
    SelectBook("Clues");
    Press("Edit");
    window->cmbGenre->setCurrentText(QStringLiteral("Fantasy"));
    Press("Edit");
    ASSERT_FALSE(window->IsEditing());
    // Checked before waiting, because WaitForCounts would return at once with the old numbers if
    // the save had not started a new count.
    ASSERT_TRUE(statistics->IsCounting());
    WaitForCounts();
    EXPECT_EQ(BooksOf(Breakdown::Genre, "Fantasy"), 4);
    EXPECT_EQ(BooksOf(Breakdown::Genre, "Mystery"), 1);

    SelectBook("Dragons");
    services.AnswerDialogWith(QStringLiteral("Delete"));
    Press("Delete");
    WaitForCounts();
    // Fantasy had risen to 4 with Clues, and deleting Dragons takes it back to 3.
    EXPECT_EQ(BooksOf(Breakdown::Genre, "Fantasy"), 3);
    EXPECT_EQ(statistics->findChild<QLabel*>("lblTotal Books")->text(), QStringLiteral("6"));
}

TEST_P(StatisticsWindowTest, ExportsTheShownChartAsPNGAndTheCountsAsCSV)
{
    const QTemporaryDir folder;
    statistics->ShowChart(Breakdown::Genre);
    const QString picture = folder.filePath("genres.png");
    services.AnswerSaveDialogWith(picture);
    statistics->btnExportChart->click();
    const QImage written(picture);
    ASSERT_FALSE(written.isNull());
    // Both sizes are in device pixels, so the picture holds the chart at the resolution of the
    // screen.
    EXPECT_EQ(written.size(), statistics->ChartViewOf(Breakdown::Genre)->grab().size());

    const QString counts = folder.filePath("counts.csv");
    services.AnswerSaveDialogWith(counts);
    statistics->btnExportTotals->click();
    QFile csv(counts);
    ASSERT_TRUE(csv.open(QIODevice::ReadOnly));
    const QByteArray text = csv.readAll();
    EXPECT_TRUE(text.startsWith("Chart,Value,Books,Spellings\r\nTotals,Books,7,1\r\n")) << text.toStdString();
    // Largest count first and equal counts by value, the reverse of the axis; "Fantasy,3,2" is
    // three books in two spellings.
    EXPECT_TRUE(text.contains("\r\nGenre,Fantasy,3,2\r\nGenre,(none),2,1\r\nGenre,Mystery,2,1\r\n"))
        << text.toStdString();
    ASSERT_EQ(services.Messages().size(), 2);
    EXPECT_TRUE(services.Messages().at(1).startsWith("Export completed successfully"));

    // A target that cannot be written is said, and nothing is left there.
    const QString nowhere = folder.filePath("gone/counts.csv");
    // The folder "gone" was never created, so the file cannot be opened for writing.
    services.AnswerSaveDialogWith(nowhere);
    statistics->btnExportTotals->click();
    EXPECT_FALSE(QFile::exists(nowhere));
    ASSERT_EQ(services.Messages().size(), 3);
    EXPECT_TRUE(services.Messages().at(2).startsWith("Error")) << services.Messages().at(2).toStdString();
}

INSTANTIATE_CONTRACT_TESTS(StatisticsWindowTest);
