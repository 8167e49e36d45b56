/*
 * Lists the books the trash holds and lets the user put one back or erase it. Each list item
 * carries its trash key; the button handlers read that key from the selection and hand it to
 * BookTrash. Once a handler has tried its change it refills the list, after a failure too, so the
 * rows show what the database holds and not what the handler expected. The connection is asked of
 * the main window at each use and not kept as a member.
 */
#include "windows/winDeletedBooks.h"

#include "bindkit/TableConnection.h"
#include "library/BookTrash.h"
#include "platform/db/DatabaseException.h"
#include "platform/ui/Services.h"
#include "windows/BookListTree.h"
#include "windows/Window1.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLocale>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

// The order here must match both the captions given in CreateControls and the texts listed in
// ItemFor, which are placed by position.
enum ListColumn { TitleColumn, AuthorColumn, DeletedColumn };

QString DeletionText(const QDateTime& deletedAt)
{
    return QLocale().toString(deletedAt, QLocale::ShortFormat);
}

QTreeWidgetItem* ItemFor(const BookTrash::DeletedBook& book)
{
    auto* item = new QTreeWidgetItem({book.BookName, book.Author, DeletionText(book.DeletedAt)});
    // The key is stored under a role that is not displayed. ChosenTrashKey reads the same column
    // and role, so the two must change together.
    item->setData(TitleColumn, Qt::UserRole, book.TrashKey);
    return item;
}

} // namespace

// As a child of the main window this one is deleted with it and can be found again by
// ShowDeletedBooksWindow, while Qt::Window still makes it a window of its own. The controls must
// exist before Fill, which writes to the list, the label and the buttons.
winDeletedBooks::winDeletedBooks(Window1& main) : QWidget(&main, Qt::Window), main_(&main)
{
    setObjectName(QStringLiteral("winDeletedBooks"));
    setWindowTitle(QStringLiteral("Deleted Books"));
    CreateControls();
    Fill();
}

void winDeletedBooks::CreateControls()
{
    lstDeletedBooks =
        MakeBookListTree(this, QStringLiteral("lstDeletedBooks"),
                         {QStringLiteral("Title"), QStringLiteral("Author"), QStringLiteral("Deleted")}, TitleColumn);
    lblStatus = new QLabel(this);
    lblStatus->setObjectName(QStringLiteral("lblStatus"));
    lblStatus->setWordWrap(true);
    btnRestore = new QPushButton(QStringLiteral("Restore"), this);
    btnRestore->setObjectName(QStringLiteral("btnRestore"));
    btnDeleteForGood = new QPushButton(QStringLiteral("Delete Permanently"), this);
    btnDeleteForGood->setObjectName(QStringLiteral("btnDeleteForGood"));

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(lblStatus, 1);
    buttons->addWidget(btnDeleteForGood);
    buttons->addWidget(btnRestore);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(lstDeletedBooks);
    layout->addLayout(buttons);
    resize(560, 360);

    connect(lstDeletedBooks, &QTreeWidget::itemSelectionChanged, this, &winDeletedBooks::ChoiceChanged);
    connect(btnRestore, &QPushButton::clicked, this, &winDeletedBooks::btnRestore_Pressed);
    connect(btnDeleteForGood, &QPushButton::clicked, this, &winDeletedBooks::btnDeleteForGood_Pressed);
}

void winDeletedBooks::Fill()
{
    lstDeletedBooks->clear();
    // Without a main window or an open library nothing is read and the list stays empty.
    const DatabasePtr library = main_ ? main_->BooksConnection->Connection : nullptr;
    try {
        if (library) {
            for (const BookTrash::DeletedBook& book : BookTrash::DeletedBooks(*library))
                lstDeletedBooks->addTopLevelItem(ItemFor(book));
        }
        lblStatus->setText(lstDeletedBooks->topLevelItemCount() == 0 ? QStringLiteral("No book has been deleted.")
                                                                     : QString());
    } catch (const DatabaseException& error) {
        lblStatus->setText(QStringLiteral("The deleted books could not be read: ") + error.Message());
    }
    // Choosing the first row gives the buttons something to act on at once, and again after each
    // refill.
    if (lstDeletedBooks->topLevelItemCount() > 0)
        lstDeletedBooks->setCurrentItem(lstDeletedBooks->topLevelItem(0));
    // Called directly because an empty list may signal no change of selection, which would leave
    // the buttons enabled as they were created.
    ChoiceChanged();
}

