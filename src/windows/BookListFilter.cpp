/*
 * Fills the window's book list with the books behind one value of a statistics breakdown, and lays
 * a bar over the list that says so. ShowBooks checks the window's state, has FillList run the
 * query and then shows the bar. The bar goes away when the list's model is reset by anything other
 * than FillList, which the filling_ flag tells apart. An event filter on the list and the sample
 * books' notice keeps the bar in position.
 */
#include "windows/BookListFilter.h"

#include "bindkit/QueryRowsListBox.h"
#include "bindkit/SearchField.h"
#include "bindkit/TableConnection.h"
#include "platform/db/DatabaseException.h"
#include "platform/ui/Services.h"
#include "windows/SampleBooksNotice.h"
#include "windows/Window1.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScopeGuard>
#include <QSignalBlocker>

namespace {

constexpr int BarHeight = 30;

} // namespace

BookListFilter& BookListFilter::Of(Window1& window)
{
    // The window owns the filter as its child, so the first call creates it and later calls find
    // the same one.
    if (auto* filter = window.findChild<BookListFilter*>(QString(), Qt::FindDirectChildrenOnly))
        return *filter;
    return *new BookListFilter(window);
}

// The list and the notice are dereferenced here, so the window must have created both before the
// first call of Of.
BookListFilter::BookListFilter(Window1& window)
    : QFrame(&window), window_(window), list_(*window.SearchResults), sampleBooksBar_(*window.SampleBooksBar)
{
    setObjectName(QStringLiteral("BookListFilterBar"));
    setFrameShape(QFrame::StyledPanel);
    setAutoFillBackground(true);
    lblFilter = new QLabel(this);
    lblFilter->setObjectName(QStringLiteral("lblFilter"));
    btnShowAllBooks = new QPushButton(QStringLiteral("Show All Books"), this);
    btnShowAllBooks->setObjectName(QStringLiteral("btnShowAllBooks"));
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(6, 2, 6, 2);
    layout->addWidget(lblFilter, 1);
    layout->addWidget(btnShowAllBooks);
    connect(btnShowAllBooks, &QPushButton::clicked, this, &BookListFilter::ShowAllBooks);
    window.SearchResults->installEventFilter(this);
    window.SampleBooksBar->installEventFilter(this);
    // A reset outside FillList means that other rows are coming, which the bar's description would
    // no longer fit.
    connect(window.SearchResults->model(), &QAbstractItemModel::modelReset, this, [this] {
        if (!filling_)
            hide();
    });
    // An explicit hide keeps the bar from appearing together with the window when that is first
    // shown.
    hide();
}

bool BookListFilter::ShowBooks(const QString& description, LibraryStatistics::Breakdown breakdown, const QString& key,
                               const std::optional<LibraryStatistics::Within>& within)
{
    if (window_.IsEditing()) {
        CurrentServices().MessageBox(QStringLiteral(
            "The books of a chart can not be listed while editing or creating a book. Press Done or Undo first."));
        return false;
    }
    if (!window_.BooksConnection->Connection) {
        CurrentServices().Beep();
        return false;
    }
    // The bar is labelled and shown only after FillList returns, so a query that throws never gets
    // a description.
    try {
        FillList(breakdown, key, within);
    } catch (const DatabaseException& error) {
        CurrentServices().MessageBox(QStringLiteral("Database Error: ") + error.Message());
        return false;
    }
    lblFilter->setText(QStringLiteral("Listed: %1.").arg(description));
    FollowList();
    show();
    raise();
    return true;
}

// The search field is emptied without searching: the list is this filter's.
void BookListFilter::FillList(LibraryStatistics::Breakdown breakdown, const QString& key,
                              const std::optional<LibraryStatistics::Within>& within)
{
    {
        const QSignalBlocker quiet(window_.SearchBooks);
        window_.SearchBooks->clear();
    }
    Database& library = *window_.BooksConnection->Connection;
    const LibraryStatistics::Statement condition = LibraryStatistics::BooksWithValue(library, breakdown, key, within);
    // Selected before the old rows are removed, so an exception from this call leaves the list as
    // it was. The condition's values are passed beside the SQL, not written into it.
    const RowSetPtr books = library.SelectSQLInParts(
        QStringLiteral("SELECT * FROM %1 WHERE %2").arg(library.QuotedName(QStringLiteral("Books")), condition.SQL),
        condition.Values);
    BindKit::QueryRowsListBox* list = window_.SearchResults;
    filling_ = true;
    // Clears the flag on an exception too; left set, it would stop later resets from hiding the
    // bar.
    const auto filled = qScopeGuard([this] { filling_ = false; });
    window_.BooksConnection->RefillList([list, books] {
        list->RemoveAllRows();
        list->QueryRows(books);
    });
}

void BookListFilter::ShowAllBooks()
{
    hide();
    {
        // Clearing the field sends no signals, which leaves the Search below as the one request
        // for the full list.
        const QSignalBlocker quiet(window_.SearchBooks);
        window_.SearchBooks->clear();
    }
    window_.SearchBooks->Search();
}

bool BookListFilter::eventFilter(QObject* watched, QEvent* event)
{
    // Show and Hide count as well as size and position, because the bar's foot depends on whether
    // the notice is visible.
    if (event->type() == QEvent::Resize || event->type() == QEvent::Move || event->type() == QEvent::Show
        || event->type() == QEvent::Hide)
        FollowList();
    // The watched widget still has to handle the event, so it is passed on to the base class.
    return QFrame::eventFilter(watched, event);
}

// Over the foot of the list, above the sample books' notice when that shows.
void BookListFilter::FollowList()
{
    const QRect list = list_.geometry();
    const int bottom = sampleBooksBar_.isVisible() ? sampleBooksBar_.geometry().top() : list.bottom();
    // With the list's left at 10, width 300 and bottom at 400, and no notice, the bar starts at
    // (11, 369) and is 298 x 30, just inside the list's edges. With a notice whose top is at 360,
    // it starts at 329 and ends one pixel above the notice.
    setGeometry(list.left() + 1, bottom - BarHeight - 1, list.width() - 2, BarHeight);
}
