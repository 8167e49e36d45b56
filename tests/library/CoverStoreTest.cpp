/*
 * Checks that a cover stored for a book can be replaced, removed and read back, and that it
 * follows its book through deletion, backup and import. The main fixture makes the covers table
 * and picks one book before each test, while a second fixture leaves the table out to show what
 * reading finds without it. The tests write and read through CoverStore, and count the rows of
 * Covers with plain SQL where a duplicate or a leftover row would not show otherwise.
 */
#include "library/CoverStore.h"
#include "exchange/BookSource.h"
#include "exchange/SourceRecognition.h"
#include "library/CoverImage.h"
#include "library/LibraryBackup.h"
#include "library/LibraryImport.h"
#include "library/OpenLibrary.h"
#include "library/SideTables.h"
#include "support/ContractTest.h"
#include "support/TempLibrary.h"
#include "support/TestPictures.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

const QSize CoverSize(300, 450);

class CoverStoreTest : public ContractTest
{
protected:
    void SetUp() override
    {
        ContractTest::SetUp();
        // A skip in the base SetUp returns only from that function, so this one has to stop by
        // itself before it uses the database.
        if (IsSkipped())
            return;
        CoverStore::MakeTable(*Database);
        book = Library->QueryValue(QStringLiteral("SELECT MIN(BookID) FROM Books"));
    }

    // The lowest key in Books, kept as the database returned it.
    QVariant book;
};

} // namespace

INSTANTIATE_CONTRACT_TESTS(CoverStoreTest);

TEST_P(CoverStoreTest, ACoverIsSetReplacedAndRemoved)
{
    EXPECT_EQ(CoverStore::CoverOf(*Database, book), std::nullopt);
    const Cover red = PictureCover(Qt::red, CoverSize);
    CoverStore::Put(*Database, book, red);
    EXPECT_EQ(CoverStore::CoverOf(*Database, book), red);
    EXPECT_EQ(CoverStore::ThumbnailOf(*Database, book), red.Thumbnail);

    // Differs from the first cover in shape as well as colour, so no part of the old one can pass
    // for the new.
    const Cover blue = PictureCover(Qt::blue, QSize(200, 100));
    CoverStore::Put(*Database, book, blue);
    EXPECT_EQ(CoverStore::CoverOf(*Database, book), blue);
    // Still one row: the second Put replaced the first cover instead of adding another.
    EXPECT_EQ(Library->QueryValue(QStringLiteral("SELECT COUNT(*) FROM Covers")).toInt(), 1);

    CoverStore::Remove(*Database, book);
    EXPECT_EQ(CoverStore::CoverOf(*Database, book), std::nullopt);
    // Without a cover the thumbnail is empty bytes, whereas CoverOf gives nullopt.
    EXPECT_TRUE(CoverStore::ThumbnailOf(*Database, book).isEmpty());
}

// A cover given only where none is (as a fill-in gives it) never replaces
// one stored meanwhile.
TEST_P(CoverStoreTest, ACoverGivenOnlyWhereNoneIsKeepsAStoredOne)
{
    const Cover red = PictureCover(Qt::red, CoverSize);
    EXPECT_TRUE(CoverStore::PutIfNone(*Database, book, red));
    EXPECT_EQ(CoverStore::CoverOf(*Database, book), red);

    // The result tells whether the cover was stored, so a caller can notice that another was there
    // first.
    EXPECT_FALSE(CoverStore::PutIfNone(*Database, book, PictureCover(Qt::blue, CoverSize)));
    EXPECT_EQ(CoverStore::CoverOf(*Database, book), red);
}

// Whichever program deletes the book, its cover goes with it; the other
// books keep theirs. Making the table again changes nothing.
TEST_P(CoverStoreTest, DeletingABookDeletesItsCoverAlone)
{
    const QVariant other = Library->QueryValue(QStringLiteral("SELECT MAX(BookID) FROM Books"));
    CoverStore::Put(*Database, book, PictureCover(Qt::red, CoverSize));
    CoverStore::Put(*Database, other, PictureCover(Qt::green, CoverSize));
    // The fixture has made the table already, so this call meets one that holds two covers.
    CoverStore::MakeTable(*Database);

    // Plain SQL that goes past CoverStore, so the cover can only disappear through the database's
    // own doing.
    Library->Execute(QStringLiteral("DELETE FROM Books WHERE BookID = %1").arg(book.toLongLong()));

    // Counted in the table itself, to show that the row is gone and not merely out of CoverOf's
    // reach.
    EXPECT_EQ(Library->QueryValue(QStringLiteral("SELECT COUNT(*) FROM Covers")).toInt(), 1);
    EXPECT_EQ(CoverStore::CoverOf(*Database, book), std::nullopt);
    EXPECT_NE(CoverStore::CoverOf(*Database, other), std::nullopt);
}

