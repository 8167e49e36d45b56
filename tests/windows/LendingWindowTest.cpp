#include "windows/LendDialog.h"

#include "bindkit/TableConnection.h"
#include "library/Today.h"
#include "platform/ui/ProgramSettings.h"
#include "support/ContractTest.h"
#include "support/MainWindowTesting.h"
#include "windows/winLoans.h"

#include <QAction>
#include <QCheckBox>
#include <QCompleter>
#include <QDateEdit>
#include <QLineEdit>
#include <QStringListModel>
#include <QTreeWidget>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

using ::testing::HasSubstr;

namespace {

const QDate Day(2027, 1, 4);

// Edit > Lend... and Edit > Returned in the main window, over a library
// file and a server library alike, on the sample books: Emma is lent to
// Margaret, due 2026-11-15, Frankenstein to Tom with no due day.
class LendingWindowTest : public ContractTest
{
protected:
    void SetUp() override
    {
        ContractTest::SetUp();
        if (IsSkipped())
            return;
        SetTodayClock([] { return Day; });
        OpenActiveMainWindow(window, Library->Address(), services);
    }
    void TearDown() override { SetTodayClock({}); }

    QAction& Item(const char* name) const { return *window->findChild<QAction*>(QString::fromLatin1(name)); }
    // The three loan columns as stored, "NULL" for NULL. The form empties a
    // borrower to an empty text, as Done does.
    QString StoredLoan(const QString& title) const
    {
        QStringList values;
        for (const char* column : {"BorrowerName", "BorrowDate", "ReturnDate"}) {
            const QVariant value = Library->QueryValue(
                QStringLiteral("SELECT CAST(%1 AS TEXT) FROM Books WHERE BookName = ?").arg(QLatin1String(column)),
                {title});
            values << (value.isValid() ? value.toString() : QStringLiteral("NULL"));
        }
        return values.join(u'|');
    }
    // The book's past loans as stored: borrower, lent, due, returned.
    QStringList StoredHistory(const QString& title) const
    {
        const QVariant book =
            Library->QueryValue(QStringLiteral("SELECT BookID FROM Books WHERE BookName = ?"), {title});
        const int count =
            Library->QueryValue(QStringLiteral("SELECT COUNT(*) FROM LoanHistory WHERE BookID = ?"), {book}).toInt();
        QStringList loans;
        for (int row = 0; row < count; ++row)
            loans << Library
                         ->QueryValue(QStringLiteral("SELECT BorrowerName || '|' || COALESCE(CAST(BorrowDate AS "
                                                     "TEXT), '') || '|' || COALESCE(CAST(DueDate AS TEXT), '') || "
                                                     "'|' || CAST(ReturnedDate AS TEXT) FROM LoanHistory WHERE "
                                                     "BookID = ? ORDER BY LoanID LIMIT 1 OFFSET %1")
                                          .arg(row),
                                      {book})
                         .toString();
        return loans;
    }
    // The next Lend dialog gets this borrower and is accepted.
    void LendTo(const QString& borrower)
    {
        services.AnswerOwnDialogWith([borrower](QDialog& dialog) {
            auto& lend = dynamic_cast<LendDialog&>(dialog);
            lend.txtBorrower->setText(borrower);
            return lend.btnLend->isEnabled();
        });
    }

    RecordingServices services;
    ScopedServices scope{services};
    std::unique_ptr<Window1> window;
};

} // namespace

INSTANTIATE_CONTRACT_TESTS(LendingWindowTest);

