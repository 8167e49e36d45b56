#include "library/Loans.h"
#include "exchange/BookFile.h"
#include "library/LibraryImport.h"
#include "library/Today.h"
#include "support/ContractTest.h"

#include <QBuffer>
#include <gtest/gtest.h>

namespace {

const QDate Day(2027, 1, 4);

// Loans as the three columns hold them, however they were filled (the form,
// an import, by hand), on either database.
class LoansTest : public ContractTest
{
protected:
    LoansTest() : ContractTest(false) {}
    void SetUp() override
    {
        ContractTest::SetUp();
        if (IsSkipped())
            return;
        SetTodayClock([] { return Day; });
    }
    void TearDown() override { SetTodayClock({}); }

    // NULL for an invalid value.
    void AddBook(const QString& title, const QVariant& borrower, const QVariant& lent, const QVariant& due)
    {
        const auto sql = [](const QVariant& value) {
            return value.isValid() ? QStringLiteral("'%1'").arg(value.toString()) : QStringLiteral("NULL");
        };
        Library->Execute(QStringLiteral("INSERT INTO Books (BookName, BorrowerName, BorrowDate, ReturnDate) "
                                        "VALUES ('%1', %2, %3, %4)")
                             .arg(title, sql(borrower), sql(lent), sql(due)));
    }
    static QStringList Lines(const QList<Loans::Loan>& loans)
    {
        QStringList lines;
        for (const Loans::Loan& loan : loans)
            lines << QStringLiteral("%1 %2 %3 %4 %5")
                         .arg(loan.BookName, loan.Borrower, loan.Lent.toString(Qt::ISODate),
                              loan.Due.toString(Qt::ISODate))
                         .arg(loan.DaysOverdue);
        return lines;
    }
};

} // namespace

INSTANTIATE_CONTRACT_TESTS(LoansTest);

// A named borrower makes a loan, whatever the dates; a due day already past
// makes it overdue (the book is not marked back), the longest overdue first,
// then by due day, those without one last.
TEST_P(LoansTest, ABorrowerNamedMakesALoanAndAPastDueDayMakesItOverdue)
{
    AddBook(QStringLiteral("Not lent"), QVariant(), QStringLiteral("2026-12-01"), QStringLiteral("2026-12-02"));
    AddBook(QStringLiteral("Blank borrower"), QStringLiteral("  "), QStringLiteral("2026-12-01"), QVariant());
    AddBook(QStringLiteral("No due day"), QStringLiteral("Ann"), QStringLiteral("2026-12-01"), QVariant());
    AddBook(QStringLiteral("Due later"), QStringLiteral("Ben"), QStringLiteral("2026-12-20"),
            QStringLiteral("2027-01-20"));
    AddBook(QStringLiteral("Due today"), QStringLiteral("Cy"), QVariant(), QStringLiteral("2027-01-04"));
    AddBook(QStringLiteral("A week late"), QStringLiteral("Di"), QStringLiteral("2026-11-01"),
            QStringLiteral("2026-12-28"));
    AddBook(QStringLiteral("A day late"), QStringLiteral(" Ed "), QStringLiteral("2026-12-01"),
            QStringLiteral("2027-01-03"));

    EXPECT_EQ(Lines(Loans::CurrentLoans(*Database)),
              (QStringList{QStringLiteral("A week late Di 2026-11-01 2026-12-28 7"),
                           QStringLiteral("A day late Ed 2026-12-01 2027-01-03 1"),
                           QStringLiteral("Due today Cy  2027-01-04 0"),
                           QStringLiteral("Due later Ben 2026-12-20 2027-01-20 0"),
                           QStringLiteral("No due day Ann 2026-12-01  0")}));
    EXPECT_EQ(Lines(Loans::OverdueLoans(*Database)),
              (QStringList{QStringLiteral("A week late Di 2026-11-01 2026-12-28 7"),
                           QStringLiteral("A day late Ed 2026-12-01 2027-01-03 1")}));
}

// The same loan, as the days go by: due, then overdue by one day more each
// day.
TEST_P(LoansTest, ALoanBecomesOverdueTheDayAfterItsDueDay)
{
    AddBook(QStringLiteral("Emma"), QStringLiteral("Ann"), QStringLiteral("2026-12-01"), QStringLiteral("2027-01-10"));
    const struct
    {
        QDate Today;
        int DaysOverdue;
    } days[] = {{QDate(2027, 1, 9), 0}, {QDate(2027, 1, 10), 0}, {QDate(2027, 1, 11), 1}, {QDate(2027, 2, 10), 31}};
    for (const auto& day : days) {
        SetTodayClock([day] { return day.Today; });
        const QList<Loans::Loan> loans = Loans::CurrentLoans(*Database);
        ASSERT_EQ(loans.size(), 1);
        EXPECT_EQ(loans[0].DaysOverdue, day.DaysOverdue) << day.Today.toString().toStdString();
        EXPECT_EQ(Loans::OverdueLoans(*Database).size(), day.DaysOverdue > 0 ? 1 : 0);
    }
}

// Books imported with a borrower and dates, as another catalogue lends
// them, are loans like those lent here: the past due day overdue, the
// blank borrower none.
TEST_P(LoansTest, AnImportedBookWithABorrowerIsALoan)
{
    QByteArray csv("BookName,BorrowerName,BorrowDate,ReturnDate\n"
                   "Emma,Ann,2026-12-01,2026-12-30\n"
                   "Dune,Ben,2026-12-20,2027-02-01\n"
                   "Kept,,2026-10-01,2026-10-20\n");
    QBuffer file(&csv);
    file.open(QIODevice::ReadOnly);
    BookFile books(file);
    ASSERT_EQ(ImportIntoLibrary(*Database, books, {}).Added, 3);

    EXPECT_EQ(Lines(Loans::CurrentLoans(*Database)), (QStringList{QStringLiteral("Emma Ann 2026-12-01 2026-12-30 5"),
                                                                  QStringLiteral("Dune Ben 2026-12-20 2027-02-01 0")}));
    const QVariant emma = Loans::CurrentLoans(*Database).at(0).Book;
    const std::optional<Loans::Loan> loan = Loans::LoanOfBook(*Database, emma);
    ASSERT_TRUE(loan);
    EXPECT_EQ(loan->Borrower, QStringLiteral("Ann"));
    EXPECT_TRUE(loan->Overdue());
    const QVariant kept = Library->QueryValue(QStringLiteral("SELECT BookID FROM Books WHERE BookName = 'Kept'"));
    EXPECT_EQ(Loans::LoanOfBook(*Database, kept), std::nullopt);
}
