#pragma once

#include "library/LibraryAddress.h"

#include "platform/db/Database.h"

#include <QString>
#include <memory>

// The books of the library for one printed or PDF report, read through a
// connection of the report's own. The connection closes with this object,
// whichever way the report ends.
class ReportLibrary
{
public:
    // Connects to the library and selects every book in report order.
    // When the file is missing, the database fails or there is no book, it
    // says so to the user and answers nullptr.
    static std::unique_ptr<ReportLibrary> Open(const LibraryAddress& library);
    // The same, with what it would say given in `refusal` instead.
    static std::unique_ptr<ReportLibrary> Open(const LibraryAddress& libraryName, QString& refusal);
    ~ReportLibrary();
    ReportLibrary(const ReportLibrary&) = delete;
    ReportLibrary& operator=(const ReportLibrary&) = delete;

    RowSet& Books() { return *books_; }
    int BookCount() const { return bookCount_; }

private:
    ReportLibrary() = default;

    DatabasePtr database_;
    RowSetPtr books_;
    int bookCount_ = 0;
};