// The day due follows the setting of the loan period: none unless set.
TEST_P(LendingWindowTest, LendStoresTheBorrowerTheDayLentAndTheDayDueInOneSave)
{
    const struct
    {
        const char* Title;
        QVariant LoanDays;
        const char* Stored;
    } cases[] = {
        {"Meditations", QVariant(), "Ann|2027-01-04|NULL"},
        {"Die Verwandlung", 0, "Ann|2027-01-04|NULL"},
        {"Pride and Prejudice", 14, "Ann|2027-01-04|2027-01-18"},
    };
    for (const auto& lending : cases) {
        const QString title = QString::fromLatin1(lending.Title);
        SCOPED_TRACE(lending.Title);
        ProgramSettings().setValue(QStringLiteral("Loans/DefaultDays"), lending.LoanDays);
        SelectBookNamed(*window, title);
        ASSERT_TRUE(Item("EditLend").isEnabled());
        EXPECT_FALSE(Item("EditReturned").isEnabled());
        services.Clear();
        LendTo(QStringLiteral("Ann"));

        Item("EditLend").trigger();

        EXPECT_EQ(services.Messages(), QStringList());
        EXPECT_EQ(StoredLoan(title), QString::fromLatin1(lending.Stored));
        EXPECT_FALSE(window->BooksConnection->EditingRow());
        EXPECT_EQ(window->txtBorrowerName->text(), QStringLiteral("Ann"));
        EXPECT_TRUE(Item("EditReturned").isEnabled());
    }
    auto& loans = *window->findChild<QAction*>(QStringLiteral("ViewLoans"));
    loans.trigger();
    EXPECT_EQ(window->findChild<winLoans*>()->lstLoans->topLevelItemCount(), 5);
}

// The dialog starts from today, offers the names already used, and lends
// only to someone; a due day moves with the day lent until one is chosen.
TEST_P(LendingWindowTest, TheLendDialogOffersTheBorrowersAndFollowsTheDayLent)
{
    ProgramSettings().setValue(QStringLiteral("Loans/DefaultDays"), 21);
    SelectBookNamed(*window, QStringLiteral("Meditations"));
    services.AnswerOwnDialogWith([](QDialog& dialog) {
        auto& lend = dynamic_cast<LendDialog&>(dialog);
        auto* names = qobject_cast<QStringListModel*>(lend.txtBorrower->completer()->model());
        EXPECT_EQ(names->stringList(), (QStringList{QStringLiteral("Margaret"), QStringLiteral("Tom")}));
        EXPECT_EQ(lend.dtpLent->date(), Day);
        EXPECT_TRUE(lend.chkDue->isChecked());
        EXPECT_EQ(lend.dtpDue->date(), Day.addDays(21));
        EXPECT_FALSE(lend.btnLend->isEnabled()) << "no borrower yet";
        lend.dtpLent->setDate(Day.addDays(-2));
        EXPECT_EQ(lend.dtpDue->date(), Day.addDays(19));
        lend.dtpDue->setDate(Day.addDays(30));
        lend.dtpLent->setDate(Day.addDays(-1));
        EXPECT_EQ(lend.dtpDue->date(), Day.addDays(30)) << "the day chosen stays";
        lend.txtBorrower->setText(QStringLiteral("  Tom "));
        return false;
    });

    Item("EditLend").trigger();

    EXPECT_EQ(StoredLoan(QStringLiteral("Meditations")), QStringLiteral("NULL|NULL|NULL")) << "cancelled";
}

// A lent book is not lent again: the question offers Returned instead.
TEST_P(LendingWindowTest, LendingALentBookOffersReturnedInstead)
{
    SelectBookNamed(*window, QStringLiteral("Frankenstein"));
    services.Clear();

    Item("EditLend").trigger(); // answered Cancel

    EXPECT_THAT(services.Calls().join('\n').toStdString(),
                HasSubstr("MessageDialog: Already Lent | \u201CFrankenstein\u201D is lent to Tom. |"));
    EXPECT_EQ(StoredLoan(QStringLiteral("Frankenstein")), QStringLiteral("Tom|2026-11-20|NULL"));

    services.AnswerDialogWith(QStringLiteral("Returned"));
    Item("EditLend").trigger();

    EXPECT_EQ(StoredLoan(QStringLiteral("Frankenstein")), QStringLiteral("|NULL|NULL"));
    EXPECT_EQ(StoredHistory(QStringLiteral("Frankenstein")), QStringList{QStringLiteral("Tom|2026-11-20||2027-01-04")});
}

