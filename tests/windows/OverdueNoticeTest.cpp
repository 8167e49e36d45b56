/*
 * Checks the bar that tells of overdue loans when the main window opens. Three books are written
 * once, then a test opens the window on a day of its choosing and reads the bar; the clock is set
 * before the window is built, because the count depends on the day it opens. A later refresh must
 * not bring the notice back once its loans were shown.
 */
#include "windows/OverdueNotice.h"

#include "library/Today.h"
#include "support/ContractTest.h"
#include "support/RecordingServices.h"
#include "windows/Window1.h"
#include "windows/winLoans.h"

#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>
#include <memory>

namespace {

// The notice of overdue loans as the main window opens, over a library file
// and a server library alike: Emma due on the 10th, Dune on the 20th.
class OverdueNoticeTest : public ContractTest
{
protected:
    OverdueNoticeTest() : ContractTest(false) {}
    void SetUp() override
    {
        ContractTest::SetUp();
        if (IsSkipped())
            return;
        // Kept is past its date but has no borrower, so it must not count; it would turn the first
        // day's 0 into 1.
        Library->Execute(QStringLiteral("INSERT INTO Books (BookName, BorrowerName, ReturnDate) VALUES "
                                        "('Emma', 'Ann', '2027-01-10'), ('Dune', 'Ben', '2027-01-20'), "
                                        "('Kept', NULL, '2027-01-01')"));
    }
    void TearDown() override { SetTodayClock({}); }

    void OpenOn(const QDate& today)
    {
        // The day is captured by value, as the clock can be asked after this call has returned and
        // its reference is gone.
        SetTodayClock([today] { return today; });
        // The old window goes first; the assignment below would otherwise build the new one while
        // the old is still open on the library.
        window.reset();
        window = std::make_unique<Window1>(LibraryAddress::Parse(Library->Address()));
        window->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
        services.RunDeferredCalls();
    }
    bool NoticeShown() const { return window->OverdueBar->isVisible(); }

    RecordingServices services;
    ScopedServices scope{services};
    std::unique_ptr<Window1> window;
};

} // namespace

INSTANTIATE_CONTRACT_TESTS(OverdueNoticeTest);

TEST_P(OverdueNoticeTest, TellsHowManyLoansAreOverdueAsTheWindowOpens)
{
    // A loan is overdue from the day after it is due: on the 10th Emma's is not, on the 11th it
    // is, and on the 21st Dune's joins it.
    const struct
    {
        QDate Today;
        bool Shown;
        const char* Text;
    } days[] = {{QDate(2027, 1, 10), false, ""},
                {QDate(2027, 1, 11), true, "1 loan is overdue."},
                {QDate(2027, 1, 21), true, "2 loans are overdue."}};
    for (const auto& day : days) {
        OpenOn(day.Today);
        EXPECT_EQ(NoticeShown(), day.Shown) << day.Text;
        if (day.Shown) {
            EXPECT_EQ(window->OverdueBar->lblOverdue->text(), QString::fromUtf8(day.Text));
        }
        EXPECT_TRUE(services.DialogRequests().empty()) << "a notice, never a dialog";
    }
}

TEST_P(OverdueNoticeTest, ShowLoansOpensTheLoansAndTheNoticeGoes)
{
    OpenOn(QDate(2027, 1, 21));
    ASSERT_TRUE(NoticeShown());

    window->OverdueBar->btnShowLoans->click();

    auto* loans = window->findChild<winLoans*>();
    ASSERT_NE(loans, nullptr);
    EXPECT_TRUE(loans->isVisible());
    EXPECT_FALSE(NoticeShown());

    window->activateWindow();
    window->btnRefreshList->click();
    EXPECT_FALSE(NoticeShown()) << "told once";
}

TEST_P(OverdueNoticeTest, DismissHidesIt)
{
    OpenOn(QDate(2027, 1, 21));
    window->OverdueBar->btnDismiss->click();
    EXPECT_FALSE(NoticeShown());
}
