#pragma once

#include <QString>

// Library files of 1,000, 10,000 and 100,000 books, generated once per run
// into a temporary folder and shared by every benchmark.
QString BenchLibrary(int bookCount);

// A fresh copy of that library, for benchmarks that write to it; copies of
// different names are different files.
QString BenchLibraryCopy(int bookCount, const QString& name);

// A scratch folder for files that benchmarks write (exports, backups).
QString BenchScratchFolder();
