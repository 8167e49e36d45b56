#pragma once

#include "platform/db/Database.h"

#include <QObject>
#include <QString>
#include <deque>
#include <functional>

// Runs the statistics' counts on a library connection of its own, one
// after the other on a thread of Qt's pool, so the windows stay responsive
// however long the database counts. A count answers with what to do with its
// result, which runs back on the user-interface thread; a count that fails
// with DatabaseException is told through Failed instead.
class StatisticsCounter : public QObject
{
    Q_OBJECT

public:
    using Delivery = std::function<void()>;
    // Runs on the pool's thread: it may read the library and its own
    // captures, nothing of a window.
    using Count = std::function<Delivery(Database& library)>;

    StatisticsCounter(DatabasePtr library, QObject* parent);
    ~StatisticsCounter() override;

    void Queue(Count count);
    // A count runs or waits.
    bool IsBusy() const { return running_ || !waiting_.empty(); }

signals:
    void Failed(const QString& message);
    // The last count asked for is delivered.
    void Idle();

private:
    void RunNext();

    // Shared with the count that runs, which may outlive this object.
    DatabasePtr library_;
    std::deque<Count> waiting_;
    bool running_ = false;
};
