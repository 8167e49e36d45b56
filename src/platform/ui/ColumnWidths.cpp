/*
 * Turns a width description into one pixel width per column, in two passes. The first parses the
 * entries and adds up the fixed pixels and the stars; the second shares what the fixed pixels
 * leave among the star columns, which cannot be done before both sums are known.
 */
#include "platform/ui/ColumnWidths.h"

#include <QStringList>
#include <algorithm>
#include <cmath>

namespace {
// Stars above 0 marks a star column and its Pixels stay 0, so both fields can be summed over all
// columns without a test.
struct ColumnWidth
{
    int Pixels = 0;   // for fixed and percentage columns
    double Stars = 0; // 0 for fixed and percentage columns
};

// An entry that no branch accepts falls through to one star: "abc", "-5" and "0*" alike. With 400
// available, "15%" gives 60 pixels.
ColumnWidth Parse(QString entry, int available)
{
    entry = entry.trimmed();
    bool readable = false;
    if (entry.endsWith(u'%')) {
        const double percent = entry.chopped(1).toDouble(&readable);
        if (readable && percent >= 0)
            return {static_cast<int>(std::lround(available * percent / 100.0)), 0};
    } else if (entry.endsWith(u'*')) {
        const QString factor = entry.chopped(1);
        const double stars = factor.isEmpty() ? 1.0 : factor.toDouble(&readable);
        if ((factor.isEmpty() || readable) && stars > 0)
            return {0, stars};
    } else {
        const int pixels = entry.toInt(&readable);
        if (readable && pixels >= 0)
            return {pixels, 0};
    }
    return {0, 1.0};
}
} // namespace

std::vector<int> ColumnWidthsFor(const QString& description, int columnCount, int available,
                                 const std::vector<int>& minimums)
{
    const QStringList entries = description.split(u',');
    std::vector<ColumnWidth> columns;
    int fixed = 0;
    double stars = 0;
    for (int column = 0; column < columnCount; ++column) {
        ColumnWidth width = Parse(entries.value(column), available);
        if (width.Stars == 0 && static_cast<std::size_t>(column) < minimums.size())
            width.Pixels = std::max(width.Pixels, minimums[static_cast<std::size_t>(column)]);
        fixed += width.Pixels;
        stars += width.Stars;
        columns.push_back(width);
    }

    // Fixed columns wider than the space leave 0 here, and the star columns then get no width
    // instead of a negative one.
    const int rest = std::max(0, available - fixed);
    std::vector<int> widths;
    int starPixelsGiven = 0;
    double starsGiven = 0;
    for (const ColumnWidth& column : columns) {
        if (column.Stars == 0) {
            widths.push_back(column.Pixels);
            continue;
        }
        // Rounding the running total, not each share, makes the shares add
        // up to the rest exactly.
        starsGiven += column.Stars;
        // With a rest of 100 and three "*" columns the totals are 33, 67 and 100, so the widths
        // are 33, 34 and 33.
        const int upToHere = static_cast<int>(std::lround(rest * starsGiven / stars));
        widths.push_back(upToHere - starPixelsGiven);
        starPixelsGiven = upToHere;
    }
    return widths;
}
