#include "library/SearchIndexUpkeep.h"

#include "library/SearchIndex.h"
#include "platform/db/DatabaseException.h"

SearchIndexUpkeep::SearchIndexUpkeep(DatabasePtr library, std::function<void(const QString&)> failed,
                                     int lookEveryMilliseconds)
    : library_(std::move(library)), failed_(std::move(failed)), lookEvery_(lookEveryMilliseconds)
{
    timer_.setSingleShot(true);
    connect(&timer_, &QTimer::timeout, this, &SearchIndexUpkeep::FoldAPart);
    if (library_ && library_->SQLDialect() == Database::Dialect::SQLite)
        timer_.start(0);
}

void SearchIndexUpkeep::FoldAPart()
{
    bool left = false;
    try {
        left = SearchIndex::HasBooksToFold(*library_) && SearchIndex::CatchUp(*library_, BooksAPart);
        failedBefore_ = false;
    } catch (const DatabaseException& error) {
        // Told once, not at every look while the library stays as it is.
        if (!failedBefore_)
            failed_(error.Message());
        failedBefore_ = true;
    }
    timer_.start(left ? 0 : lookEvery_);
}
