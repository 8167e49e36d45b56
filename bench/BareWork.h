#pragma once

#include "library/SearchQuery.h"
#include "platform/db/sqlite/SQLiteHandle.h"

#include <QString>

struct sqlite3;

// The least work any program must do for the same result, in SQLite's C API
// on a connection kept open, as the program keeps its own.
class BareLibrary
{
public:
    explicit BareLibrary(const QString& libraryFile);
    ~BareLibrary();
    BareLibrary(const BareLibrary&) = delete;
    BareLibrary& operator=(const BareLibrary&) = delete;

    // Prepares, binds, steps every row (or the first `limit`) and reads
    // every column as text; returns the number of rows.
    int StepEveryColumnAsText(const SearchQuery& query, int limit = -1);
    void Execute(const QString& sql);
    sqlite3* Handle() const { return connection_.get(); }

private:
    SQLiteSupport::ConnectionPtr connection_;
};
