#pragma once

#include "platform/db/Database.h"

#include <QObject>
#include <QTimer>
#include <functional>

// Keeps a library file's search index folded from the event loop: a few
// hundred books at a time, each part in a transaction of its own that
// holds the thread for milliseconds, until no book is left; then it looks
// again now and then for books changed since, by Tomekeep or by any other
// program. The first start after an upgrade builds the whole index this
// way while the window works, the search using the plain statement until
// the index is complete. A failed part (the library busy, read only) is
// told to `failed`, once until a part succeeds again, and tried again at the
// next look.
class SearchIndexUpkeep : public QObject
{
public:
    // The books folded in one part, and the usual pause between two looks.
    static constexpr int BooksAPart = 500;
    static constexpr int LookEveryMilliseconds = 2000;

    SearchIndexUpkeep(DatabasePtr library, std::function<void(const QString&)> failed,
                      int lookEveryMilliseconds = LookEveryMilliseconds);

private:
    void FoldAPart();

    DatabasePtr library_;
    std::function<void(const QString&)> failed_;
    int lookEvery_;
    QTimer timer_;
    bool failedBefore_ = false;
};
