/*
 * Serves thumbnails from a bounded cache in front of the library. Thumbnail looks there first and
 * otherwise reads, scales and keeps the picture, null ones included.
 */
#include "windows/ThumbnailCache.h"

#include "library/CoverStore.h"
#include "platform/db/DatabaseException.h"
#include "platform/ui/Services.h"

namespace {

// The added 1 gives even a null pixmap a cost; 100 by 150 pixels at 32 bits cost 1 + 58 = 59.
int CostInKilobytes(const QPixmap& pixmap)
{
    return 1 + int(qint64(pixmap.width()) * pixmap.height() * pixmap.depth() / 8 / 1024);
}

} // namespace

ThumbnailCache::ThumbnailCache(QSize box, qint64 limitBytes) : box_(box), kept_(int(limitBytes / 1024)) {}

void ThumbnailCache::SetLibrary(DatabasePtr library)
{
    library_ = std::move(library);
    kept_.clear();
}

QPixmap ThumbnailCache::Thumbnail(const QVariant& book)
{
    const qint64 key = book.toLongLong();
    if (const QPixmap* kept = kept_.object(key))
        return *kept;
    QPixmap thumbnail;
    if (library_) {
        try {
            thumbnail.loadFromData(CoverStore::ThumbnailOf(*library_, book));
            if (!thumbnail.isNull())
                thumbnail = thumbnail.scaled(box_, Qt::KeepAspectRatio, Qt::SmoothTransformation);
        } catch (const DatabaseException& error) {
            // Not kept: the next showing tries again.
            CurrentServices().DebugLog(error.Message());
            return {};
        }
    }
    // The cache owns the new copy and deletes it at once if its cost exceeds the whole limit, so
    // the local one is returned.
    kept_.insert(key, new QPixmap(thumbnail), CostInKilobytes(thumbnail));
    return thumbnail;
}

void ThumbnailCache::Forget(const QVariant& book)
{
    kept_.remove(book.toLongLong());
}

qint64 ThumbnailCache::KeptBytes() const
{
    return qint64(kept_.totalCost()) * 1024;
}
