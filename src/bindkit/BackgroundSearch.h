#pragma once

#include "bindkit/QueryRowsListBox.h"
#include "library/SearchQuery.h"
#include "platform/db/Database.h"
#include "platform/ui/ListBoxRows.h"

#include <QObject>
#include <QThreadPool>
#include <functional>
#include <future>
#include <memory>

class DatabaseException;

namespace BindKit {

// Runs a search's statement on a connection of its own, on a thread of its
// own, so that the window never waits for the database: typing, scrolling
// and the form go on while it runs, and its rows come back to the
// user-interface thread a part at a time. A newer search abandons the older
// one, whose statement is interrupted; only the newest delivers anything,
// and an interrupted statement is no failure.
class BackgroundSearch : public QObject
{
    Q_OBJECT

public:
    // Called on the user-interface thread, and only for the newest search.
    struct Delivery
    {
        // The first part of the rows, and where the rest comes from (for
        // ListBox::AddRowsInParts; empty when there is no more).
        std::function<void(ListBoxRows&& firstPart, std::function<bool(ListBoxRows&)> nextPart)> Rows;
        // Why the statement failed, before the first part or after it.
        std::function<void(const DatabaseException&)> Failure;
    };

    explicit BackgroundSearch(QObject* parent = nullptr);
    // Waits for the statement under way, interrupted first.
    ~BackgroundSearch() override;

    // Whether searches of the library can run here: true once the search
    // connection to it is open (opened now, once per library). False where
    // the database makes no other connection or it could not be opened: the
    // caller then searches on the library's own connection.
    bool Serves(const DatabasePtr& library);
    // Abandons the search under way and starts this one (after Serves): the
    // statement (run without values when it has none), its rows read by
    // `reader` into parts of `columnCount` columns.
    void Start(SearchQuery query, QueryRowsListBox::PartReader reader, int columnCount, Delivery delivery);
    // Nothing more of the search under way is delivered.
    void Abandon();
    // Abandons the search under way and closes the search connection once
    // its statement has stopped, so that nothing of this holds the library
    // (a file about to be replaced); the next search opens it again.
    void Close();
    // A search was started and has delivered nothing yet.
    bool Waiting() const;

    struct Run;

private:
    void Arrived(const std::shared_ptr<Run>& run);

    DatabasePtr connection_;
    std::weak_ptr<Database> library_;
    std::shared_ptr<Run> current_;
    Delivery delivery_;
    // An abandoned statement's interrupt, sent from a thread of Qt's pool
    // (a server's takes a connection of its own to say, which the window
    // must not wait for); the next statement waits until it is sent, so that
    // it cannot be the one interrupted.
    std::shared_future<void> interruptSent_;
    // One thread: a connection runs one statement at a time, the newest
    // waiting for the abandoned one to stop.
    QThreadPool thread_;
};

} // namespace BindKit
