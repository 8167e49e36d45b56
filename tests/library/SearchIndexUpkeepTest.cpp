#include "library/SearchIndexUpkeep.h"
#include "library/SearchIndex.h"
#include "library/SideTables.h"
#include "platform/db/DatabaseException.h"

#include "support/LibraryTest.h"

#include <QTest>
#include <gtest/gtest.h>

namespace {

class SearchIndexUpkeepTest : public LibraryTest
{
protected:
    SearchIndexUpkeepTest() { Library.AddGeneratedBooks(1200); }

    // The upkeep's own connection, opened on its thread.
    std::function<DatabasePtr()> Connect(const QString& setUp = {})
    {
        return [path = Library.Path(), setUp] {
            auto library = std::make_shared<SQLiteDatabase>(path);
            library->Connect();
            if (!setUp.isEmpty())
                library->ExecuteSQL(setUp);
            return library;
        };
    }

    // Generous, for a sanitized build on a loaded machine; a passing wait
    // ends as soon as its condition holds.
    static constexpr int WaitLimit = 60000;

    int Pending() const { return Library.QueryValue("SELECT count(*) FROM SearchWordsPending").toInt(); }

    QStringList failures;
};

// An existing library gets its index from the event loop, part by part; a
// book another program adds later is folded at the next look. (Whether the
// book was pending first is not asked: a look every 10 ms may fold it
// before the test reads.)
TEST_F(SearchIndexUpkeepTest, BuildsTheIndexAndFoldsLaterChanges)
{
    MakeMissingSideTables(*Database);
    ASSERT_TRUE(SearchIndex::HasBooksToFold(*Database));
    SearchIndexUpkeep upkeep(
        Connect(), [this](const QString& failure) { failures << failure; }, 10);
    EXPECT_TRUE(QTest::qWaitFor([this] { return !SearchIndex::HasBooksToFold(*Database); }, WaitLimit));
    EXPECT_GT(Library.QueryValue("SELECT count(*) FROM SearchWords WHERE Fragment = 'book 1'").toInt(), 0);

    Library.AddBook({{"BookName", "Project Hail Mary"}});
    EXPECT_TRUE(QTest::qWaitFor([this] { return Pending() == 0; }, WaitLimit));
    EXPECT_EQ(Library.QueryValue("SELECT count(*) FROM SearchWords WHERE Fragment = 'hail mary'").toInt(), 1);
    EXPECT_TRUE(failures.isEmpty()) << failures.join("; ").toStdString();
}

// A part's commit waits for no reader: while a commit waits for the readers
// to finish, SQLite lets no new reader begin, so the window's next read
// would wait as long as a search typed meanwhile reads its rows. The part
// gives way, and is folded once the reader is done.
TEST_F(SearchIndexUpkeepTest, APartThatAReaderHoldsUpGivesWayAndIsFoldedLater)
{
    MakeMissingSideTables(*Database);
    // A commit that waited for the reader would wait out the test's time.
    const DatabasePtr upkeep = Connect("PRAGMA busy_timeout = 3600000")();
    SQLiteDatabase searching(Library.Path());
    RowSetPtr reading = searching.SelectSQLInParts("SELECT * FROM Books");

    try {
        SearchIndex::CatchUp(*upkeep, SearchIndexUpkeep::BooksAPart);
        ADD_FAILURE() << "the part was committed under a reader";
    } catch (const DatabaseException& error) {
        EXPECT_EQ(error.Kind(), DatabaseError::Kind::Busy) << error.Message().toStdString();
    }
    SQLiteDatabase window(Library.Path());
    window.ExecuteSQL("PRAGMA busy_timeout = 0");
    EXPECT_EQ(window.SelectSQL("SELECT count(*) FROM Books")->ColumnAt(0).IntegerValue(), Library.BookCount());
    EXPECT_TRUE(SearchIndex::HasBooksToFold(window));

    reading.reset();
    EXPECT_FALSE(SearchIndex::CatchUp(*upkeep, SearchIndexUpkeep::BooksAPart));
    EXPECT_FALSE(SearchIndex::HasBooksToFold(window));
}

// A library busy with another program's write is no failure: the part is
// tried again at a later look, without a word. One the upkeep cannot write
// is told of once, however often it is tried.
TEST_F(SearchIndexUpkeepTest, TellsOfALibraryItCannotWriteOnceAndOfABusyOneNever)
{
    MakeMissingSideTables(*Database);
    const auto tell = [this](const QString& failure) { failures << failure; };
    {
        SQLiteDatabase other(Library.Path());
        other.ExecuteSQL("BEGIN IMMEDIATE");
        const SearchIndexUpkeep upkeep(Connect("PRAGMA busy_timeout = 0"), tell, 10);
        QTest::qWait(200);
        EXPECT_TRUE(SearchIndex::HasBooksToFold(*Database));
        other.ExecuteSQL("ROLLBACK");
        EXPECT_TRUE(QTest::qWaitFor([this] { return !SearchIndex::HasBooksToFold(*Database); }, WaitLimit));
    }
    EXPECT_TRUE(failures.isEmpty()) << failures.join("; ").toStdString();

    Library.AddBook({{"BookName", "Project Hail Mary"}});
    const SearchIndexUpkeep readOnly(
        [path = Library.Path()] { return std::make_shared<SQLiteDatabase>(path, SQLiteDatabase::Access::ReadOnly); },
        tell, 10);
    // The first failure may come late on a loaded machine; the looks after
    // it must not tell it again.
    EXPECT_TRUE(QTest::qWaitFor([this] { return !failures.isEmpty(); }, WaitLimit));
    QTest::qWait(200);
    EXPECT_EQ(failures.size(), 1) << failures.join("; ").toStdString();
    EXPECT_EQ(Pending(), 1);
}

} // namespace
