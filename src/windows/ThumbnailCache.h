#pragma once

#include "platform/db/Database.h"

#include <QCache>
#include <QPixmap>
#include <QVariant>

// The thumbnails of the books' covers as the covers view shows them, each
// read from the library the first time it is shown (as it scrolls into view),
// scaled once to the view's size and kept within a bounded memory, the least
// recently shown going first. A book without a cover is remembered as such,
// so it is not asked again.
class ThumbnailCache
{
public:
    static constexpr qint64 DefaultLimitBytes = 48 * 1024 * 1024;

    // Thumbnails are kept fitted into `box`, their proportions kept.
    explicit ThumbnailCache(QSize box, qint64 limitBytes = DefaultLimitBytes);

    // The library the thumbnails come from; forgets every one kept.
    void SetLibrary(DatabasePtr library);
    // The book's thumbnail; a null pixmap when it has no cover or the
    // library cannot be read (the view shows its placeholder then).
    QPixmap Thumbnail(const QVariant& book);
    // After a book's cover changed.
    void Forget(const QVariant& book);
    qint64 KeptBytes() const;

private:
    QSize box_;
    DatabasePtr library_;
    // Costs in kilobytes, as QCache counts in int.
    QCache<qint64, QPixmap> kept_;
};
