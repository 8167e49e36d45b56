// The books' covers in the main window: the shown book's cover in a pane
// below the list, and View > Covers, a wall of covers in the list's place.
// Which of them the user chose is remembered between runs.

#include "windows/Window1.h"

#include "bindkit/QueryRowsListBox.h"
#include "bindkit/TableConnection.h"
#include "library/CoverStore.h"
#include "platform/db/DatabaseException.h"
#include "platform/ui/ProgramSettings.h"
#include "platform/ui/Services.h"
#include "windows/CoverPane.h"
#include "windows/CoversView.h"
#include "windows/ThumbnailCache.h"

#include <QActionGroup>
#include <QMenu>

namespace {

const QString CoversViewKey = QStringLiteral("View/Covers");
const QString CoverPaneKey = QStringLiteral("View/CoverPane");

} // namespace

void Window1::CreateCoverControls()
{
    thumbnails_ = std::make_unique<ThumbnailCache>(CoversView::CoverSize());
    BookCover = new CoverPane(this);
    BookCovers = new CoversView(*SearchResults, 0, *thumbnails_, this);
    BookCovers->hide();
}

// A cover given or taken away while a book is edited is the book's change
// like any typed into the form: Undo enables, the unsaved-changes question
// counts it, Done stores it in the transaction that stores the book (see
// ConnectHandlers) and Undo drops it.
void Window1::ConnectCoverHandlers()
{
    BookCover->CoverChanged = [this](const std::optional<Cover>& cover) {
        changedCover_ = cover;
        ShowCoverOfShownBook();
        BooksConnection->CheckForRowChange();
    };
    BooksConnection->ChangedBesideColumns = [this] { return changedCover_.has_value(); };
}

// A key given anew (a book added where one was deleted) shows no cover of
// the book that had it before.
void Window1::SaveChangedCover(const QVariant& book)
{
    thumbnails_->Forget(book);
    storedCoverOf_ = QVariant();
    if (!changedCover_)
        return;
    Database& library = *BooksConnection->Connection;
    if (*changedCover_)
        CoverStore::Put(library, book, **changedCover_);
    else
        CoverStore::Remove(library, book);
}

void Window1::CreateCoverItems(QMenu& menu)
{
    auto* views = new QActionGroup(this);
    QAction* list = menu.addAction(QStringLiteral("&List"), this, [this] { ShowCoversView(false); });
    list->setObjectName(QStringLiteral("ViewList"));
    QAction* covers = menu.addAction(QStringLiteral("&Covers"), this, [this] { ShowCoversView(true); });
    covers->setObjectName(QStringLiteral("ViewCovers"));
    for (QAction* view : {list, covers}) {
        view->setCheckable(true);
        views->addAction(view);
    }
    const bool coversChosen = ProgramSettings().value(CoversViewKey, false).toBool();
    (coversChosen ? covers : list)->setChecked(true);
    QAction* pane = menu.addAction(QStringLiteral("Show Co&ver"), this, [this](bool shown) { ShowCoverPane(shown); });
    pane->setObjectName(QStringLiteral("ViewCoverPane"));
    pane->setCheckable(true);
    pane->setChecked(ProgramSettings().value(CoverPaneKey, true).toBool());
}

void Window1::ShowCoversView(bool covers)
{
    BookCovers->setVisible(covers);
    SearchResults->setVisible(!covers);
    if (covers) {
        BookCovers->scrollTo(BookCovers->currentIndex());
        BookCovers->setFocus(Qt::OtherFocusReason);
    }
}

void Window1::ShowCoverPane(bool shown)
{
    BookCover->setVisible(shown);
    PlaceListArea();
}

// Kept as the window is left rather than at each choice: writing the
// settings costs more than switching the view.
void Window1::RememberCoverChoices() const
{
    ProgramSettings settings;
    settings.setValue(CoversViewKey, !BookCovers->isHidden());
    settings.setValue(CoverPaneKey, !BookCover->isHidden());
}

void Window1::ApplyRememberedCoverChoices()
{
    ShowCoverPane(ProgramSettings().value(CoverPaneKey, true).toBool());
    ShowCoversView(ProgramSettings().value(CoversViewKey, false).toBool());
}

// The cover as the form stands: a changed one while the book is edited, the
// stored one otherwise.
void Window1::ShowCoverOfShownBook()
{
    const bool editing = IsEditing();
    if (!editing)
        changedCover_.reset();
    BookCover->SetEditing(editing);
    if (changedCover_) {
        QPixmap thumbnail;
        if (*changedCover_)
            thumbnail.loadFromData((*changedCover_)->Thumbnail);
        BookCover->ShowThumbnail(thumbnail);
        return;
    }
    const bool stored = BooksConnection->CurrentRow() && !BooksConnection->NewRowProperty();
    BookCover->ShowThumbnail(stored ? StoredThumbnail(BooksConnection->PrimaryKeyValue) : QPixmap());
}

// The pane shows a thumbnail larger than the wall's: read as it is stored,
// once for each book shown, however often the form's state changes.
QPixmap Window1::StoredThumbnail(const QVariant& book)
{
    if (storedCoverOf_.isValid() && storedCoverOf_ == book)
        return storedCover_;
    storedCover_ = QPixmap();
    try {
        storedCover_.loadFromData(CoverStore::ThumbnailOf(*BooksConnection->Connection, book));
        storedCoverOf_ = book;
    } catch (const DatabaseException& error) {
        CurrentServices().DebugLog(error.Message());
    }
    return storedCover_;
}
