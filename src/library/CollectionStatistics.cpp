/*
 * Takes the statistics one query at a time, the totals first and then each breakdown, and flattens
 * them into lines for a table. CountEverything calls CountBreakdown for each entry of
 * AllBreakdowns, and that settles the narrowing and the number of values to keep before CountBooks
 * asks the library. TotalsLines and Lines only reshape counts already taken and need no database.
 */
#include "library/CollectionStatistics.h"

namespace LibraryStatistics {

const std::vector<ValueCount>& Statistics::CountsOf(Breakdown breakdown) const
{
    for (const BreakdownCounts& counts : Breakdowns) {
        if (counts.Of == breakdown)
            return counts.Counts;
    }
    // Static because a reference is returned and has to outlive the call. A breakdown that was not
    // counted reads as one without values.
    static const std::vector<ValueCount> none;
    return none;
}

int ValuesKept(Breakdown breakdown)
{
    return breakdown == Breakdown::Author || breakdown == Breakdown::Series ? TopCount : 0;
}

Statistics CountEverything(Database& library, const Narrowings& narrowings)
{
    Statistics statistics;
    statistics.Totals = CountTotals(library);
    for (const Breakdown breakdown : AllBreakdowns)
        statistics.Breakdowns.push_back(CountBreakdown(library, breakdown, narrowings));
    return statistics;
}

BreakdownCounts CountBreakdown(Database& library, Breakdown breakdown, const Narrowings& narrowings)
{
    BreakdownCounts counts{breakdown, {}, std::nullopt};
    const std::optional<Breakdown> narrowedBy = NarrowedBy(breakdown);
    // An entry counts only for a breakdown that NarrowedBy can narrow; for the others it is
    // ignored and the count runs over every book.
    if (const auto narrowing = narrowings.find(breakdown); narrowedBy && narrowing != narrowings.end())
        counts.Narrowed = Within{*narrowedBy, narrowing->second};
    counts.Counts = CountBooks(library, breakdown, counts.Narrowed, ValuesKept(breakdown));
    return counts;
}

std::vector<StatisticsLine> TotalsLines(const CollectionTotals& totals)
{
    const std::pair<const char*, qint64> named[]{
        {"Books", totals.Books},
        {"Authors", totals.Authors},
        {"Series", totals.Series},
        {"Pages", totals.Pages},
        {"Hours", totals.Hours},
        {"Lent out", totals.LentOut},
        {"Overdue", totals.Overdue},
        {"Without ISBN", totals.WithoutISBN},
        {"Without cover", totals.WithoutCover},
    };
    std::vector<StatisticsLine> lines;
    for (const auto& [name, value] : named)
        lines.push_back({TotalsSection, QString::fromLatin1(name), value});
    return lines;
}

std::vector<StatisticsLine> Lines(const Statistics& statistics)
{
    std::vector<StatisticsLine> lines = TotalsLines(statistics.Totals);
    for (const BreakdownCounts& breakdown : statistics.Breakdowns) {
        // A value without variants is given as spelled 1 way, whatever its Spellings holds.
        for (const ValueCount& count : breakdown.Counts)
            lines.push_back({Title(breakdown.Of), count.Shown, count.Books, count.HasVariants() ? count.Spellings : 1});
    }
    return lines;
}

} // namespace LibraryStatistics
