#include "library/SearchIndexUpkeep.h"

#include "library/SearchIndex.h"
#include "platform/db/DatabaseException.h"

#include <QCoreApplication>
#include <QMetaObject>
#include <chrono>

SearchIndexUpkeep::SearchIndexUpkeep(std::function<DatabasePtr()> connect, std::function<void(const QString&)> failed,
                                     int lookEveryMilliseconds)
    : failed_(std::move(failed)), lookEvery_(lookEveryMilliseconds),
      worker_([this, connect = std::move(connect)] { Run(connect); })
{
}

SearchIndexUpkeep::~SearchIndexUpkeep()
{
    {
        const std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    wake_.notify_all();
    worker_.join();
}

void SearchIndexUpkeep::SetUp(Database& library)
{
    // A larger cache than a window's connection keeps: the index's pages
    // that a part writes stay in memory while it is built.
    library.ExecuteSQL(QStringLiteral("PRAGMA cache_size = -32768"));
}

void SearchIndexUpkeep::Run(const std::function<DatabasePtr()>& connect)
{
    DatabasePtr library;
    try {
        library = connect();
        SetUp(*library);
    } catch (const DatabaseException& error) {
        return Tell(error.Message());
    }
    // The first look waits as the later ones do: the window opening has
    // the library to itself.
    std::unique_lock lock(mutex_);
    bool left = false;
    while (!stopping_) {
        if (!left)
            wake_.wait_for(lock, std::chrono::milliseconds(lookEvery_), [this] { return stopping_; });
        if (stopping_)
            break;
        lock.unlock();
        left = FoldAPart(*library);
        lock.lock();
    }
}

bool SearchIndexUpkeep::FoldAPart(Database& library)
{
    try {
        const bool left = SearchIndex::HasBooksToFold(library) && SearchIndex::CatchUp(library, BooksAPart);
        failedBefore_ = false;
        return left;
    } catch (const DatabaseException& error) {
        // A busy library is no failure: a reader held the part's commit up,
        // or another program writes. The part is folded at a later look.
        if (error.Kind() == DatabaseError::Kind::Busy)
            return false;
        if (!failedBefore_)
            Tell(error.Message());
        failedBefore_ = true;
        return false;
    }
}

void SearchIndexUpkeep::Tell(const QString& failure)
{
    QMetaObject::invokeMethod(
        QCoreApplication::instance(), [failed = failed_, failure] { failed(failure); }, Qt::QueuedConnection);
}
