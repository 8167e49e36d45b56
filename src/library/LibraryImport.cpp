/*
 * Carries covers along by hooking into ImportBooks, which does the import itself.
 */
#include "library/LibraryImport.h"

#include "exchange/BookSource.h"
#include "library/CoverStore.h"
#include "library/SideTables.h"

ImportSummary ImportIntoLibrary(Database& library, BookSource& books, ImportOptions options)
{
    Database* source = books.SourceLibrary();
    if (source && CoverStore::HasTable(*source)) {
        MakeMissingSideTables(library);
        // Replaces any Added the caller set. The cover is read by the book's key in the source and
        // stored under its new key here.
        options.Added = [&](const FileBook& book, const QVariant& key) {
            if (const std::optional<Cover> cover = CoverStore::CoverOf(*source, book.Key))
                CoverStore::Put(library, key, *cover);
        };
    }
    return ImportBooks(library, books, options);
}
