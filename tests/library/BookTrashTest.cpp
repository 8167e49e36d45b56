#include "library/BookTrash.h"
#include "exchange/BookColumns.h"
#include "library/CoverImage.h"
#include "library/CoverStore.h"
#include "library/LibraryBackup.h"
#include "library/LoanHistory.h"
#include "library/OpenLibrary.h"
#include "library/SideTables.h"
#include "library/Today.h"
#include "platform/db/Transaction.h"
#include "support/ContractTest.h"
#include "support/TestPictures.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

const QDate Day(2027, 1, 4);

// The trash over the sample books of a library on either database, each
// book deleted as the main window deletes one: kept, then its row deleted,
// in one transaction.
class BookTrashTest : public ContractTest
{
protected:
    void SetUp() override
    {
        ContractTest::SetUp();
        if (IsSkipped())
            return;
        SetTodayClock([] { return Day; });
        MakeMissingSideTables(*Database);
        book = Library->QueryValue(QStringLiteral("SELECT MIN(BookID) FROM Books")).toLongLong();
    }
    void TearDown() override { SetTodayClock({}); }

    void DeleteBook(qint64 key)
    {
        Transaction deleting(*Database);
        BookTrash::Keep(*Database, key);
        Database->ExecuteSQL(QStringLiteral("DELETE FROM Books WHERE BookID = ?"), {key});
        deleting.Commit();
    }
    // Every column of the book as the database gives it, NULLs told apart.
    QVariantList StoredColumns(qint64 key) const
    {
        QVariantList values;
        for (int column = 0; column < BookColumns::Count; ++column)
            values << Library->QueryValue(
                QStringLiteral("SELECT %1 FROM Books WHERE BookID = ?").arg(BookColumns::Name(column)), {key});
        return values;
    }
    QString TitleOf(qint64 key) const
    {
        return Library->QueryValue(QStringLiteral("SELECT BookName FROM Books WHERE BookID = ?"), {key}).toString();
    }
    int InTrash() const { return Library->QueryValue(QStringLiteral("SELECT COUNT(*) FROM DeletedBooks")).toInt(); }

    qint64 book = 0;
};

} // namespace

INSTANTIATE_CONTRACT_TESTS(BookTrashTest);

// Every column comes back as it was, dates, numbers and NULLs alike, under
// its own key and with its cover; the trash is empty again.
TEST_P(BookTrashTest, ADeletedBookComesBackWithEveryColumnItsKeyAndCover)
{
    Library->Execute(QStringLiteral("UPDATE Books SET BorrowerName = 'Ann', BorrowDate = '2026-12-01', "
                                    "ReturnDate = '2026-12-24', PersonalRating = 4, Review = NULL WHERE BookID = %1")
                         .arg(book));
    const QVariantList before = StoredColumns(book);
    const Cover cover = PictureCover(Qt::red, QSize(90, 120));
    CoverStore::Put(*Database, book, cover);

    DeleteBook(book);

    EXPECT_EQ(Library->BookCount(), 11);
    EXPECT_EQ(CoverStore::CoverOf(*Database, book), std::nullopt);
    const QList<BookTrash::DeletedBook> deleted = BookTrash::DeletedBooks(*Database);
    ASSERT_EQ(deleted.size(), 1);
    EXPECT_EQ(deleted[0].Book.toLongLong(), book);
    EXPECT_EQ(deleted[0].BookName, before[BookColumns::BookName].toString());
    EXPECT_EQ(deleted[0].Author, before[BookColumns::Author].toString());
    EXPECT_EQ(deleted[0].DeletedAt.date(), Day);

    const std::optional<BookTrash::Restored> restored = BookTrash::Restore(*Database, deleted[0].TrashKey);

    ASSERT_TRUE(restored);
    EXPECT_EQ(restored->Book.toLongLong(), book);
    EXPECT_FALSE(restored->KeyChanged);
    EXPECT_EQ(StoredColumns(book), before);
    EXPECT_FALSE(before[BookColumns::Review].isValid()) << "a NULL stays NULL";
    EXPECT_EQ(CoverStore::CoverOf(*Database, book), cover);
    EXPECT_EQ(InTrash(), 0);
    EXPECT_EQ(BookTrash::Restore(*Database, deleted[0].TrashKey), std::nullopt) << "restored only once";
    EXPECT_EQ(Library->BookCount(), 12);
}

