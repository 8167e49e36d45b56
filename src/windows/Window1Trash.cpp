// The trash in the main window: Delete keeps the book and its cover among
// the deleted books before its row goes, File > Deleted Books puts one back,
// and each start forgets the books deleted long enough ago.

#include "windows/Window1.h"

#include "bindkit/TableConnection.h"
#include "library/BookTrash.h"
#include "platform/db/DatabaseException.h"
#include "platform/ui/ProgramSettings.h"
#include "platform/ui/Services.h"
#include "windows/winDeletedBooks.h"

#include <QMenu>

namespace {

const QString KeepDaysKey = QStringLiteral("Trash/KeepDays");
constexpr int KeepDaysByDefault = 30;

} // namespace

// A book the trash cannot take is not deleted: the kit's delete fails and
// says so.
void Window1::ConnectTrash()
{
    BooksConnection->DeletingBesideColumns = [this](const QVariant& book) {
        BookTrash::Keep(*BooksConnection->Connection, book);
    };
}

void Window1::CreateTrashItem(QMenu& menu)
{
    menu.addAction(QStringLiteral("&Deleted Books..."), this, [this] { ShowDeletedBooksWindow(*this); })
        ->setObjectName(QStringLiteral("FileDeletedBooks"));
}

// A library without the trash (one the user may not change) has nothing to
// empty; a failure leaves the trash for the next start.
void Window1::EmptyTrashOfOldBooks()
{
    if (!BooksConnection->Connection)
        return;
    const int days = ProgramSettings().value(KeepDaysKey, KeepDaysByDefault).toInt();
    try {
        if (BookTrash::HasTable(*BooksConnection->Connection))
            BookTrash::EmptyOlderThan(*BooksConnection->Connection, days);
    } catch (const DatabaseException& error) {
        CurrentServices().DebugLog(QStringLiteral("The deleted books were not emptied: ") + error.Message());
    }
}
