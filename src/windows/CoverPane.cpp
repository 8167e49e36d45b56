/*
 * Paints a book's cover and, during an edit, turns a drop, a paste, a chosen file or a removal
 * into a call of CoverChanged. The three ways of giving a cover meet in Take, which runs the
 * reading function and reports either the cover or the refusal. The pane never changes its own
 * picture on such a call: what it paints is whatever ShowThumbnail was last given. SetEditing
 * switches drops, paste and the buttons together.
 */
#include "windows/CoverPane.h"

#include "library/CoverImage.h"
#include "platform/ui/Services.h"

#include <QDragEnterEvent>
#include <QDropEvent>
#include <QKeyEvent>
#include <QMimeData>
#include <QPainter>
#include <QPushButton>

namespace {

constexpr int ButtonHeight = 26;
constexpr int ButtonWidth = 140;
constexpr int Gap = 8;

// What a drop or a paste holds that may be a cover: a local image file, or a
// picture handed over without a file.
bool MayHoldCover(const QMimeData& data)
{
    if (data.hasImage())
        return true;
    // Several files at once are turned down, as there would be no telling which is the cover.
    const QList<QUrl> urls = data.urls();
    return urls.size() == 1 && urls.first().isLocalFile();
}

} // namespace

CoverPane::CoverPane(QWidget* parent)
    : QWidget(parent), btnChooseCover(new QPushButton(QStringLiteral("Choose Cover..."), this)),
      btnRemoveCover(new QPushButton(QStringLiteral("Remove Cover"), this))
{
    setObjectName(QStringLiteral("BookCover"));
    setAccessibleName(QStringLiteral("Cover"));
    // Key presses reach the pane only while it has the focus, so paste needs it to take focus by
    // click and by Tab.
    setFocusPolicy(Qt::StrongFocus);
    btnChooseCover->setObjectName(QStringLiteral("btnChooseCover"));
    btnRemoveCover->setObjectName(QStringLiteral("btnRemoveCover"));
    connect(btnChooseCover, &QPushButton::clicked, this, &CoverPane::ChooseCover);
    connect(btnRemoveCover, &QPushButton::clicked, this, [this] {
        if (CoverChanged)
            CoverChanged(std::nullopt);
    });
    SetEditing(false);
}

void CoverPane::ShowThumbnail(const QPixmap& thumbnail)
{
    thumbnail_ = thumbnail;
    btnRemoveCover->setEnabled(!thumbnail_.isNull());
    update();
}

// The buttons serve an edit only, and are shown only then.
void CoverPane::SetEditing(bool editing)
{
    editing_ = editing;
    setAcceptDrops(editing);
    btnChooseCover->setVisible(editing);
    btnRemoveCover->setVisible(editing);
    // Set here as well as in ShowThumbnail, so the button is right whichever of the two is called
    // last.
    btnRemoveCover->setEnabled(!thumbnail_.isNull());
    update();
}

// A cover's usual proportions, two wide to three high, at the pane's
// height; the buttons beside it.
QRect CoverPane::PictureRect() const
{
    // Multiplying before dividing keeps the integer division from losing the ratio: at two to
    // three, a height of 240 gives a width of 160.
    return QRect(0, 0, height() * ThumbnailSize.width() / ThumbnailSize.height(), height());
}

void CoverPane::resizeEvent(QResizeEvent*)
{
    // QRect::right() is the last column inside the rectangle, hence the 1: a picture 160 wide ends
    // at 159 and the buttons start at 168.
    const int left = PictureRect().right() + 1 + Gap;
    btnChooseCover->setGeometry(left, 0, ButtonWidth, ButtonHeight);
    btnRemoveCover->setGeometry(left, ButtonHeight + Gap, ButtonWidth, ButtonHeight);
}

void CoverPane::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    const QRect area = PictureRect();
    if (thumbnail_.isNull()) {
        painter.setPen(QPen(palette().mid().color(), 1, Qt::DashLine));
        // drawRect with a one pixel pen covers one pixel more than the rectangle's size, so the
        // right and bottom lines would fall outside the area.
        painter.drawRect(area.adjusted(0, 0, -1, -1));
        painter.setPen(palette().placeholderText().color());
        painter.drawText(area, Qt::AlignCenter | Qt::TextWordWrap,
                         editing_ ? QStringLiteral("Drop or paste a cover here") : QStringLiteral("No cover"));
    } else {
        // Small thumbnails are scaled up too. In an area of 160 by 240, one of 100 by 300 becomes
        // 80 by 240 and is drawn 40 from the left; a wide one keeps to the top.
        const QSize shown = thumbnail_.size().scaled(area.size(), Qt::KeepAspectRatio);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        painter.drawPixmap(
            QRect(area.left() + (area.width() - shown.width()) / 2, area.top(), shown.width(), shown.height()),
            thumbnail_);
    }
    if (hasFocus()) {
        painter.setPen(QPen(palette().highlight().color(), 2));
        painter.drawRect(area.adjusted(1, 1, -1, -1));
    }
}

void CoverPane::keyPressEvent(QKeyEvent* event)
{
    if (editing_ && event->matches(QKeySequence::Paste)) {
        PasteCover();
        return;
    }
    // Other keys go to the base class, which ignores them so that they pass on to the parent.
    QWidget::keyPressEvent(event);
}

void CoverPane::dragEnterEvent(QDragEnterEvent* event)
{
    // A drag not accepted here never reaches dropEvent.
    if (editing_ && MayHoldCover(*event->mimeData()))
        event->acceptProposedAction();
}

void CoverPane::dropEvent(QDropEvent* event)
{
    const QMimeData& dropped = *event->mimeData();
    // When a drop carries both a local file and picture data, the file is the one read.
    if (!dropped.urls().isEmpty() && dropped.urls().first().isLocalFile()) {
        const QString file = dropped.urls().first().toLocalFile();
        Take([&] { return CoverFromFile(file); });
    } else if (dropped.hasImage()) {
        const QImage picture = qvariant_cast<QImage>(dropped.imageData());
        Take([&] { return CoverFromPicture(picture, QStringLiteral("The dropped picture")); });
    }
    event->acceptProposedAction();
}

void CoverPane::ChooseCover()
{
    OpenFileRequest request;
    request.Title = QStringLiteral("Choose Cover");
    request.ActionCaption = QStringLiteral("Choose");
    request.Filter = QStringLiteral("Images (*.jpg *.jpeg *.png *.gif *.bmp *.webp);;All files (*)");
    const QString file = CurrentServices().ShowOpenFileDialog(request);
    if (!file.isEmpty())
        Take([&] { return CoverFromFile(file); });
}

void CoverPane::PasteCover()
{
    const QImage picture = CurrentServices().ClipboardImage();
    Take([&] { return CoverFromPicture(picture, QStringLiteral("The pasted picture")); });
}

// Nothing is taken from an image that is refused: the book keeps the cover
// it had.
void CoverPane::Take(const std::function<Cover()>& read)
{
    try {
        const Cover cover = read();
        if (CoverChanged)
            CoverChanged(cover);
    } catch (const CoverRefused& refused) {
        CurrentServices().MessageBox(refused.Reason);
    }
}