// A book added under the deleted book's key keeps it; the restored book gets
// a new one, its cover with it, and the caller is told.
TEST_P(BookTrashTest, ABookWhoseKeyWasGivenAgainComesBackUnderANewOne)
{
    const QString title = TitleOf(book);
    CoverStore::Put(*Database, book, PictureCover(Qt::red, QSize(90, 120)));
    DeleteBook(book);
    Library->Execute(QStringLiteral("INSERT INTO Books (BookID, BookName) VALUES (%1, 'Newcomer')").arg(book));

    const std::optional<BookTrash::Restored> restored =
        BookTrash::Restore(*Database, BookTrash::DeletedBooks(*Database).at(0).TrashKey);

    ASSERT_TRUE(restored);
    EXPECT_TRUE(restored->KeyChanged);
    const qint64 newKey = restored->Book.toLongLong();
    EXPECT_NE(newKey, book);
    EXPECT_EQ(TitleOf(newKey), title);
    EXPECT_EQ(TitleOf(book), QStringLiteral("Newcomer"));
    EXPECT_EQ(CoverStore::CoverOf(*Database, newKey), PictureCover(Qt::red, QSize(90, 120)));
    EXPECT_EQ(CoverStore::CoverOf(*Database, book), std::nullopt);
    EXPECT_EQ(InTrash(), 0);
}

// Deleted on the days given, listed newest first; emptied 30 days on, the
// books deleted more than 30 days before go, the others stay.
TEST_P(BookTrashTest, TheTrashForgetsOnlyBooksDeletedMoreThanItsDaysBefore)
{
    struct Deletion
    {
        int DaysBefore;
        bool Kept;
    };
    const Deletion deletions[] = {{45, false}, {31, false}, {30, true}, {29, true}, {0, true}};
    QStringList keptTitles;
    qint64 key = book;
    for (const Deletion& deletion : deletions) {
        SetTodayClock([deletion] { return Day.addDays(-deletion.DaysBefore); });
        if (deletion.Kept)
            keptTitles.prepend(TitleOf(key));
        DeleteBook(key++);
    }
    SetTodayClock([] { return Day; });

    EXPECT_EQ(BookTrash::EmptyOlderThan(*Database, 30), 2);

    QStringList listed;
    for (const BookTrash::DeletedBook& deleted : BookTrash::DeletedBooks(*Database))
        listed << deleted.BookName;
    EXPECT_EQ(listed, keptTitles);
    EXPECT_EQ(BookTrash::EmptyOlderThan(*Database, 30), 0);
}

// The book's loan history goes into the trash with it and comes back with
// it, under its own key or the new one; the book that was given its key
// meanwhile has no part in it.
TEST_P(BookTrashTest, ADeletedBookComesBackWithItsLoanHistory)
{
    const QList<LoanHistory::PastLoan> history{
        {QStringLiteral("Ben"), QDate(2026, 12, 1), QDate(2026, 12, 15), QDate(2026, 12, 20)},
        {QStringLiteral("Ann"), QDate(2026, 3, 1), QDate(), QDate(2026, 4, 2)}};
    for (const bool keyGivenAgain : {false, true}) {
        SCOPED_TRACE(keyGivenAgain ? "key given again" : "key kept");
        const qint64 key = book + (keyGivenAgain ? 1 : 0);
        for (const LoanHistory::PastLoan& loan : history)
            LoanHistory::Record(*Database, key, loan);
        DeleteBook(key);
        EXPECT_TRUE(LoanHistory::Of(*Database, key).isEmpty());
        if (keyGivenAgain)
            Library->Execute(QStringLiteral("INSERT INTO Books (BookID, BookName) VALUES (%1, 'Newcomer')").arg(key));

        const std::optional<BookTrash::Restored> restored =
            BookTrash::Restore(*Database, BookTrash::DeletedBooks(*Database).at(0).TrashKey);

        ASSERT_TRUE(restored);
        EXPECT_EQ(restored->KeyChanged, keyGivenAgain);
        EXPECT_EQ(LoanHistory::Of(*Database, restored->Book), history);
        if (keyGivenAgain) {
            EXPECT_TRUE(LoanHistory::Of(*Database, key).isEmpty());
        }
        EXPECT_EQ(Library->QueryValue(QStringLiteral("SELECT COUNT(*) FROM DeletedLoanHistory")).toInt(), 0);
    }
}

