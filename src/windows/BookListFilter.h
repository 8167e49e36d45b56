#pragma once

#include "library/LibraryStatistics.h"

#include <QFrame>

class QLabel;
class QPushButton;
class Window1;

// The main window's list narrowed to the books a statistics chart counted
// for one value, which the search field's language cannot ask for (a
// genre, books without a room). A bar over the foot of the list says what
// it shows and offers every book again; any other refill of the list (a
// search, a refresh, a change elsewhere) ends the filter too, and the bar
// goes with it.
class BookListFilter : public QFrame
{
    Q_OBJECT

public:
    // The window's filter, made on first use.
    static BookListFilter& Of(Window1& window);

    // Lists the books counted for the value `key` of the breakdown (see
    // LibraryStatistics::BooksWithValue), emptying the search field; refused
    // (the user told why) while a book is being edited or created.
    // `description` tells the user which books they are.
    bool ShowBooks(const QString& description, LibraryStatistics::Breakdown breakdown, const QString& key,
                   const std::optional<LibraryStatistics::Within>& within);
    // Lists every book again, as the emptied search field does.
    void ShowAllBooks();

    QLabel* lblFilter;
    QPushButton* btnShowAllBooks;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    explicit BookListFilter(Window1& window);
    void FillList(LibraryStatistics::Breakdown breakdown, const QString& key,
                  const std::optional<LibraryStatistics::Within>& within);
    void FollowList();

    Window1& window_;
    // What the bar follows, held as plain widgets: the window's own parts are
    // gone when its last widgets tell of their hiding.
    QWidget& list_;
    QWidget& sampleBooksBar_;
    bool filling_ = false;
};
