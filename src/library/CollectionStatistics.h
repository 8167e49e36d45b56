#pragma once

#include "library/LibraryStatistics.h"

#include <QString>
#include <map>
#include <vector>

class Database;

// Every count of the statistics at once, as the statistics window opens
// with them and the command line prints them.
namespace LibraryStatistics {

// How many authors and series the top lists hold.
inline constexpr int TopCount = 10;

struct BreakdownCounts
{
    Breakdown Of;
    std::vector<ValueCount> Counts;
    // What the counts were narrowed to, if anything.
    std::optional<Within> Narrowed;
};

// The value of NarrowedBy(breakdown) that a breakdown is narrowed to, by
// its key; a breakdown not named is counted over every book.
using Narrowings = std::map<Breakdown, QString>;

struct Statistics
{
    CollectionTotals Totals;
    // One per breakdown, in the order of AllBreakdowns.
    std::vector<BreakdownCounts> Breakdowns;

    const std::vector<ValueCount>& CountsOf(Breakdown breakdown) const;
};

// How many values of the breakdown are counted: TopCount for the top
// lists, 0 (all of them) for the others.
int ValuesKept(Breakdown breakdown);

// The top lists hold TopCount values at most. Throws DatabaseException.
Statistics CountEverything(Database& library, const Narrowings& narrowings = {});
// One breakdown's counts, narrowed as `narrowings` says.
BreakdownCounts CountBreakdown(Database& library, Breakdown breakdown, const Narrowings& narrowings = {});

// One line of the statistics as a table: a total ("Totals", "Books", 120)
// or the books of one value ("Genre", "Fantasy", 12, spelled 2 ways).
struct StatisticsLine
{
    QString Section;
    QString Value;
    qint64 Books = 0;
    int Spellings = 1;
};

inline const QString TotalsSection = QStringLiteral("Totals");

// The totals with their names, in the order they are shown.
std::vector<StatisticsLine> TotalsLines(const CollectionTotals& totals);
// The totals, then every breakdown's values in order.
std::vector<StatisticsLine> Lines(const Statistics& statistics);

} // namespace LibraryStatistics
