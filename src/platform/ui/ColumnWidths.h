#pragma once

#include <QString>
#include <vector>

// Pixel widths of a list's columns from a width description such as
// "*,*,*,15%": one entry per column, separated by commas; "120" is 120
// pixels, "15%" a share of the available width, "*" (or "2*") a share of
// what the fixed and percentage columns leave. Missing, empty or unreadable
// entries count as "*". A fixed or percentage column is never narrower than
// its entry in `minimums` (when there is one). The star columns together fill
// the rest exactly.
std::vector<int> ColumnWidthsFor(const QString& description, int columnCount, int available,
                                 const std::vector<int>& minimums = {});
