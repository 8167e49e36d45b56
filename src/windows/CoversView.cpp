/*
 * Shows the books of a ListBox as a grid of covers. The view holds no data of its own: it takes
 * over the list's model and selection model, so a change of order, content or selection made
 * through either shows in both. Each cell is drawn by a delegate that turns the cell's row into
 * the list's tag for that row and asks the thumbnail cache for the picture under that tag.
 * CoverBox, Margin and ItemSize together fix the geometry, so layout and painting have to change
 * together.
 */
#include "windows/CoversView.h"

#include "platform/ui/ListBox.h"
#include "windows/ThumbnailCache.h"

#include <QPainter>
#include <QStyledItemDelegate>

namespace {

constexpr int Margin = 6;
constexpr int TitleLines = 2;
// Smaller than a thumbnail, so that a screen of the list's room holds a
// shelf's worth of covers.
constexpr QSize CoverBox{96, 144};

// Paints one book: its thumbnail centred in the cover's box (a quiet frame
// where it has none), its title beneath in at most two lines.
class CoverDelegate : public QStyledItemDelegate
{
public:
    CoverDelegate(ListBox& list, ThumbnailCache& thumbnails, QObject* parent)
        : QStyledItemDelegate(parent), list_(list), thumbnails_(thumbnails)
    {
    }

    QSize sizeHint(const QStyleOptionViewItem&, const QModelIndex&) const override { return CoversView::ItemSize(); }

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        // The view paints its cells with one shared painter, so the pen and render hint set here
        // must be undone before the next cell.
        painter->save();
        const bool selected = option.state.testFlag(QStyle::State_Selected);
        if (selected)
            painter->fillRect(option.rect, option.palette.highlight());
        const QRect box(QPoint(option.rect.left() + Margin, option.rect.top() + Margin), CoverBox);
        // The view's row number is valid for the list as well, because both show the same model.
        const QPixmap thumbnail = thumbnails_.Thumbnail(list_.RowTagAt(index.row()));
        if (thumbnail.isNull()) {
            painter->setPen(QPen(option.palette.mid().color(), 1, Qt::DashLine));
            // drawRect's outline reaches one pixel beyond the rectangle's width and height, so the
            // right and bottom insets are one larger: the frame ends up 6 pixels in at both sides
            // and 3 at top and bottom.
            painter->drawRect(box.adjusted(6, 3, -7, -4));
        } else {
            const QSize shown = thumbnail.size().scaled(box.size(), Qt::KeepAspectRatio);
            // Centred across but standing on the box's foot, so that covers of different heights
            // line up above their titles. A thumbnail of 100 by 200 is shown at 72 by 144, 12
            // pixels in from the left; a square one at 96 by 96 starts 48 pixels down.
            const QRect target(box.left() + (box.width() - shown.width()) / 2, box.bottom() + 1 - shown.height(),
                               shown.width(), shown.height());
            painter->setRenderHint(QPainter::SmoothPixmapTransform);
            painter->drawPixmap(target, thumbnail);
        }
        painter->setPen(selected ? option.palette.highlightedText().color() : option.palette.text().color());
        const QRect title(option.rect.left() + Margin, box.bottom() + 4, box.width(),
                          option.fontMetrics.lineSpacing() * TitleLines);
        const QString text = index.data(Qt::DisplayRole).toString();
        // The text is cut to the width of two full lines, 192 pixels, before it is wrapped into
        // the title's rectangle.
        painter->drawText(title, Qt::AlignHCenter | Qt::AlignTop | Qt::TextWordWrap,
                          option.fontMetrics.elidedText(text, Qt::ElideRight, title.width() * TitleLines));
        painter->restore();
    }

private:
    ListBox& list_;
    ThumbnailCache& thumbnails_;
};

} // namespace

CoversView::CoversView(ListBox& list, int titleColumn, ThumbnailCache& thumbnails, QWidget* parent) : QListView(parent)
{
    setObjectName(QStringLiteral("BookCovers"));
    setAccessibleName(QStringLiteral("Covers"));
    setViewMode(QListView::IconMode);
    setMovement(QListView::Static);
    setResizeMode(QListView::Adjust);
    // Lets the view measure one item and use that size for the rest, which holds because sizeHint
    // ignores the index.
    setUniformItemSizes(true);
    setLayoutMode(QListView::Batched);
    setBatchSize(2000);
    setSelectionMode(QAbstractItemView::SingleSelection);
    // The list takes a book as chosen when its whole row is.
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setItemDelegate(new CoverDelegate(list, thumbnails, this));
    setModel(list.model());
    setModelColumn(titleColumn);
    // This must follow setModel, which gives the view a fresh selection model, and Qt accepts only
    // a selection model that works on the view's own model.
    setSelectionModel(list.selectionModel());
}

QSize CoversView::CoverSize()
{
    return CoverBox;
}

QSize CoversView::ItemSize()
{
    // The margins surround the cover and 36 pixels are added for the title: 96 + 12 by 144 + 12 +
    // 36 gives 108 by 192.
    return {CoverBox.width() + 2 * Margin, CoverBox.height() + 2 * Margin + 36};
}
