#include "reports/ReportLibrary.h"

#include "platform/db/DatabaseException.h"
#include "platform/ui/Services.h"
#include "reports/BookQuery.h"
#include "reports/ReportMessages.h"

#include <QFileInfo>

std::unique_ptr<ReportLibrary> ReportLibrary::Open(const QString& libraryFile)
{
    QString refusal;
    std::unique_ptr<ReportLibrary> library = Open(libraryFile, refusal);
    if (!library)
        CurrentServices().MessageBox(refusal);
    return library;
}

std::unique_ptr<ReportLibrary> ReportLibrary::Open(const QString& libraryFile, QString& refusal)
{
    // Connecting to a missing file would create an empty library there.
    if (!QFileInfo(libraryFile).isFile()) {
        refusal = ReportMessages::DatabaseNotFound;
        return nullptr;
    }
    std::unique_ptr<ReportLibrary> library(new ReportLibrary);
    try {
        library->database_.SetDatabaseFile(libraryFile);
        library->database_.Connect();
        library->bookCount_ = CountBooks(library->database_);
        library->books_ = SelectBooksInReportOrder(library->database_);
    } catch (const DatabaseException& error) {
        refusal = ReportMessages::DatabaseError(error);
        return nullptr;
    }
    if (library->books_->AfterLastRow()) {
        refusal = ReportMessages::NoBooksFound;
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