void winDeletedBooks::ChoiceChanged()
{
    const bool chosen = ChosenTrashKey().isValid();
    btnRestore->setEnabled(chosen);
    btnDeleteForGood->setEnabled(chosen);
}

// Valid only when exactly one row is selected. The buttons' state and both handlers rest on this,
// so no selection and several selected rows are treated alike.
QVariant winDeletedBooks::ChosenTrashKey() const
{
    const QList<QTreeWidgetItem*> chosen = lstDeletedBooks->selectedItems();
    return chosen.size() == 1 ? chosen.first()->data(TitleColumn, Qt::UserRole) : QVariant();
}

QString winDeletedBooks::ChosenTitle() const
{
    const QList<QTreeWidgetItem*> chosen = lstDeletedBooks->selectedItems();
    return chosen.size() == 1 ? chosen.first()->text(TitleColumn) : QString();
}

void winDeletedBooks::btnRestore_Pressed()
{
    const QVariant trashKey = ChosenTrashKey();
    // Checked here as well as through the buttons' state, since the handler is public. The
    // QPointer turns null once the main window is destroyed.
    if (!trashKey.isValid() || !main_)
        return;
    // Taken before the try block so that the failure message can name the book too.
    const QString title = ChosenTitle();
    try {
        // An empty result means the entry has left the trash since the list was read. A plain
        // success says nothing; only a changed key is told, so a book numbered 12 that comes back
        // as 40 is announced with 40.
        const std::optional<BookTrash::Restored> restored =
            BookTrash::Restore(*main_->BooksConnection->Connection, trashKey);
        if (!restored)
            CurrentServices().MessageBox(QStringLiteral("\"%1\" is no longer among the deleted books.").arg(title));
        else if (restored->KeyChanged)
            CurrentServices().MessageBox(QStringLiteral("\"%1\" was restored with a new number, %2: its own number "
                                                        "has been given to another book since.")
                                             .arg(title, restored->Book.toString()));
        // The row was written past the main window's own table connection, so that connection has
        // to be told before its list can show the book.
        main_->BooksConnection->TableChangedElsewhere();
    } catch (const DatabaseException& error) {
        CurrentServices().Beep();
        CurrentServices().MessageBox(QStringLiteral("\"%1\" could not be restored: %2").arg(title, error.Message()));
    }
    Fill();
}

void winDeletedBooks::btnDeleteForGood_Pressed()
{
    const QVariant trashKey = ChosenTrashKey();
    if (!trashKey.isValid() || !main_)
        return;
    MessageDialogRequest question;
    question.Title = QStringLiteral("Delete Permanently");
    question.Message = QStringLiteral("Are you sure you want to delete \"%1\" permanently?").arg(ChosenTitle());
    question.Explanation = QStringLiteral("This action cannot be undone.");
    question.IconKind = MessageDialogRequest::Caution;
    question.ActionCaption = QStringLiteral("Delete");
    question.CancelIsDefault = true;
    // The dialog answers with the caption of the chosen button, so every answer other than the
    // Delete caption leaves the book in the trash.
    if (CurrentServices().ShowMessageDialog(question) != question.ActionCaption)
        return;
    try {
        BookTrash::DeleteForGood(*main_->BooksConnection->Connection, trashKey);
    } catch (const DatabaseException& error) {
        CurrentServices().Beep();
        CurrentServices().MessageBox(QStringLiteral("The book could not be deleted: ") + error.Message());
    }
    Fill();
}

// The window is found by its type among the main window's direct children, which keeps it to one
// per main window. A new one has filled itself in its constructor; only one that already exists is
// read again.
winDeletedBooks& ShowDeletedBooksWindow(Window1& main)
{
    auto* window = main.findChild<winDeletedBooks*>(QString(), Qt::FindDirectChildrenOnly);
    if (!window)
        window = new winDeletedBooks(main);
    else
        window->Fill();
    window->show();
    window->raise();
    window->activateWindow();
    return *window;
}
