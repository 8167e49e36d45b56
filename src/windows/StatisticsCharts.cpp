/*
 * Turns counted values into charts whose slices or bars hand the clicked value back to the caller.
 * ChartOf sets the title, caps the number of values drawn and picks AddPie or AddBars; both take
 * the counts from the front, so the caller's order decides which values are left out. VariantsHint
 * explains the mark that Label adds, and both rely on ValueCount::HasVariants.
 */
#include "windows/StatisticsCharts.h"

#include <QBarCategoryAxis>
#include <QBarSet>
#include <QChart>
#include <QHorizontalBarSeries>
#include <QPieSeries>
#include <QPieSlice>
#include <QValueAxis>

using LibraryStatistics::Breakdown;
using LibraryStatistics::ValueCount;

namespace StatisticsCharts {

namespace {

QString Label(const ValueCount& count)
{
    return count.HasVariants() ? count.Shown + QStringLiteral(" *") : count.Shown;
}

QString TitleOf(Breakdown breakdown, std::size_t values)
{
    const QString title = LibraryStatistics::Title(breakdown);
    if (values <= static_cast<std::size_t>(MostValuesShown))
        return title;
    // With 40 values the title ends in "(the first 25 of 40 values)".
    return QStringLiteral("%1 (the first %2 of %3 values)").arg(title).arg(MostValuesShown).arg(values);
}

void AddPie(QChart& chart, const std::vector<ValueCount>& counts, int shown, const ValueClicked& clicked)
{
    auto* series = new QPieSeries(&chart);
    for (int index = 0; index < shown; ++index) {
        const ValueCount& count = counts[static_cast<std::size_t>(index)];
        QPieSlice* slice = series->append(QStringLiteral("%1: %2").arg(Label(count)).arg(count.Books),
                                          static_cast<qreal>(count.Books));
        slice->setLabelVisible(true);
        // The lambda holds its own copies, as a click may come when the caller's counts are gone;
        // the chart as context ends the connection with it.
        QObject::connect(slice, &QPieSlice::clicked, &chart, [clicked, count] { clicked(count); });
    }
    chart.addSeries(series);
    chart.legend()->hide();
}

// Qt draws the first category at the bottom: the largest goes last.
void AddBars(QChart& chart, const std::vector<ValueCount>& counts, int shown, const ValueClicked& clicked)
{
    auto* books = new QBarSet(QStringLiteral("Books"), &chart);
    QStringList categories;
    qint64 largest = 0;
    for (int index = shown - 1; index >= 0; --index) {
        const ValueCount& count = counts[static_cast<std::size_t>(index)];
        *books << static_cast<qreal>(count.Books);
        categories << Label(count);
        largest = std::max(largest, count.Books);
    }
    // The bars were filled backwards, so the index is turned round: with 25 shown, bar 0 is
    // counts[24] and bar 24 is counts[0].
    QObject::connect(books, &QBarSet::clicked, &chart,
                     [clicked, counts, shown](int bar) { clicked(counts[static_cast<std::size_t>(shown - 1 - bar)]); });
    auto* series = new QHorizontalBarSeries(&chart);
    series->append(books);
    series->setLabelsVisible(true);
    chart.addSeries(series);
    auto* values = new QBarCategoryAxis(&chart);
    values->append(categories);
    chart.addAxis(values, Qt::AlignLeft);
    // An axis has to be on the chart before a series can attach to it.
    series->attachAxis(values);
    auto* scale = new QValueAxis(&chart);
    // At least 1, so that an empty list or nothing but zero counts still leaves the axis a range.
    scale->setRange(0, static_cast<qreal>(std::max<qint64>(largest, 1)));
    scale->setLabelFormat(QStringLiteral("%d"));
    chart.addAxis(scale, Qt::AlignBottom);
    series->attachAxis(scale);
    chart.legend()->hide();
}

} // namespace

bool DrawnAsPie(Breakdown breakdown)
{
    return breakdown == Breakdown::FictionNonfiction || breakdown == Breakdown::Format
           || breakdown == Breakdown::Condition;
}

QChart* ChartOf(Breakdown breakdown, const std::vector<ValueCount>& counts, const ValueClicked& clicked)
{
    // Made without a parent: the caller takes ownership.
    auto* chart = new QChart;
    chart->setTitle(TitleOf(breakdown, counts.size()));
    const int shown = static_cast<int>(std::min<std::size_t>(counts.size(), MostValuesShown));
    if (DrawnAsPie(breakdown))
        AddPie(*chart, counts, shown, clicked);
    else
        AddBars(*chart, counts, shown, clicked);
    return chart;
}

QString VariantsHint(const std::vector<ValueCount>& counts)
{
    QStringList variants;
    // Walks every count, also those beyond the ones drawn, so the hint can name a value the chart
    // leaves out.
    for (const ValueCount& count : counts) {
        if (count.HasVariants())
            variants << QStringLiteral("\u201c%1\u201d (%2 spellings)").arg(count.Shown).arg(count.Spellings);
    }
    if (variants.isEmpty())
        return {};
    return QStringLiteral("* typed in more than one way (letter case or blanks), counted together: %1. Click a value "
                          "to list its books and correct them.")
        .arg(variants.join(QStringLiteral(", ")));
}

} // namespace StatisticsCharts
