/*
 * Deletes books through the main window, brings them back or removes them for good through the
 * deleted books window, and compares both windows with what the database holds. The fixture shows
 * a real Window1 over the library its base class supplies, while RecordingServices takes the
 * dialogs and messages. A typical test goes from DeleteBook to OpenDeletedBooks to a button of
 * that window. An answer other than Cancel has to be queued before the click that asks for it. The
 * clock behind SetTodayClock outlives a fixture, so TearDown takes it away again.
 */
#include "windows/winDeletedBooks.h"

#include "bindkit/EditingButton.h"
#include "bindkit/QueryRowsListBox.h"
#include "bindkit/TableConnection.h"
#include "bindkit/TextField.h"
#include "library/BookTrash.h"
#include "library/OpenLibrary.h"
#include "library/SideTables.h"
#include "library/Today.h"
#include "platform/db/Transaction.h"
#include "platform/ui/Segment.h"
#include "support/ContractTest.h"
#include "support/RecordingServices.h"
#include "windows/Window1.h"

#include <QAction>
#include <QPushButton>
#include <QTest>
#include <QTreeWidget>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <memory>

using ::testing::HasSubstr;

namespace {

// Delete in the main window and File > Deleted Books, over a library file
// and a server library alike.
class DeletedBooksWindowTest : public ContractTest
{
protected:
    void SetUp() override
    {
        ContractTest::SetUp();
        // A skip in the base class returns from its own SetUp alone, so without this test a window
        // would still be opened for a skipped library.
        if (IsSkipped())
            return;
        OpenWindow();
    }
    void TearDown() override { SetTodayClock({}); }

    void OpenWindow()
    {
        // The address goes through text and Parse, so a library file and a server library are
        // opened by the same line.
        window = std::make_unique<Window1>(LibraryAddress::Parse(Library->Address()));
        window->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
        // Runs by hand what the window deferred while starting, so that the start is complete
        // before a test's first step.
        services.RunDeferredCalls();
    }

    void SelectBook(const QString& name)
    {
        // Compares the first column; of two rows with the same name the later one stays selected.
        // The assertion at the end catches a name that is not listed, as the form then shows
        // another book or none.
        BindKit::QueryRowsListBox& list = *window->SearchResults;
        for (int row = 0; row < list.RowCount(); ++row)
            if (list.CellTextAt(row, 0) == name)
                list.SetSelectedRowIndex(row);
        ASSERT_EQ(window->txtBookName->text(), name);
    }
    void DeleteBook(const QString& name)
    {
        SelectBook(name);
        // The click below opens the question and does not wait for the test, so the answer has to
        // be there first.
        services.AnswerDialogWith(QStringLiteral("Delete"));
        window->EditingButton1->SegmentAt(window->EditingButton1->ButtonIndex(QStringLiteral("Delete")))->click();
    }
    bool Listed(const QString& name) const
    {
        // Reads the rows the window holds now, without a refresh, so a list left stale by a delete
        // or restore shows up.
        const BindKit::QueryRowsListBox& list = *window->SearchResults;
        for (int row = 0; row < list.RowCount(); ++row)
            if (list.CellTextAt(row, 0) == name)
                return true;
        return false;
    }
    QVariant KeyOf(const QString& name) const
    {
        // A name that no book has gives an invalid QVariant, which the tests take as proof that
        // the row is gone from Books.
        return Library->QueryValue(QStringLiteral("SELECT BookID FROM Books WHERE BookName = ?"), {name});
    }
    winDeletedBooks& OpenDeletedBooks()
    {
        window->findChild<QAction*>(QStringLiteral("FileDeletedBooks"))->trigger();
        // The deleted books window is a child of the main window, so the reference returned is
        // good until the main window is destroyed.
        auto* trash = window->findChild<winDeletedBooks*>();
        EXPECT_NE(trash, nullptr);
        return *trash;
    }
    static QStringList Titles(const winDeletedBooks& trash)
    {
        QStringList titles;
        for (int row = 0; row < trash.lstDeletedBooks->topLevelItemCount(); ++row)
            titles << trash.lstDeletedBooks->topLevelItem(row)->text(0);
        return titles;
    }

    // The order matters: members are destroyed from the last to the first, so the window goes
    // while the services it calls are still in place.
    RecordingServices services;
    ScopedServices scope{services};
    std::unique_ptr<Window1> window;
};

} // namespace

INSTANTIATE_CONTRACT_TESTS(DeletedBooksWindowTest);

// The question says where the book can be found again; the restored book is
// listed again at once, under its own key.
TEST_P(DeletedBooksWindowTest, ADeletedBookIsListedAndRestoredWithItsKey)
{
    // Read before the delete, since afterwards the name finds no row.
    const QVariant key = KeyOf(QStringLiteral("Emma"));
    services.Clear();
    DeleteBook(QStringLiteral("Emma"));

    EXPECT_THAT(services.Calls().join('\n').toStdString(),
                HasSubstr("MessageDialog: Delete Record | Are you sure you want to delete this record, \"Emma\"? | "
                          "The book can be restored from File > Deleted Books. | Delete/Cancel"));
    EXPECT_FALSE(Listed(QStringLiteral("Emma")));
    EXPECT_FALSE(KeyOf(QStringLiteral("Emma")).isValid());

    winDeletedBooks& trash = OpenDeletedBooks();
    EXPECT_EQ(Titles(trash), QStringList{QStringLiteral("Emma")});
    EXPECT_TRUE(trash.btnRestore->isEnabled());
    // Forgets the delete question, so that the empty message list below speaks of the restore
    // alone: a restore under the old key has nothing to report.
    services.Clear();
    trash.btnRestore->click();

    EXPECT_TRUE(services.Messages().isEmpty()) << services.Messages().join('\n').toStdString();
    EXPECT_EQ(KeyOf(QStringLiteral("Emma")), key);
    EXPECT_TRUE(Listed(QStringLiteral("Emma")));
    EXPECT_TRUE(Titles(trash).isEmpty());
    EXPECT_FALSE(trash.btnRestore->isEnabled());
}

