// The books' covers in the main window: the shown book's cover in a pane
// below the list, and View > Covers, a wall of covers in the list's place.
// Which of them the user chose is remembered between runs.

#include "windows/Window1.h"

#include "bindkit/QueryRowsListBox.h"
#include "bindkit/TableConnection.h"
#include "platform/ui/ProgramSettings.h"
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
    thumbnails_ = std::make_unique<ThumbnailCache>();
    BookCover = new CoverPane(this);
    BookCovers = new CoversView(*SearchResults, 0, *thumbnails_, this);
    BookCovers->hide();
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
    ProgramSettings().setValue(CoversViewKey, covers);
    BookCovers->setVisible(covers);
    SearchResults->setVisible(!covers);
    if (covers) {
        BookCovers->scrollTo(BookCovers->currentIndex());
        BookCovers->setFocus(Qt::OtherFocusReason);
    }
}

void Window1::ShowCoverPane(bool shown)
{
    ProgramSettings().setValue(CoverPaneKey, shown);
    BookCover->setVisible(shown);
    PlaceListArea();
}

void Window1::ApplyRememberedCoverChoices()
{
    ShowCoverPane(ProgramSettings().value(CoverPaneKey, true).toBool());
    ShowCoversView(ProgramSettings().value(CoversViewKey, false).toBool());
}

void Window1::ShowCoverOfShownBook()
{
    const bool shown = BooksConnection->CurrentRow() && !BooksConnection->NewRowProperty();
    BookCover->ShowThumbnail(shown ? thumbnails_->Thumbnail(BooksConnection->PrimaryKeyValue) : QPixmap());
}
