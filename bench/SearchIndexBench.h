#pragma once

#include <QString>

// `tomekeep_bench --build-search-index FILE`: builds the word index of the
// library file and prints the seconds it took, the process's peak resident
// megabytes after and before, and the longest part in milliseconds.
int BuildSearchIndexAndTell(const QString& file);
