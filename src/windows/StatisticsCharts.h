#pragma once

#include "library/LibraryStatistics.h"

#include <QString>
#include <functional>
#include <vector>

class QChart;

// The statistics' charts, made from counts the database gave. Each bar or
// slice stands for one value; `clicked` is handed that value's count.
namespace StatisticsCharts {

using ValueClicked = std::function<void(const LibraryStatistics::ValueCount&)>;

// At most this many bars or slices; the chart's title tells of the rest.
inline constexpr int MostValuesShown = 25;

// A pie for the breakdowns whose few values make a whole (fiction or not,
// format, condition), bars for the others, largest on top. A value typed in
// several spellings is marked "*".
QChart* ChartOf(LibraryStatistics::Breakdown breakdown, const std::vector<LibraryStatistics::ValueCount>& counts,
                const ValueClicked& clicked);

bool DrawnAsPie(LibraryStatistics::Breakdown breakdown);

// What the "*" means, naming the values and how many spellings each has;
// empty when no value has several.
QString VariantsHint(const std::vector<LibraryStatistics::ValueCount>& counts);

} // namespace StatisticsCharts
