// The notice that offers to remove the sample books a first start placed in
// the library. It shows only while the library holds exactly those books,
// so it never offers to remove a book of the user's.

#include "windows/Window1.h"

#include "bindkit/TableConnection.h"
#include "library/SampleBooks.h"
#include "platform/db/DatabaseException.h"
#include "platform/ui/Services.h"
#include "windows/SampleBooksNotice.h"

#include <QPushButton>

void Window1::CreateSampleBooksNotice()
{
    SampleBooksBar = new SampleBooksNotice(this);
    SampleBooksBar->hide();
    connect(SampleBooksBar->btnRemoveSampleBooks, &QPushButton::clicked, this, &Window1::btnRemoveSampleBooks_Pressed);
}

// Checked as the window opens and, while shown, whenever a book was loaded
// or saved: once the user made the library their own it stays hidden.
void Window1::ShowSampleBooksNoticeWhileTrue()
{
    bool samplesOnly = false;
    if (BooksConnection->Connection && library_.IsFile()) {
        try {
            samplesOnly = SampleBooks::AreAllTheLibraryHolds(*BooksConnection->Connection);
        } catch (const DatabaseException& error) {
            // The notice is an offer only; the window tells of the library's
            // failures itself.
            CurrentServices().DebugLog(error.Message());
        }
    }
    SampleBooksBar->setVisible(samplesOnly);
}

void Window1::btnRemoveSampleBooks_Pressed()
{
    if (IsEditing()) {
        CurrentServices().MessageBox(QStringLiteral(
            "The sample books can not be removed while editing or creating a book. Press Done or Undo first."));
        return;
    }
    bool removed = false;
    try {
        removed = SampleBooks::Remove(*BooksConnection->Connection);
    } catch (const DatabaseException& error) {
        CurrentServices().MessageBox(error.Message());
        return;
    }
    SampleBooksBar->hide();
    if (!removed)
        CurrentServices().MessageBox(
            QStringLiteral("The library no longer holds only the sample books: nothing was removed."));
    btnRefreshList_Pressed();
}
