/*
 * Shows the current loans of the main window's library and, for the chosen row, that book's
 * earlier loans. Fill reads the loans in one go; typing in the search field then only hides or
 * shows rows already loaded, without asking the database. Choosing a row runs a separate query for
 * the book's history, and opening it passes the book's key to the main window. Fill ends with
 * Narrow and ShowChosenBook, so that filter, button and history fit the new rows.
 */
#include "windows/winLoans.h"

#include "bindkit/QueryRowsListBox.h"
#include "bindkit/SearchField.h"
#include "bindkit/TableConnection.h"
#include "library/LoanHistory.h"
#include "library/Loans.h"
#include "platform/db/DatabaseException.h"
#include "windows/BookListTree.h"
#include "windows/LoanHistoryText.h"
#include "windows/Window1.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

// The order must match the captions in CreateControls. ItemFor marks an overdue loan from the
// first to the last of these, so a column added at the end also needs its loop bound moved.
enum ListColumn { TitleColumn, BorrowerColumn, LentColumn, DueColumn, OverdueColumn };

const QColor OverdueColor(0x9c, 0x00, 0x06);

QTreeWidgetItem* ItemFor(const Loans::Loan& loan)
{
    auto* item = new QTreeWidgetItem;
    item->setText(TitleColumn, loan.BookName);
    item->setText(BorrowerColumn, loan.Borrower);
    // Columns holding text sort as text, and ISO dates then fall in date order: 2024-03-09 comes
    // before 2024-10-01. A local format such as 9.3.2024 would not sort that way.
    item->setText(LentColumn, loan.Lent.toString(Qt::ISODate));
    item->setText(DueColumn, loan.Due.toString(Qt::ISODate));
    // A number, so that sorting by the column orders by the days.
    item->setData(OverdueColumn, Qt::DisplayRole, loan.DaysOverdue);
    // The book's primary key, kept out of sight, by which ShowChosenBook asks for the history and
    // btnOpenBook_Pressed finds the row in the main window.
    item->setData(TitleColumn, Qt::UserRole, loan.Book);
    if (loan.Overdue()) {
        for (int column = TitleColumn; column <= OverdueColumn; ++column) {
            QFont font = item->font(column);
            font.setBold(true);
            item->setFont(column, font);
            item->setForeground(column, OverdueColor);
        }
        item->setToolTip(TitleColumn, QStringLiteral("Overdue"));
    }
    return item;
}

} // namespace

winLoans::winLoans(Window1& main) : QWidget(&main, Qt::Window), main_(&main)
{
    setObjectName(QStringLiteral("winLoans"));
    setWindowTitle(QStringLiteral("Loans"));
    CreateControls();
    Fill();
}

void winLoans::CreateControls()
{
    txtSearch = new QLineEdit(this);
    txtSearch->setObjectName(QStringLiteral("txtSearch"));
    txtSearch->setPlaceholderText(QStringLiteral("Search title or borrower"));
    txtSearch->setClearButtonEnabled(true);
    lstLoans = MakeBookListTree(this, QStringLiteral("lstLoans"),
                                {QStringLiteral("Title"), QStringLiteral("Borrower"), QStringLiteral("Lent"),
                                 QStringLiteral("Due"), QStringLiteral("Days Overdue")},
                                TitleColumn);
    lblHistory = new QLabel(this);
    lblHistory->setObjectName(QStringLiteral("lblHistory"));
    lblHistory->setTextInteractionFlags(Qt::TextSelectableByMouse);
    lblStatus = new QLabel(this);
    lblStatus->setObjectName(QStringLiteral("lblStatus"));
    lblStatus->setWordWrap(true);
    btnOpenBook = new QPushButton(QStringLiteral("Show Book"), this);
    btnOpenBook->setObjectName(QStringLiteral("btnOpenBook"));

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(lblStatus, 1);
    buttons->addWidget(btnOpenBook);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(txtSearch);
    layout->addWidget(lstLoans);
    layout->addWidget(lblHistory);
    layout->addLayout(buttons);
    resize(680, 380);

    connect(txtSearch, &QLineEdit::textChanged, this, &winLoans::Narrow);
    connect(lstLoans, &QTreeWidget::itemSelectionChanged, this, &winLoans::ShowChosenBook);
    // The signal brings an item and a column, which Qt drops for a slot without parameters; the
    // handler goes by the selection instead, as it does for the button.
    connect(lstLoans, &QTreeWidget::itemActivated, this, &winLoans::btnOpenBook_Pressed);
    connect(btnOpenBook, &QPushButton::clicked, this, &winLoans::btnOpenBook_Pressed);
}

