#pragma once

#include "library/CollectionStatistics.h"
#include "platform/db/Database.h"

#include <QPointer>
#include <QTimer>
#include <QWidget>
#include <map>

class QChartView;
class QComboBox;
class QLabel;
class QPushButton;
class QTabWidget;
class StatisticsCounter;
class Window1;

// The collection at a glance, over the library the main window shows: the
// totals, and a chart per breakdown (a tab each), counted by the database on
// a thread of its own. Clicking a bar or slice lists its books in the main
// window. Whenever the main window's list changes (a save, a delete, an
// import, a refresh) the window counts anew, shortly after, while it is
// open.
class winStatistics : public QWidget
{
    Q_OBJECT

public:
    explicit winStatistics(Window1& main);

    // Counts everything anew; the totals and charts follow once counted.
    void Recount();
    // A count runs, waits or is about to start.
    bool IsCounting() const;
    // What the window shows.
    const LibraryStatistics::Statistics& Shown() const { return statistics_; }
    QChartView* ChartViewOf(LibraryStatistics::Breakdown breakdown) const;
    void ShowChart(LibraryStatistics::Breakdown breakdown);

    // Lists the value's books in the main window, as a click on its bar does.
    void ShowBooksOf(LibraryStatistics::Breakdown breakdown, const LibraryStatistics::ValueCount& value);

    void btnExportChart_Pressed();
    void btnExportTotals_Pressed();

    QLabel* lblStatus;
    QTabWidget* tabCharts;
    // Narrow the subgenres to a genre, the shelves to a room.
    QComboBox* cmbGenre;
    QComboBox* cmbRoom;
    QPushButton* btnExportChart;
    QPushButton* btnExportTotals;

signals:
    // The totals and every chart show the latest count.
    void ChartsDrawn();

private:
    struct ChartPage
    {
        QChartView* View = nullptr;
        QLabel* Hint = nullptr;
    };

    void CreateControls();
    QWidget* CreateTotals();
    QWidget* CreatePage(LibraryStatistics::Breakdown breakdown);
    void FollowMainWindow();
    void Draw();
    void DrawTotals();
    void DrawChart(const LibraryStatistics::BreakdownCounts& counts);
    void FillChoices(QComboBox& choices, LibraryStatistics::Breakdown breakdown);
    void Narrow(LibraryStatistics::Breakdown breakdown, QComboBox& choices);
    LibraryStatistics::Narrowings CurrentNarrowings() const;
    QComboBox* ChoicesFor(LibraryStatistics::Breakdown breakdown) const;
    void CountingFailed(const QString& message);

    QPointer<Window1> main_;
    DatabasePtr library_;
    StatisticsCounter* counter_ = nullptr;
    QTimer recountSoon_;
    bool recountWaits_ = false;
    LibraryStatistics::Statistics statistics_;
    std::map<LibraryStatistics::Breakdown, ChartPage> pages_;
    std::map<QString, QLabel*> totals_;
};

// Opens the statistics window over the main window's library, or brings it
// to the front where it is open already.
winStatistics& ShowStatisticsWindow(Window1& main);
