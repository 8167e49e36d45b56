#include "library/LoanHistory.h"
#include "library/SideTables.h"
#include "support/ContractTest.h"

#include <gtest/gtest.h>
#include <ostream>

namespace LoanHistory {

void PrintTo(const PastLoan& loan, std::ostream* out)
{
    *out << QStringLiteral("%1 %2..%3 due %4")
                .arg(loan.Borrower, loan.Lent.toString(Qt::ISODate), loan.Returned.toString(Qt::ISODate),
                     loan.Due.toString(Qt::ISODate))
                .toStdString();
}

} // namespace LoanHistory

namespace {

using LoanHistory::PastLoan;

// The loans' history over the sample books of a library on either database.
class LoanHistoryTest : public ContractTest
{
protected:
    void SetUp() override
    {
        ContractTest::SetUp();
        if (IsSkipped())
            return;
        MakeMissingSideTables(*Database);
        first = Library->QueryValue(QStringLiteral("SELECT MIN(BookID) FROM Books")).toLongLong();
        second = Library->QueryValue(QStringLiteral("SELECT MAX(BookID) FROM Books")).toLongLong();
    }

    qint64 first = 0;
    qint64 second = 0;
};

} // namespace

INSTANTIATE_CONTRACT_TESTS(LoanHistoryTest);

// Each book has its own history, the latest returned first, whatever order
// the loans were recorded in; a loan without a lent or due day keeps none.
TEST_P(LoanHistoryTest, ABooksHistoryHoldsItsOwnLoansTheLatestReturnedFirst)
{
    const PastLoan spring{QStringLiteral("Ann"), QDate(2026, 3, 1), QDate(2026, 3, 31), QDate(2026, 4, 2)};
    const PastLoan winter{QStringLiteral("Ben"), QDate(2026, 12, 1), QDate(), QDate(2027, 1, 2)};
    const PastLoan undated{QStringLiteral("Cy"), QDate(), QDate(), QDate(2026, 8, 15)};
    const PastLoan otherBook{QStringLiteral("Di"), QDate(2026, 5, 1), QDate(2026, 5, 8), QDate(2026, 5, 9)};
    for (const PastLoan& loan : {spring, winter, undated})
        LoanHistory::Record(*Database, first, loan);
    LoanHistory::Record(*Database, second, otherBook);

    EXPECT_EQ(LoanHistory::Of(*Database, first), (QList<PastLoan>{winter, undated, spring}));
    EXPECT_EQ(LoanHistory::Of(*Database, second), QList<PastLoan>{otherBook});
}

// The names a borrower field offers: those lending now and those who did,
// once each, without the blank ones.
TEST_P(LoanHistoryTest, TheBorrowersAreThoseLendingNowOrBeforeOnceEach)
{
    Library->Execute(QStringLiteral("UPDATE Books SET BorrowerName = NULL"));
    Library->Execute(QStringLiteral("UPDATE Books SET BorrowerName = ' Ben ' WHERE BookID = %1").arg(first));
    Library->Execute(QStringLiteral("UPDATE Books SET BorrowerName = '  ' WHERE BookID = %1").arg(second));
    LoanHistory::Record(*Database, first, {QStringLiteral("Ann"), {}, {}, QDate(2026, 1, 1)});
    LoanHistory::Record(*Database, second, {QStringLiteral("Ben"), {}, {}, QDate(2026, 2, 1)});

    EXPECT_EQ(LoanHistory::Borrowers(*Database), (QStringList{QStringLiteral("Ann"), QStringLiteral("Ben")}));
}

// A book deleted by another means than Tomekeep's Delete takes its history
// with it: a book given its key later starts without one.
TEST_P(LoanHistoryTest, ABookDeletedElsewhereTakesItsHistoryAlong)
{
    LoanHistory::Record(*Database, first, {QStringLiteral("Ann"), {}, {}, QDate(2026, 1, 1)});

    Library->Execute(QStringLiteral("DELETE FROM Books WHERE BookID = %1").arg(first));
    Library->Execute(QStringLiteral("INSERT INTO Books (BookID, BookName) VALUES (%1, 'Newcomer')").arg(first));

    EXPECT_TRUE(LoanHistory::Of(*Database, first).isEmpty());
}

// A library made before the history, with its covers and trash already,
// gets the history when it is first opened for writing.
TEST_P(LoanHistoryTest, AnOlderLibraryWithCoversAndTrashGetsTheHistory)
{
    Library->Execute(QStringLiteral("DROP TABLE DeletedLoanHistory; DROP TABLE LoanHistory"));
    ASSERT_FALSE(LoanHistory::HasTable(*Database));

    MakeMissingSideTables(*Database);

    ASSERT_TRUE(LoanHistory::HasTable(*Database));
    LoanHistory::Record(*Database, first, {QStringLiteral("Ann"), {}, {}, QDate(2026, 1, 1)});
    EXPECT_EQ(LoanHistory::Of(*Database, first).size(), 1);
}