// Delete takes the book's loan history into the trash, and the restore
// brings it back with the book, which the borrower field tells of again.
TEST_P(DeletedBooksWindowTest, ARestoredBookBringsItsLoanHistoryBack)
{
    // The return is dated by this clock, which is where 2027-01-04 in the expected text comes
    // from.
    SetTodayClock([] { return QDate(2027, 1, 4); });
    SelectBook(QStringLiteral("Frankenstein"));
    window->findChild<QAction*>(QStringLiteral("EditReturned"))->trigger();
    const QString history = window->txtBorrowerName->toolTip();
    // An assertion, because the last comparison would prove nothing if the history were empty both
    // before and after.
    ASSERT_EQ(history, QStringLiteral("Lent before:\nTom, from 2026-11-20, back 2027-01-04"));
    const QVariant key = KeyOf(QStringLiteral("Frankenstein"));
    DeleteBook(QStringLiteral("Frankenstein"));
    // Counted by the key saved above, since the book can no longer be found by name.
    EXPECT_EQ(Library->QueryValue(QStringLiteral("SELECT COUNT(*) FROM LoanHistory WHERE BookID = ?"), {key}), 0);

    OpenDeletedBooks().btnRestore->click();

    SelectBook(QStringLiteral("Frankenstein"));
    EXPECT_EQ(window->txtBorrowerName->toolTip(), history);
}

TEST_P(DeletedBooksWindowTest, ARestoreUnderANewKeySaysSo)
{
    // While Emma is in the trash another book takes her key. If that key were 5, Newcomer would
    // now be 5, and Emma has to come back under a different number, which the message names.
    const QVariant key = KeyOf(QStringLiteral("Emma"));
    DeleteBook(QStringLiteral("Emma"));
    Library->Execute(
        QStringLiteral("INSERT INTO Books (BookID, BookName) VALUES (%1, 'Newcomer')").arg(key.toString()));
    winDeletedBooks& trash = OpenDeletedBooks();
    services.Clear();

    trash.btnRestore->click();

    // Looked up by name, because the old key now finds Newcomer.
    const QVariant newKey = KeyOf(QStringLiteral("Emma"));
    ASSERT_TRUE(newKey.isValid());
    EXPECT_NE(newKey.toString(), key.toString());
    EXPECT_EQ(services.Messages(),
              QStringList{QStringLiteral("\"Emma\" was restored with a new number, %1: its own number has been given "
                                         "to another book since.")
                              .arg(newKey.toString())});
    EXPECT_TRUE(Listed(QStringLiteral("Emma")));
}

// Deleting for good asks first: Cancel keeps the book in the trash.
TEST_P(DeletedBooksWindowTest, DeletingForGoodAsksFirst)
{
    DeleteBook(QStringLiteral("Emma"));
    winDeletedBooks& trash = OpenDeletedBooks();

    // No answer is queued for this click, unlike for the next one, and that counts as Cancel.
    trash.btnDeleteForGood->click(); // answered Cancel
    EXPECT_EQ(Titles(trash), QStringList{QStringLiteral("Emma")});

    services.AnswerDialogWith(QStringLiteral("Delete"));
    trash.btnDeleteForGood->click();
    EXPECT_TRUE(Titles(trash).isEmpty());
    // The list could be empty while the row remained, so the table is counted too; the last check
    // makes sure the book did not go back to Books instead.
    EXPECT_EQ(Library->QueryValue(QStringLiteral("SELECT COUNT(*) FROM DeletedBooks")).toInt(), 0);
    EXPECT_FALSE(KeyOf(QStringLiteral("Emma")).isValid());
}

// Each start empties the trash of books deleted more than 30 days before.
TEST_P(DeletedBooksWindowTest, TheWindowsStartEmptiesTheTrashOfOldDeletions)
{
    // The two deletions stand on either side of the limit: with today as 31 March of a common
    // year, Emma goes on 28 February, 31 days before, and Frankenstein on 1 March, 30 days before.
    // Only the first is more than 30 days old.
    const QDate today = QDate::currentDate();
    SetTodayClock([today] { return today.addDays(-31); });
    DeleteBook(QStringLiteral("Emma"));
    SetTodayClock([today] { return today.addDays(-30); });
    DeleteBook(QStringLiteral("Frankenstein"));
    SetTodayClock([today] { return today; });
    // Destroys the old window first; the assignment in OpenWindow alone would build the new one
    // while the old one was still open.
    window.reset();

    OpenWindow();

    EXPECT_EQ(Titles(OpenDeletedBooks()), QStringList{QStringLiteral("Frankenstein")});
}