// Deleted for good or forgotten with age, a book's history goes with it.
TEST_P(BookTrashTest, ABookLeavingTheTrashTakesItsHistoryAlong)
{
    for (const qint64 key : {book, book + 1}) {
        LoanHistory::Record(*Database, key, {QStringLiteral("Ann"), {}, {}, QDate(2026, 4, 2)});
        DeleteBook(key);
    }
    const auto kept = [this] {
        return Library->QueryValue(QStringLiteral("SELECT COUNT(*) FROM DeletedLoanHistory")).toInt();
    };
    ASSERT_EQ(kept(), 2);

    BookTrash::DeleteForGood(*Database, BookTrash::DeletedBooks(*Database).at(0).TrashKey);
    EXPECT_EQ(kept(), 1);
    SetTodayClock([] { return Day.addDays(31); });
    BookTrash::EmptyOlderThan(*Database, 30);
    EXPECT_EQ(kept(), 0);
}

TEST_P(BookTrashTest, ABookDeletedForGoodCannotBeRestored)
{
    DeleteBook(book);
    const QVariant trashKey = BookTrash::DeletedBooks(*Database).at(0).TrashKey;

    BookTrash::DeleteForGood(*Database, trashKey);

    EXPECT_EQ(BookTrash::Restore(*Database, trashKey), std::nullopt);
    EXPECT_EQ(InTrash(), 0);
    EXPECT_EQ(Library->BookCount(), 11);
}

// A backup holds the trash and the loans' history, a library file's copy
// and a server's library file alike: what was deleted can be restored from
// the copy.
TEST_P(BookTrashTest, ABackupKeepsTheDeletedBooks)
{
    const QString title = TitleOf(book);
    const LoanHistory::PastLoan loan{QStringLiteral("Ann"), QDate(2026, 3, 1), QDate(), QDate(2026, 4, 2)};
    LoanHistory::Record(*Database, book, loan);
    LoanHistory::Record(*Database, book + 1, loan);
    DeleteBook(book);
    QTemporaryDir folder;
    const QString target = folder.filePath(QStringLiteral("Backup.sqlite"));

    BackupLibrary(LibraryAddress::Parse(Library->Address()), target);

    const DatabasePtr backup = OpenLibraryDatabase(LibraryAddress::OfFile(target));
    const QList<BookTrash::DeletedBook> deleted = BookTrash::DeletedBooks(*backup);
    ASSERT_EQ(deleted.size(), 1);
    ASSERT_TRUE(BookTrash::Restore(*backup, deleted[0].TrashKey));
    EXPECT_EQ(backup->SelectSQL(QStringLiteral("SELECT BookName FROM Books WHERE BookID = ?"), {book})
                  ->ColumnAt(0)
                  .StringValue(),
              title);
    EXPECT_EQ(LoanHistory::Of(*backup, book), QList{loan}) << "the deleted book's";
    EXPECT_EQ(LoanHistory::Of(*backup, book + 1), QList{loan}) << "a listed book's";
}

// A library made before the trash, with its covers already, gets the trash
// when it is first opened for writing.
TEST_P(BookTrashTest, AnOlderLibraryWithCoversGetsTheTrash)
{
    Library->Execute(QStringLiteral("DROP TABLE DeletedLoanHistory; DROP TABLE DeletedBooks"));
    ASSERT_FALSE(BookTrash::HasTable(*Database));

    MakeMissingSideTables(*Database);

    EXPECT_TRUE(BookTrash::HasTable(*Database));
    DeleteBook(book);
    EXPECT_EQ(InTrash(), 1);
}
