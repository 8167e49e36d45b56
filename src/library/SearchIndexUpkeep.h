#pragma once

#include "platform/db/Database.h"

#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>

// Keeps a library file's search index folded, on a thread and a connection
// of its own: a part of the books at a time, each part in a transaction of
// its own, until no book is left; then it looks again now and then for
// books changed since, by Tomekeep or by any other program. The first start
// after an upgrade builds the whole index this way while the window works,
// the search using the plain statement until the index is complete; a save
// meanwhile waits for the part being written at most. A part the library
// is too busy for is tried again at the next look, without a word; one that
// fails otherwise (the library read only) is told to `failed` on the event
// loop's thread, once until a part succeeds again, and tried again too.
class SearchIndexUpkeep
{
public:
    // The books folded in one part, and the usual pause between two looks.
    static constexpr int BooksAPart = 2000;
    static constexpr int LookEveryMilliseconds = 2000;

    // Sets up the upkeep's connection for folding.
    static void SetUp(Database& library);

    // `connect` opens the upkeep's own connection, on its thread.
    SearchIndexUpkeep(std::function<DatabasePtr()> connect, std::function<void(const QString&)> failed,
                      int lookEveryMilliseconds = LookEveryMilliseconds);
    // Waits for the part being folded.
    ~SearchIndexUpkeep();
    SearchIndexUpkeep(const SearchIndexUpkeep&) = delete;
    SearchIndexUpkeep& operator=(const SearchIndexUpkeep&) = delete;

private:
    void Run(const std::function<DatabasePtr()>& connect);
    // Folds one part; answers whether books are left.
    bool FoldAPart(Database& library);
    void Tell(const QString& failure);

    std::function<void(const QString&)> failed_;
    int lookEvery_;
    bool failedBefore_ = false;
    std::mutex mutex_;
    std::condition_variable wake_;
    bool stopping_ = false;
    std::thread worker_;
};
