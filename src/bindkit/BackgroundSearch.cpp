#include "bindkit/BackgroundSearch.h"

#include "platform/db/DatabaseException.h"

#include <QMetaObject>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <optional>
#include <utility>

namespace BindKit {

namespace {

// How long the list, asking for its next part, waits for the search thread
// to read one: short enough for the window to answer a key meanwhile, long
// enough that the list does not spin while a rare text is sought.
constexpr std::chrono::milliseconds PartWait{4};

// The first part is a few screens of the list: shown as soon as the statement
// has found that many, however long it then takes to find the rest.
constexpr int FirstPartRows = 100;

} // namespace

// One search, shared by the thread that reads its rows and the one that
// shows them.
struct BackgroundSearch::Run
{
    std::atomic<bool> abandoned{false};
    std::mutex lock;
    std::condition_variable arrived;
    std::deque<ListBoxRows> parts;
    bool finished = false; // the last part is in `parts`, or the failure is told
    std::optional<DatabaseException> failure;
    bool delivered = false; // the user-interface thread took its first part

    void Add(ListBoxRows&& part, bool last)
    {
        {
            const std::lock_guard held(lock);
            parts.push_back(std::move(part));
            finished = last;
        }
        arrived.notify_all();
    }

    void End(std::optional<DatabaseException> why)
    {
        {
            const std::lock_guard held(lock);
            failure = std::move(why);
            finished = true;
        }
        arrived.notify_all();
    }

    // The next part read, appended to `into`: whether more are to come. One
    // part at a time, as the list takes them, so that the window answers
    // between any two.
    bool TakePart(ListBoxRows& into, const std::function<void(const DatabaseException&)>& failed)
    {
        std::unique_lock held(lock);
        arrived.wait_for(held, PartWait, [this] { return !parts.empty() || finished || abandoned; });
        if (!parts.empty()) {
            into.Append(std::move(parts.front()));
            parts.pop_front();
        }
        if (abandoned)
            return false;
        if (!finished || !parts.empty())
            return true;
        if (failure) {
            const DatabaseException why = *failure;
            failure.reset();
            held.unlock();
            failed(why);
        }
        return false;
    }
};

namespace {

RowSetPtr Select(Database& database, const SearchQuery& query)
{
    if (query.Values.empty())
        return database.SelectSQLInParts(query.SQL);
    return PreparedSearch(database, query)->SelectSQLInParts();
}

// On the search thread. An interrupt that reached a search not abandoned
// was meant for the one before it, which had just ended: the statement runs
// again, unless rows of it are shown already.
void ReadRows(BackgroundSearch::Run& run, Database& database, const SearchQuery& query,
              QueryRowsListBox::PartReader& reader, int columnCount, const std::function<void()>& firstArrived)
{
    bool told = false;
    const auto tell = [&] {
        if (!std::exchange(told, true))
            firstArrived();
    };
    while (!run.abandoned) {
        try {
            const RowSetPtr rows = Select(database, query);
            for (bool more = true; more && !run.abandoned;) {
                ListBoxRows part;
                part.SetColumnCount(columnCount);
                more = reader(*rows, part, told ? QueryRowsListBox::PartRows : FirstPartRows);
                run.Add(std::move(part), !more);
                tell();
            }
            if (run.abandoned)
                run.End(std::nullopt);
            return;
        } catch (const DatabaseException& error) {
            if (error.Kind() == DatabaseError::Kind::Interrupted && (run.abandoned || !told)) {
                if (run.abandoned)
                    run.End(std::nullopt);
                continue;
            }
            run.End(error.Kind() == DatabaseError::Kind::Interrupted ? std::nullopt : std::optional(error));
            tell();
            return;
        }
    }
}

} // namespace

BackgroundSearch::BackgroundSearch(QObject* parent) : QObject(parent)
{
    thread_.setMaxThreadCount(1);
}

BackgroundSearch::~BackgroundSearch()
{
    Abandon();
    thread_.waitForDone();
}

bool BackgroundSearch::Serves(const DatabasePtr& library)
{
    if (!library)
        return false;
    if (library_.lock() != library) {
        // The old connection goes once its statement has stopped.
        Abandon();
        thread_.waitForDone();
        library_ = library;
        try {
            connection_ = library->OpenAnother();
        } catch (const DatabaseException&) {
            connection_.reset();
        }
    }
    return connection_ != nullptr;
}

void BackgroundSearch::Start(SearchQuery query, QueryRowsListBox::PartReader reader, int columnCount, Delivery delivery)
{
    Abandon();
    auto run = std::make_shared<Run>();
    current_ = run;
    delivery_ = std::move(delivery);
    thread_.start([this, run, database = connection_, query = std::move(query), reader = std::move(reader), columnCount,
                   interruptSent = interruptSent_]() mutable {
        if (interruptSent.valid())
            interruptSent.wait();
        // This object outlives the thread's work (its destructor waits), and
        // a call queued to it is dropped when it goes.
        ReadRows(*run, *database, query, reader, columnCount, [this, run] {
            QMetaObject::invokeMethod(
                this, [this, run] { Arrived(run); }, Qt::QueuedConnection);
        });
    });
}

void BackgroundSearch::Abandon()
{
    if (!current_)
        return;
    current_->abandoned = true;
    current_->arrived.notify_all();
    bool running = false;
    {
        const std::lock_guard held(current_->lock);
        running = !current_->finished;
    }
    if (running) {
        auto sent = std::make_shared<std::promise<void>>();
        interruptSent_ = sent->get_future().share();
        QThreadPool::globalInstance()->start([database = connection_, sent]() mutable {
            database->Interrupt();
            // Let go first: whoever waits for the interrupt may close the
            // connection.
            database.reset();
            sent->set_value();
        });
    }
    current_.reset();
}

void BackgroundSearch::Close()
{
    Abandon();
    thread_.waitForDone();
    if (interruptSent_.valid())
        interruptSent_.wait();
    connection_.reset();
    library_.reset();
}

bool BackgroundSearch::Waiting() const
{
    return current_ && !current_->delivered;
}

void BackgroundSearch::Arrived(const std::shared_ptr<Run>& run)
{
    if (run != current_ || run->delivered)
        return;
    run->delivered = true;
    // Copied: a delivery may start the next search, which replaces them.
    const Delivery delivery = delivery_;
    std::unique_lock held(run->lock);
    if (run->parts.empty()) {
        const std::optional<DatabaseException> failure = run->failure;
        held.unlock();
        if (failure)
            delivery.Failure(*failure);
        return;
    }
    ListBoxRows first = std::move(run->parts.front());
    run->parts.pop_front();
    const bool more = !run->parts.empty() || !run->finished || run->failure;
    held.unlock();
    if (!more)
        return delivery.Rows(std::move(first), {});
    delivery.Rows(std::move(first),
                  [run, failed = delivery.Failure](ListBoxRows& into) { return run->TakePart(into, failed); });
}

} // namespace BindKit
