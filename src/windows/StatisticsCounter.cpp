#include "windows/StatisticsCounter.h"

#include "platform/db/DatabaseException.h"

#include <QFutureWatcher>
#include <QtConcurrent/QtConcurrentRun>

namespace {

// What a count hands back across the threads: its delivery, or why it failed.
struct Outcome
{
    StatisticsCounter::Delivery Delivery;
    QString Failure;
};

} // namespace

StatisticsCounter::StatisticsCounter(DatabasePtr library, QObject* parent)
    : QObject(parent), library_(std::move(library))
{
}

// A count still running finishes on its own copy of the connection; its
// result goes nowhere.
StatisticsCounter::~StatisticsCounter() = default;

void StatisticsCounter::Queue(Count count)
{
    waiting_.push_back(std::move(count));
    if (!running_)
        RunNext();
}

void StatisticsCounter::RunNext()
{
    if (waiting_.empty()) {
        emit Idle();
        return;
    }
    running_ = true;
    Count count = std::move(waiting_.front());
    waiting_.pop_front();
    auto* watcher = new QFutureWatcher<Outcome>(this);
    connect(watcher, &QFutureWatcher<Outcome>::finished, this, [this, watcher] {
        const Outcome outcome = watcher->result();
        watcher->deleteLater();
        running_ = false;
        if (outcome.Delivery)
            outcome.Delivery();
        else
            emit Failed(outcome.Failure);
        RunNext();
    });
    watcher->setFuture(QtConcurrent::run([library = library_, count = std::move(count)]() -> Outcome {
        try {
            return {count(*library), {}};
        } catch (const DatabaseException& error) {
            return {{}, error.Message()};
        }
    }));
}
