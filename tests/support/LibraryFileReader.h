#pragma once

#include <QString>
#include <QtGlobal>

// Reads one whole number from any library file (the first column of the
// first row of a query) through a read-only sqlite3 handle of its own,
// independent of the program's database classes. Throws std::runtime_error
// when SQLite refuses or there is no row.
qint64 WholeNumberInFile(const QString& file, const QString& sql);
