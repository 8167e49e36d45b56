#pragma once

#include "library/CollectionStatistics.h"

#include <QString>

// Writes the statistics' lines (Lines) as CSV in UTF-8 to target, through
// the program's output writer: a header "Chart,Value,Books,Spellings", then
// one line each, ending in CRLF. A failure leaves the target untouched and
// throws OutputError.
void WriteStatisticsCsv(const LibraryStatistics::Statistics& statistics, const QString& target);
