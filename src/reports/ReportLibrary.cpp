/*
 * Opens the library for a report in one go: connect, count the books, select them, and refuse when
 * a step fails or no row comes back. The overload that fills `refusal` does the work; the other
 * shows that text in a message box.
 */
#include "reports/ReportLibrary.h"

#include "library/LibraryConnection.h"
#include "platform/db/DatabaseException.h"
#include "platform/ui/Services.h"
#include "reports/BookQuery.h"
#include "reports/ReportMessages.h"

std::unique_ptr<ReportLibrary> ReportLibrary::Open(const LibraryAddress& library)
{
    QString refusal;
    std::unique_ptr<ReportLibrary> opened = Open(library, refusal);
    if (!opened)
        CurrentServices().MessageBox(refusal);
    return opened;
}

std::unique_ptr<ReportLibrary> ReportLibrary::Open(const LibraryAddress& libraryName, QString& refusal)
{
    std::unique_ptr<ReportLibrary> library(new ReportLibrary);
    try {
        library->database_ = ConnectToExistingLibrary(libraryName);
        if (!library->database_) {
            refusal = ReportMessages::DatabaseNotFound;
            return nullptr;
        }
        library->bookCount_ = CountBooks(*library->database_);
        library->books_ = SelectBooksInReportOrder(*library->database_);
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
    // Null when Open gave up before the selection. The rows close here, while database_ is still
    // alive, since members go only after this body.
    if (books_)
        books_->Close();
}
