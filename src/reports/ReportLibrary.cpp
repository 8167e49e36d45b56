#include "reports/ReportLibrary.h"

#include "platform/db/DatabaseException.h"
#include "platform/ui/Services.h"
#include "reports/BookQuery.h"
#include "reports/ReportMessages.h"

#include <QFileInfo>

std::unique_ptr<ReportLibrary> ReportLibrary::Open(const QString& libraryFile)
{
    // Connecting to a missing file would create an empty library there.
    if (!QFileInfo(libraryFile).isFile())
    {
        CurrentServices().MessageBox(ReportMessages::DatabaseNotFound);
        return nullptr;
    }
    std::unique_ptr<ReportLibrary> library(new ReportLibrary);
    try
    {
        library->database_.SetDatabaseFile(libraryFile);
        library->database_.Connect();
        library->bookCount_ = CountBooks(library->database_);
        library->books_ = SelectBooksInReportOrder(library->database_);
    }
    catch (const DatabaseException& error)
    {
        CurrentServices().MessageBox(ReportMessages::DatabaseError(error));
        return nullptr;
    }
    if (library->books_->AfterLastRow())
    {
        CurrentServices().MessageBox(ReportMessages::NoBooksFound);
        return nullptr;
    }
    return library;
}

// The connection closes as its member goes: a report only reads, so a close
// that fails can lose nothing.
ReportLibrary::~ReportLibrary()
{
    if (books_)
        books_->Close();
}
