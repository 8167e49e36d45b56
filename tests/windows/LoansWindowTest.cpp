/*
 * Drives the list of lent books through a real main window and checks what a user would read
 * there. The fixture fixes the day, writes four books, opens the window and triggers its menu
 * action, after which the list is found as a child of that window; the tests then act on both and
 * compare texts. The day and the rows have to be in place first, since the expected day counts,
 * order and marks follow from them.
 */
#include "windows/winLoans.h"

#include "bindkit/QueryRowsListBox.h"
#include "bindkit/SearchField.h"
#include "bindkit/TextField.h"
#include "library/Today.h"
#include "support/ContractTest.h"
#include "support/RecordingServices.h"
#include "windows/Window1.h"

#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTreeWidget>
#include <gtest/gtest.h>
#include <memory>

namespace {

// View > Loans over a library file and a server library alike, on a day of
// the test's choosing.
class LoansWindowTest : public ContractTest
{
protected:
    LoansWindowTest() : ContractTest(false) {}
    void SetUp() override
    {
        ContractTest::SetUp();
        // gtest's skip leaves just the function that calls it, so after a skip in the base set-up
        // this one has to stop by itself.
        if (IsSkipped())
            return;
        SetTodayClock([] { return QDate(2027, 1, 4); });
        for (const char* book :
             {"('Emma', 'Ann', '2026-12-01', '2027-01-20')", "('Dune', 'Ben', '2026-11-01', '2026-12-25')",
              "('Kept', NULL, NULL, NULL)", "('Ulysses', 'Cy', '2026-12-20', '2027-01-03')"})
            Library->Execute(
                QStringLiteral("INSERT INTO Books (BookName, BorrowerName, BorrowDate, ReturnDate) VALUES %1")
                    .arg(QString::fromLatin1(book)));
        window = std::make_unique<Window1>(LibraryAddress::Parse(Library->Address()));
        window->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
        services.RunDeferredCalls();
        window->findChild<QAction*>(QStringLiteral("ViewLoans"))->trigger();
        loans = window->findChild<winLoans*>();
        ASSERT_NE(loans, nullptr);
    }
    void TearDown() override { SetTodayClock({}); }

    // Turns the visible rows into text, cells joined by bars, with " (marked)" added when the
    // first column is bold. Hidden rows are left out, so a search shows in the result.
    QStringList ShownRows() const
    {
        QStringList rows;
        for (int row = 0; row < loans->lstLoans->topLevelItemCount(); ++row) {
            const QTreeWidgetItem* item = loans->lstLoans->topLevelItem(row);
            if (item->isHidden())
                continue;
            QStringList cells;
            for (int column = 0; column < loans->lstLoans->columnCount(); ++column)
                cells << item->text(column);
            rows << cells.join(u'|') + (item->font(0).bold() ? QStringLiteral(" (marked)") : QString());
        }
        return rows;
    }

    // Members are destroyed from the last to the first, so the window goes while the services it
    // uses are still in place.
    RecordingServices services;
    ScopedServices scope{services};
    std::unique_ptr<Window1> window;
    winLoans* loans = nullptr;
};

} // namespace

INSTANTIATE_CONTRACT_TESTS(LoansWindowTest);

TEST_P(LoansWindowTest, ListsTheLoansOverdueFirstAndMarkedAndSearches)
{
    // Against 4 January, Dune due on 25 December is 10 days late, Ulysses due the day before 1,
    // and Emma due on the 20th 0. Kept has no borrower and is not listed.
    EXPECT_EQ(ShownRows(), (QStringList{QStringLiteral("Dune|Ben|2026-11-01|2026-12-25|10 (marked)"),
                                        QStringLiteral("Ulysses|Cy|2026-12-20|2027-01-03|1 (marked)"),
                                        QStringLiteral("Emma|Ann|2026-12-01|2027-01-20|0")}));
    EXPECT_EQ(loans->lblStatus->text(), QStringLiteral("3 lent out, 2 overdue."));

    loans->lstLoans->sortItems(4, Qt::AscendingOrder);
    EXPECT_EQ(ShownRows().value(0), QStringLiteral("Emma|Ann|2026-12-01|2027-01-20|0"));

    // Lower-case "cy" has to find the borrower Cy, and setting the text filters without a key
    // press.
    loans->txtSearch->setText(QStringLiteral("cy"));
    EXPECT_EQ(ShownRows(), QStringList{QStringLiteral("Ulysses|Cy|2026-12-20|2027-01-03|1 (marked)")});
}

// The book opens in the form, even when the list's search left it out.
TEST_P(LoansWindowTest, ShowBookOpensItInTheMainWindow)
{
    window->SearchBooks->setText(QStringLiteral("Emma"));
    window->SearchBooks->Search();
    ASSERT_EQ(window->SearchResults->RowCount(), 1);
    loans->lstLoans->setCurrentItem(loans->lstLoans->topLevelItem(0)); // Dune

    loans->btnOpenBook->click();

    EXPECT_EQ(window->txtBookName->text(), QStringLiteral("Dune"));
}

// The chosen loan's book tells of its past loans below the list.
TEST_P(LoansWindowTest, TheChosenBooksPastLoansShowBelowTheList)
{
    Library->Execute(QStringLiteral("INSERT INTO LoanHistory (BookID, BorrowerName, BorrowDate, DueDate, ReturnedDate) "
                                    "SELECT BookID, 'Di', '2026-06-01', '2026-06-15', '2026-06-20' FROM Books "
                                    "WHERE BookName = 'Dune'"));
    // The past loan was written after the list opened, so the list is filled again; this also has
    // to leave no row chosen.
    loans->Fill();
    ASSERT_TRUE(loans->lblHistory->text().isEmpty()) << "nothing chosen";

    loans->lstLoans->setCurrentItem(loans->lstLoans->topLevelItem(0)); // Dune
    EXPECT_EQ(loans->lblHistory->text(),
              QStringLiteral("Lent before:\nDi, from 2026-06-01, back 2026-06-20 (due 2026-06-15)"));

    // A book without past loans has to replace Dune's text, not leave it standing.
    loans->lstLoans->setCurrentItem(loans->lstLoans->topLevelItem(1)); // Ulysses
    EXPECT_EQ(loans->lblHistory->text(), QStringLiteral("Not lent before."));
}
