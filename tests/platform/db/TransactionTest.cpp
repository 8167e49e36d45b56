#include "platform/db/Transaction.h"
#include "platform/db/DatabaseException.h"
#include "support/LibraryTest.h"

#include <gtest/gtest.h>

namespace {

class TransactionTest : public LibraryTest
{
protected:
    // Whether another connection can take the file for itself at once.
    bool OthersCanLockTheFile() const
    {
        try {
            Library.Execute(QStringLiteral("PRAGMA busy_timeout = 0; BEGIN EXCLUSIVE; COMMIT;"));
            return true;
        } catch (const std::runtime_error&) {
            return false;
        }
    }
};

} // namespace

TEST_F(TransactionTest, RollsBackUnlessCommitted)
{
    {
        Transaction left(*Database);
        Database->ExecuteSQL(QStringLiteral("DELETE FROM Books"));
        EXPECT_FALSE(OthersCanLockTheFile());
    }
    EXPECT_EQ(Library.BookCount(), 12);
    {
        Transaction undone(*Database);
        Database->ExecuteSQL(QStringLiteral("DELETE FROM Books"));
        undone.Rollback();
        EXPECT_TRUE(OthersCanLockTheFile());
    }
    EXPECT_EQ(Library.BookCount(), 12);
    {
        Transaction kept(*Database);
        Database->ExecuteSQL(QStringLiteral("DELETE FROM Books WHERE BookID = ?"), {1});
        kept.Commit();
    }
    EXPECT_EQ(Library.BookCount(), 11);
    EXPECT_TRUE(OthersCanLockTheFile());
}

// SQLite keeps a transaction open when its commit fails on a deferred
// constraint; the guard ends it, so that nothing holds the file and the
// connection can begin the next one.
TEST_F(TransactionTest, AFailedCommitLeavesNoTransactionOpen)
{
    Library.Execute(QStringLiteral("CREATE TABLE Shelves(ShelfID INTEGER PRIMARY KEY);"
                                   "CREATE TABLE Placements(ShelfID REFERENCES Shelves(ShelfID) "
                                   "DEFERRABLE INITIALLY DEFERRED);"));
    Database->ExecuteSQL(QStringLiteral("PRAGMA foreign_keys = ON"));
    {
        Transaction broken(*Database);
        Database->ExecuteSQL(QStringLiteral("DELETE FROM Books"));
        Database->ExecuteSQL(QStringLiteral("INSERT INTO Placements VALUES (7)"));
        EXPECT_THROW(broken.Commit(), DatabaseException);
        EXPECT_TRUE(OthersCanLockTheFile());
    }
    EXPECT_EQ(Library.BookCount(), 12);
    Transaction next(*Database);
    next.Commit();
}