// Adds no SetUp of its own, so the covers table is not made before the test.
class LibraryWithoutCoversTest : public ContractTest
{
};

INSTANTIATE_CONTRACT_TESTS(LibraryWithoutCoversTest);

// Reading covers where the table does not exist gives the same answers as a book without a cover,
// not an error.
TEST_P(LibraryWithoutCoversTest, FindsNoCoverAndGetsTheTableOnce)
{
    EXPECT_FALSE(CoverStore::HasTable(*Database));
    EXPECT_EQ(CoverStore::CoverOf(*Database, 1), std::nullopt);
    EXPECT_TRUE(CoverStore::ThumbnailOf(*Database, 1).isEmpty());
    CoverStore::MakeTable(*Database);
    EXPECT_TRUE(CoverStore::HasTable(*Database));
}

// A backup holds the covers: a library file's copy and a server's library
// file alike.
TEST_P(CoverStoreTest, ABackupKeepsTheCovers)
{
    const Cover red = PictureCover(Qt::red, CoverSize);
    CoverStore::Put(*Database, book, red);
    // Declared before the backup's connection, which is therefore released before the folder and
    // the file in it are deleted.
    QTemporaryDir folder;
    const QString target = folder.filePath(QStringLiteral("Backup.sqlite"));

    BackupLibrary(LibraryAddress::Parse(Library->Address()), target);

    const DatabasePtr backup = OpenLibraryDatabase(LibraryAddress::OfFile(target));
    EXPECT_EQ(CoverStore::CoverOf(*backup, book), red);
    EXPECT_EQ(backup->SelectSQL(QStringLiteral("SELECT COUNT(*) FROM Covers"))->ColumnAt(0).IntegerValue(), 1);
    // The copy's covers go with their books as the library's do.
    backup->ExecuteSQL(QStringLiteral("DELETE FROM Books WHERE BookID = ?"), {book});
    EXPECT_EQ(CoverStore::CoverOf(*backup, book), std::nullopt);
}

// The books of a library file bring their covers to the library they are
// imported into, under the keys it gives them; a book without one gets none.
TEST_P(CoverStoreTest, ALibraryFileImportedBringsItsCovers)
{
    TempLibrary source;
    const Cover green = PictureCover(Qt::green, CoverSize);
    {
        // The inner scope lets go of this connection before the same file is opened for the
        // import.
        const DatabasePtr file = OpenLibraryDatabase(source.Address());
        MakeMissingSideTables(*file);
        CoverStore::Put(*file, source.QueryValue(QStringLiteral("SELECT MIN(BookID) FROM Books")), green);
    }
    // The first title by BookID belongs to the book with the lowest key, the one just given the
    // cover.
    const QString title =
        source.QueryValue(QStringLiteral("SELECT BookName FROM Books ORDER BY BookID LIMIT 1")).toString();
    const qint64 before = Library->BookCount();
    QFile in(source.Path());
    ASSERT_TRUE(in.open(QIODevice::ReadOnly));

    // The source is a temporary that lives until the end of this statement, and so for the whole
    // import.
    const ImportSummary summary =
        ImportIntoLibrary(*Database, *OpenBookSource(in, source.Path(), Library->Address()), {});

    EXPECT_EQ(summary.Added, source.BookCount());
    // The library had no covers and only one of the imported books has one, so a single row is
    // expected.
    EXPECT_EQ(Library->QueryValue(QStringLiteral("SELECT COUNT(*) FROM Covers")).toInt(), 1);
    // The library may hold a book of the same title already; the highest key is the one just
    // added. Quotes are doubled for the SQL literal, on a copy because replace changes the string
    // in place.
    const QVariant imported = Library->QueryValue(
        QStringLiteral("SELECT MAX(BookID) FROM Books WHERE BookName = '%1'").arg(QString(title).replace("'", "''")));
    EXPECT_GT(Library->QueryValue(QStringLiteral("SELECT COUNT(*) FROM Books")).toLongLong(), before);
    EXPECT_EQ(CoverStore::CoverOf(*Database, imported), green);
}