// Returned empties the three columns and keeps the loan in the book's
// history, which the borrower field then tells of, the latest first.
TEST_P(LendingWindowTest, ReturnedKeepsTheLoanInTheBooksHistory)
{
    SelectBookNamed(*window, QStringLiteral("Emma"));
    ASSERT_TRUE(Item("EditReturned").isEnabled());
    EXPECT_TRUE(window->txtBorrowerName->toolTip().isEmpty());
    services.Clear();

    Item("EditReturned").trigger();

    EXPECT_EQ(services.Messages(), QStringList());
    EXPECT_EQ(StoredLoan(QStringLiteral("Emma")), QStringLiteral("|NULL|NULL"));
    EXPECT_EQ(StoredHistory(QStringLiteral("Emma")),
              QStringList{QStringLiteral("Margaret|2026-10-02|2026-11-15|2027-01-04")});
    EXPECT_FALSE(window->BooksConnection->EditingRow());
    EXPECT_FALSE(Item("EditReturned").isEnabled());
    EXPECT_TRUE(window->txtBorrowerName->text().isEmpty());

    SetTodayClock([] { return Day.addDays(10); });
    LendTo(QStringLiteral("Ann"));
    Item("EditLend").trigger();
    Item("EditReturned").trigger();

    EXPECT_EQ(window->txtBorrowerName->toolTip(),
              QStringLiteral("Lent before:\nAnn, from 2027-01-14, back 2027-01-14\n"
                             "Margaret, from 2026-10-02, back 2027-01-04 (due 2026-11-15)"));
    SelectBookNamed(*window, QStringLiteral("Meditations"));
    EXPECT_TRUE(window->txtBorrowerName->toolTip().isEmpty()) << "another book's history";
}

// The save is Done's: a book changed elsewhere meanwhile is asked about,
// and Reload stores neither the emptied columns nor the history.
TEST_P(LendingWindowTest, ReturnedOverAChangeElsewhereAsksAndReloadKeepsTheLoan)
{
    SelectBookNamed(*window, QStringLiteral("Emma"));
    Library->Execute(QStringLiteral("UPDATE Books SET Review = 'Changed elsewhere' WHERE BookName = 'Emma'"));
    services.Clear();
    services.AnswerDialogWith(QStringLiteral("Reload"));

    Item("EditReturned").trigger();

    EXPECT_THAT(services.Calls().join('\n').toStdString(), HasSubstr("MessageDialog: Record Changed Elsewhere"));
    EXPECT_EQ(StoredLoan(QStringLiteral("Emma")), QStringLiteral("Margaret|2026-10-02|2026-11-15"));
    EXPECT_TRUE(StoredHistory(QStringLiteral("Emma")).isEmpty());
    EXPECT_FALSE(window->BooksConnection->EditingRow());

    services.AnswerDialogWith(QStringLiteral("Keep Mine"));
    Library->Execute(QStringLiteral("UPDATE Books SET Review = 'Changed again' WHERE BookName = 'Emma'"));
    Item("EditReturned").trigger();

    EXPECT_EQ(StoredLoan(QStringLiteral("Emma")), QStringLiteral("|NULL|NULL"));
    EXPECT_EQ(StoredHistory(QStringLiteral("Emma")).size(), 1);
    EXPECT_EQ(Library->QueryValue(QStringLiteral("SELECT Review FROM Books WHERE BookName = 'Emma'")).toString(),
              QStringLiteral("Changed again"));
}

// While a book is edited both commands are off, and refused if chosen.
TEST_P(LendingWindowTest, LendingWaitsForTheEditToEnd)
{
    SelectBookNamed(*window, QStringLiteral("Emma"));
    PressSegment(*window, QStringLiteral("Edit"));
    ASSERT_TRUE(window->BooksConnection->EditingRow());
    for (const char* item : {"EditLend", "EditReturned"}) {
        SCOPED_TRACE(item);
        EXPECT_FALSE(Item(item).isEnabled());
        services.Clear();
        window->findChild<QAction*>(QString::fromLatin1(item))->setEnabled(true);
        Item(item).trigger();
        EXPECT_EQ(services.Messages().size(), 1);
        EXPECT_TRUE(window->BooksConnection->EditingRow());
        EXPECT_EQ(StoredLoan(QStringLiteral("Emma")), QStringLiteral("Margaret|2026-10-02|2026-11-15"));
    }
}
