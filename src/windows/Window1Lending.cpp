// Lending from the main window: Lend... and Returned act on the book shown,
// and the borrower field tells of the book's past loans. Both write the
// three loan columns by Edit and Done, as the user would: the save looks at
// the book as stored again, asks where it was changed elsewhere, and stores
// the columns and the ended loan's history in one transaction, or nothing.

#include "windows/Window1.h"

#include "bindkit/DateTimePicker.h"
#include "bindkit/EditingButton.h"
#include "bindkit/TableConnection.h"
#include "bindkit/TextField.h"
#include "library/Loans.h"
#include "library/Today.h"
#include "platform/db/DatabaseException.h"
#include "platform/ui/ProgramSettings.h"
#include "platform/ui/Segment.h"
#include "platform/ui/Services.h"
#include "windows/LendDialog.h"
#include "windows/LoanHistoryText.h"

#include <QMenu>

namespace {

const QString LoanDaysKey = QStringLiteral("Loans/DefaultDays");

} // namespace

void Window1::CreateLendingItems(QMenu& menu)
{
    lendItem_ = menu.addAction(QStringLiteral("Len&d..."), this, &Window1::Lend_Chosen);
    lendItem_->setObjectName(QStringLiteral("EditLend"));
    returnedItem_ = menu.addAction(QStringLiteral("&Returned"), this, &Window1::Returned_Chosen);
    returnedItem_->setObjectName(QStringLiteral("EditReturned"));
}

// A book being edited or created is lent once it is saved: a loan written
// by Done would store the user's unfinished changes along with it.
bool Window1::BookShownToLend() const
{
    return BooksConnection->Connection && BooksConnection->CurrentRow() && !BooksConnection->EditingRow();
}

void Window1::ShowLoanOfShownBook()
{
    if (!BooksConnection->EditingRow())
        endingLoan_.reset();
    const bool shown = BookShownToLend();
    lendItem_->setEnabled(shown);
    returnedItem_->setEnabled(shown && !txtBorrowerName->text().trimmed().isEmpty());
    QString history;
    if (shown) {
        try {
            history = LoanHistoryText(LoanHistory::Of(*BooksConnection->Connection, BooksConnection->PrimaryKeyValue));
        } catch (const DatabaseException& error) {
            // A library without the history (one the user may not change)
            // has none to tell.
            CurrentServices().DebugLog(error.Message());
        }
    }
    txtBorrowerName->setToolTip(history);
}

void Window1::Lend_Chosen()
{
    if (!BookShownToLend()) {
        CurrentServices().MessageBox(
            QStringLiteral("Choose the book to lend. A book being edited or created can be lent once it is saved."));
        return;
    }
    const QString bookName = txtBookName->text();
    if (const QString borrower = txtBorrowerName->text().trimmed(); !borrower.isEmpty()) {
        MessageDialogRequest question;
        question.Title = QStringLiteral("Already Lent");
        question.Message = QStringLiteral("\u201C%1\u201D is lent to %2.").arg(bookName, borrower);
        question.Explanation =
            QStringLiteral("A book is lent to one borrower at a time. Returned ends this loan and keeps it in the "
                           "book's history; the book can then be lent again.");
        question.IconKind = MessageDialogRequest::Caution;
        question.ActionCaption = QStringLiteral("Returned");
        question.CancelIsDefault = true;
        if (CurrentServices().ShowMessageDialog(question) == question.ActionCaption)
            Returned_Chosen();
        return;
    }
    QStringList borrowers;
    try {
        borrowers = LoanHistory::Borrowers(*BooksConnection->Connection);
    } catch (const DatabaseException& error) {
        CurrentServices().DebugLog(error.Message());
    }
    LendDialog dialog(bookName, borrowers, Today(), ProgramSettings().value(LoanDaysKey, 0).toInt(), this);
    if (CurrentServices().ShowDialog(dialog))
        SaveLoanColumns(dialog.Borrower(), dialog.Lent(), dialog.Due());
}

// The loan as stored ends today; the save that empties its columns keeps it
// in the history.
void Window1::Returned_Chosen()
{
    if (!BookShownToLend()) {
        CurrentServices().MessageBox(
            QStringLiteral("Choose the book that came back. A book being edited or created can be marked returned "
                           "once it is saved."));
        return;
    }
    const QVariant book = BooksConnection->PrimaryKeyValue;
    std::optional<Loans::Loan> loan;
    try {
        loan = Loans::LoanOfBook(*BooksConnection->Connection, book);
    } catch (const DatabaseException& error) {
        CurrentServices().MessageBox(QStringLiteral("The loan could not be read: ") + error.Message());
        return;
    }
    if (!loan) {
        CurrentServices().MessageBox(QStringLiteral("\u201C%1\u201D is not lent out.").arg(txtBookName->text()));
        return;
    }
    endingLoan_ = EndingLoan{book, {loan->Borrower, loan->Lent, loan->Due, Today()}};
    SaveLoanColumns(QString(), QDate(), QDate());
}

// Done may fail (the user is told, and the edit stays for another Done) or
// stop at the user's choice; the ended loan waits for the edit to end.
void Window1::SaveLoanColumns(const QString& borrower, const QDate& lent, const QDate& due)
{
    Segment& edit = *EditingButton1->SegmentAt(EditingButton1->ButtonIndex(QStringLiteral("Edit")));
    edit.click();
    if (!BooksConnection->EditingRow())
        return;
    txtBorrowerName->setText(borrower);
    dtpBorrowDate->SetSelectedDate(lent.startOfDay());
    dtpReturnDate->SetSelectedDate(due.startOfDay());
    edit.click();
}

// A new row entered instead, after the book was deleted elsewhere, is
// another book: the loan ended was not its own.
void Window1::RecordEndedLoan(const QVariant& book)
{
    if (endingLoan_ && endingLoan_->Book.toString() == book.toString())
        LoanHistory::Record(*BooksConnection->Connection, book, endingLoan_->Loan);
}
