// Fill In From ISBN in the main window: the books filled in are shown
// anew, in the list, the form and their covers.

#include "windows/Window1.h"

#include "bindkit/QueryRowsListBox.h"
#include "bindkit/SearchField.h"
#include "bindkit/TableConnection.h"
#include "platform/ui/Services.h"
#include "windows/FillInAction.h"
#include "windows/ThumbnailCache.h"

#include <QAction>
#include <QMenu>

void Window1::CreateFillInItem(QMenu& menu)
{
    menu.addAction(QStringLiteral("Fill In Fro&m ISBN..."), this, &Window1::FillInFromIsbn_Chosen)
        ->setObjectName(QStringLiteral("EditFillInFromIsbn"));
}

void Window1::FillInFromIsbn_Chosen()
{
    if (IsEditing()) {
        CurrentServices().MessageBox(QStringLiteral("Books can not be filled in while editing or creating a book"));
        return;
    }
    RunWork([this] {
        const bool shown = BooksConnection->CurrentRow() && !BooksConnection->NewRowProperty();
        const QVariant shownBook = shown ? BooksConnection->PrimaryKeyValue : QVariant();
        const QVariantList changed = FillInFromIsbn(*BooksConnection->Connection, shownBook, this);
        if (!changed.isEmpty())
            ShowFilledInBooks(changed, shownBook);
    });
}

// The search runs again as it stands, and the book that was shown is shown
// again with what it was given.
void Window1::ShowFilledInBooks(const QVariantList& changed, const QVariant& shownBook)
{
    for (const QVariant& book : changed)
        thumbnails_->Forget(book);
    storedCoverOf_ = QVariant();
    SearchBooks->Search();
    const int row = BooksConnection->RowWithPrimaryKey(shownBook);
    if (row >= 0)
        SearchResults->SetSelectedRowIndex(row);
}
