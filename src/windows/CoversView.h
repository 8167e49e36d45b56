#pragma once

#include <QListView>

class ListBox;
class ThumbnailCache;

// The books as a wall of covers with their titles beneath: the list's own
// rows, in its order for its search and sort, and its selection, so that
// choosing a cover here shows the book in the form as choosing its row in
// the list does. Thumbnails are painted as they scroll into view.
class CoversView : public QListView
{
    Q_OBJECT

public:
    CoversView(ListBox& list, int titleColumn, ThumbnailCache& thumbnails, QWidget* parent = nullptr);

    // The size of one cover with its title, and of the cover alone.
    static QSize ItemSize();
    static QSize CoverSize();
};