// The loans arrive in their order (overdue first); sorting waits until they
// are all there, so that this order is what the user sees first.
void winLoans::Fill()
{
    // While sorting is on, the tree would move each added row to its sorted place and the order of
    // the query would be lost.
    lstLoans->setSortingEnabled(false);
    lstLoans->clear();
    try {
        const QList<Loans::Loan> loans = main_ && main_->BooksConnection->Connection
                                             ? Loans::CurrentLoans(*main_->BooksConnection->Connection)
                                             : QList<Loans::Loan>();
        int overdue = 0;
        for (const Loans::Loan& loan : loans) {
            lstLoans->addTopLevelItem(ItemFor(loan));
            overdue += loan.Overdue() ? 1 : 0;
        }
        // Counts all loans read, for example \"5 lent out, 2 overdue.\", and is not changed by
        // narrowing the list.
        lblStatus->setText(QStringLiteral("%1 lent out, %2 overdue.").arg(loans.size()).arg(overdue));
    } catch (const DatabaseException& error) {
        lblStatus->setText(QStringLiteral("The loans could not be read: ") + error.Message());
    }
    // Enabling sorting sorts at once by the column the header indicates. With -1 there is none, so
    // the rows stay as they were added; a sort the user had chosen before is dropped by this.
    lstLoans->header()->setSortIndicator(-1, Qt::AscendingOrder);
    lstLoans->setSortingEnabled(true);
    // New items start out visible, so text still standing in the search field has to be applied to
    // them again.
    Narrow();
    ShowChosenBook();
}

// Runs at each change of selection and at the end of Fill. With no single row chosen the history
// is cleared, while a chosen book without past loans gets a sentence saying so, which keeps the
// two cases apart.
void winLoans::ShowChosenBook()
{
    const QList<QTreeWidgetItem*> chosen = lstLoans->selectedItems();
    btnOpenBook->setEnabled(chosen.size() == 1);
    QString history;
    if (chosen.size() == 1 && main_ && main_->BooksConnection->Connection) {
        const QVariant book = chosen.first()->data(TitleColumn, Qt::UserRole);
        try {
            history = LoanHistoryText(LoanHistory::Of(*main_->BooksConnection->Connection, book));
            if (history.isEmpty())
                history = QStringLiteral("Not lent before.");
        } catch (const DatabaseException& error) {
            history = QStringLiteral("The book's past loans could not be read: ") + error.Message();
        }
    }
    lblHistory->setText(history);
}

// A row stays when its title or borrower contains the trimmed text, in either case of letters:
// \"ann\" keeps both the title Annals and the borrower Hanna. Empty text is contained in every
// string, so clearing the field brings all rows back.
void winLoans::Narrow()
{
    const QString text = txtSearch->text().trimmed();
    for (int row = 0; row < lstLoans->topLevelItemCount(); ++row) {
        QTreeWidgetItem* item = lstLoans->topLevelItem(row);
        const bool matches = item->text(TitleColumn).contains(text, Qt::CaseInsensitive)
                             || item->text(BorrowerColumn).contains(text, Qt::CaseInsensitive);
        item->setHidden(!matches);
    }
}

void winLoans::btnOpenBook_Pressed()
{
    const QList<QTreeWidgetItem*> chosen = lstLoans->selectedItems();
    if (chosen.size() != 1 || !main_)
        return;
    const QVariant book = chosen.first()->data(TitleColumn, Qt::UserRole);
    BindKit::TableConnection& books = *main_->BooksConnection;
    // A lent book may lie outside the main window's present search. Only then is the search
    // emptied and run again, and not during editing, when the list is left as it is.
    if (books.RowWithPrimaryKey(book) < 0 && !main_->IsEditing()) {
        main_->SearchBooks->setText(QString());
        main_->SearchBooks->Search();
    }
    // Looked up afresh, since the search may have replaced the rows. If the book is still not
    // there, the selection is left alone and the main window merely comes forward.
    const int row = books.RowWithPrimaryKey(book);
    if (row >= 0)
        main_->SearchResults->SetSelectedRowIndex(row);
    main_->activateWindow();
}

// One window per main window, found by its type among the direct children. The constructor already
// calls Fill, so only an existing window is read again here.
winLoans& ShowLoansWindow(Window1& main)
{
    auto* window = main.findChild<winLoans*>(QString(), Qt::FindDirectChildrenOnly);
    if (!window)
        window = new winLoans(main);
    else
        window->Fill();
    window->show();
    window->raise();
    window->activateWindow();
    return *window;
}
