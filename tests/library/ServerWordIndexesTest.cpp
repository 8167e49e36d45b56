#include "library/LibraryAddress.h"
#include "library/OpenLibrary.h"
#include "library/SearchIndex.h"
#include "library/SearchQuery.h"
#include "library/ServerLibrary.h"
#include "platform/db/FieldType.h"

#include "support/ContractLibrary.h"

#include <QUrl>
#include <QUuid>
#include <gtest/gtest.h>
#include <random>

namespace {

const char* const NoTestServer = "set TOMEKEEP_PG_URL to run the server's tests";

const QStringList ListColumns{"BookName", "Author", "Series", "SeriesNumber"};

// Words a trigram index could get wrong if it were built on anything but the
// statement's own folding: letters whose folding changes, characters outside
// the basic plane, every kind of separator, LIKE's own characters, numbers.
const QStringList Words{"The",     "Hobbit",   "Über",    "straße",   "ΣΊΣΥΦΟΣ",  "日本語",    "📚Books",
                        "O'Brien", "Jean-Luc", "(Paren)", "“Quoted”", "a\u00A0b", "tab\there", "100%",
                        "_under",  "back\\sl", "—dash",   "¿Qué?",    "J.R.R.",   "Tolkien",   "Quokka",
                        "x/y",     "a,b",      "42",      "2.5",      "Hail",     "Mary",      "Project"};

int ColumnType(const QString& column)
{
    return column == "SeriesNumber" ? FieldType::Integer : FieldType::Text;
}

QStringList SortedRows(const RowSetPtr& found)
{
    QStringList rows;
    found->ReadRemainingRows([&rows](const RowValues& row) {
        QStringList values;
        for (int column = 0; column < row.ColumnCount(); ++column)
            values << row.Value(column).toString() + (row.Value(column).isNull() ? "<null>" : "");
        rows << values.join(u'|');
    });
    rows.sort();
    return rows;
}

// The plan the server makes for the program's search statement, its values
// bound as the program binds them.
QString PlanOf(Database& library, const QString& text)
{
    SearchQuery explain = SearchIndex::SearchStatement(library, "Books", ListColumns, text, ColumnType);
    explain.SQL = "EXPLAIN " + explain.SQL;
    QStringList lines;
    PreparedSearch(library, explain)->SelectSQL()->ReadRemainingRows([&lines](const RowValues& row) {
        lines << row.Value(0).toString();
    });
    return lines.join('\n');
}

// The library's address with server settings of the connection's own.
DatabasePtr OpenWith(const ContractLibrary& server, const QString& settings)
{
    return OpenLibraryDatabase(LibraryAddress::Parse(server.Address() + settings));
}

class ServerWordIndexesTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        Server = ContractLibrary::MakeServerSchemaWithoutBooks();
        if (!Server)
            GTEST_SKIP() << NoTestServer;
        Library = OpenLibraryDatabase(LibraryAddress::Parse(Server->Address()));
    }

    QString RandomValue()
    {
        QStringList words;
        for (int count = 1 + Pick(3); count > 0; --count)
            words << Words[Pick(int(Words.size()))];
        return words.join(QStringList{" ", "-", ". ", "  "}[Pick(4)]);
    }

    void AddRandomBooks(int count)
    {
        for (int book = 0; book < count; ++book) {
            const auto maybe = [this] { return Pick(5) == 0 ? QVariant() : QVariant(RandomValue()); };
            Server->QueryValue("INSERT INTO Books (BookName, Author, Series, SeriesNumber) VALUES (?, ?, ?, ?)",
                               {RandomValue(), maybe(), maybe(), Pick(4) == 0 ? QVariant() : QVariant(Pick(8))});
        }
    }

    // A piece of a stored value cut anywhere, at times in capitals.
    QString RandomText()
    {
        const QString value = RandomValue();
        QString text = value.mid(Pick(int(value.size())), 1 + Pick(12));
        return Pick(3) == 0 ? text.toUpper() : text;
    }

    int Pick(int count) { return std::uniform_int_distribution<int>(0, count - 1)(random_); }

    // Asked of the catalog itself: pg_indexes would write out the definition
    // of every index in the database, those of other tests' schemas too,
    // which fails for one that another test drops meanwhile.
    int WordIndexCount() const
    {
        return Server
            ->QueryValue("SELECT COUNT(*) FROM pg_index i JOIN pg_opclass o ON o.oid = ANY (i.indclass::oid[]) "
                         "WHERE i.indrelid = 'books'::regclass AND o.opcname = 'gin_trgm_ops'")
            .toInt();
    }

    std::unique_ptr<ContractLibrary> Server;
    DatabasePtr Library;

private:
    std::mt19937 random_{20270104u};
};

TEST_F(ServerWordIndexesTest, TheSetUpMakesThemAndTheyFindExactlyWhatReadingEveryBookFinds)
{
    const ServerLibrary::SetUpOutcome setUp = ServerLibrary::Make(*Library);
    ASSERT_EQ(setUp.Outcome, ServerLibrary::SetUp::Made);
    EXPECT_EQ(setUp.WordIndexes, ServerWordIndexes::Outcome::Made);
    EXPECT_EQ(WordIndexCount(), 3);
    AddRandomBooks(300);

    // One connection may only go through an index, the other only read
    // every book; a few hundred books would never make the planner choose.
    const DatabasePtr indexed = OpenWith(*Server, "%20-cenable_seqscan%3Doff");
    const DatabasePtr plain = OpenWith(*Server, "%20-cenable_bitmapscan%3Doff%20-cenable_indexscan%3Doff");
    const QString plan = PlanOf(*indexed, "quokka");
    for (const QString& column : SearchIndex::IndexedColumns())
        EXPECT_NE(plan.indexOf(QStringLiteral("books_%1_words").arg(column.toLower())), -1) << plan.toStdString();
    EXPECT_EQ(PlanOf(*plain, "quokka").indexOf("_words"), -1);

    std::vector<QString> texts{"tolk",  "3",        ">3",       "<3",      "2...5",  "2...",    "a...b",
                               "the h", "jean-luc", "jean luc", "o'brien", "über",   "STRASSE", "ß",
                               "100%",  "_",        "\\",       "  the",   "(paren", "¿qué",    "日本",
                               "📚",     "ΣΊΣ",      "σίσυφος",  "hail m",  "a b",    "42"};
    for (int i = 0; i < 200; ++i)
        texts.push_back(RandomText());
    int textsFindingBooks = 0;
    for (const QString& text : texts) {
        const QStringList found = SortedRows(SearchBooks(*indexed, ListColumns, text));
        EXPECT_EQ(found, SortedRows(SearchBooks(*plain, ListColumns, text))) << '"' << text.toStdString() << '"';
        textsFindingBooks += found.isEmpty() ? 0 : 1;
    }
    // A piece cut from inside a word finds nothing, as it should.
    EXPECT_GT(textsFindingBooks, int(texts.size()) / 3);
}

TEST_F(ServerWordIndexesTest, SettingUpAgainMakesTheMissingOnesAndLeavesTheRest)
{
    ServerLibrary::Make(*Library);
    Server->Execute("DROP INDEX books_author_words");
    const ServerLibrary::SetUpOutcome again = ServerLibrary::Make(*Library);
    EXPECT_EQ(again.Outcome, ServerLibrary::SetUp::AlreadyThere);
    EXPECT_EQ(again.WordIndexes, ServerWordIndexes::Outcome::Made);
    EXPECT_EQ(WordIndexCount(), 3);
    EXPECT_EQ(ServerLibrary::Make(*Library).WordIndexes, ServerWordIndexes::Outcome::AlreadyThere);
}

// A database of its own, since the test server's own has the extension, and a
// role that neither owns it nor may create in it.
class WithoutTheRightTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        Admin = ContractLibrary::MakeServerSchemaWithoutBooks();
        if (!Admin)
            GTEST_SKIP() << NoTestServer;
        const QString id = QUuid::createUuid().toString(QUuid::Id128).left(12);
        Name = "tomekeep_words_" + id;
        // One statement a call: a database is never made or dropped within a transaction.
        Admin->Execute(QStringLiteral("CREATE ROLE %1 LOGIN PASSWORD '%2'").arg(Name, id));
        made_ = true;
        Admin->Execute(QStringLiteral("CREATE DATABASE %1").arg(Name));
        QUrl address(TestServerAddress());
        address.setPath("/" + Name);
        address.setQuery("options=-csearch_path%3D" + Name);
        AdminAddress = address.toString();
        OpenLibraryDatabase(LibraryAddress::Parse(AdminAddress))
            ->ExecuteSQL(QStringLiteral("CREATE SCHEMA AUTHORIZATION %1").arg(Name));
        address.setQuery(QString());
        address.setUserName(Name);
        RoleAddress = address.toString();
        RolePassword = id;
    }

    void TearDown() override
    {
        if (made_) {
            Admin->Execute(QStringLiteral("DROP DATABASE IF EXISTS %1 WITH (FORCE)").arg(Name));
            Admin->Execute(QStringLiteral("DROP ROLE %1").arg(Name));
        }
    }

    DatabasePtr OpenRoleLibrary() { return OpenLibraryDatabase(LibraryAddress::Parse(RoleAddress), RolePassword); }

    QVariant InRoleDatabase(const QString& sql)
    {
        const RowSetPtr found = OpenRoleLibrary()->SelectSQL(sql);
        return found->ColumnAt(0).StringValue();
    }

    std::unique_ptr<ContractLibrary> Admin;
    QString Name;
    QString AdminAddress; // the same schema for the test server's own role
    QString RoleAddress;
    QString RolePassword;

private:
    bool made_ = false;
};

TEST_F(WithoutTheRightTest, ARoleThatMayNotCreateTheExtensionSetsUpAndSearchesAndGetsTheIndexesOnceItMay)
{
    {
        const DatabasePtr library = OpenRoleLibrary();
        const ServerLibrary::SetUpOutcome setUp = ServerLibrary::Make(*library);
        EXPECT_EQ(setUp.Outcome, ServerLibrary::SetUp::Made);
        EXPECT_EQ(setUp.WordIndexes, ServerWordIndexes::Outcome::NoRight);
        library->ExecuteSQL("INSERT INTO Books (BookName) VALUES ('Project Hail Mary'), ('Emma')");
        EXPECT_EQ(SortedRows(SearchBooks(*library, {"BookName"}, "hail")).size(), 1);
    }
    EXPECT_EQ(InRoleDatabase("SELECT COUNT(*) FROM pg_extension WHERE extname = 'pg_trgm'").toInt(), 0);

    // The database's owner may create a trusted extension.
    Admin->Execute(QStringLiteral("ALTER DATABASE %1 OWNER TO %1").arg(Name));
    const DatabasePtr library = OpenRoleLibrary();
    const ServerLibrary::SetUpOutcome again = ServerLibrary::Make(*library);
    EXPECT_EQ(again.Outcome, ServerLibrary::SetUp::AlreadyThere);
    EXPECT_EQ(again.WordIndexes, ServerWordIndexes::Outcome::Made);
    EXPECT_EQ(InRoleDatabase("SELECT COUNT(*) FROM pg_indexes WHERE indexdef LIKE '%gin_trgm_ops%'").toInt(), 3);
    EXPECT_EQ(SortedRows(SearchBooks(*library, {"BookName"}, "hail")).size(), 1);
}

TEST_F(WithoutTheRightTest, ARoleThatDoesNotOwnBooksSetsUpAgainWithoutIndexingIt)
{
    const DatabasePtr admin = OpenLibraryDatabase(LibraryAddress::Parse(AdminAddress));
    ASSERT_EQ(ServerLibrary::Make(*admin).WordIndexes, ServerWordIndexes::Outcome::Made);
    admin->ExecuteSQL("DROP INDEX books_author_words");
    // Another login of a shared library, allowed the books but not the table.
    admin->ExecuteSQL(QStringLiteral("GRANT SELECT, INSERT, UPDATE, DELETE ON Books TO %1").arg(Name));

    const DatabasePtr library = OpenRoleLibrary();
    const ServerLibrary::SetUpOutcome again = ServerLibrary::Make(*library);
    EXPECT_EQ(again.Outcome, ServerLibrary::SetUp::AlreadyThere);
    EXPECT_EQ(again.WordIndexes, ServerWordIndexes::Outcome::NoRight);
    EXPECT_EQ(InRoleDatabase("SELECT COUNT(*) FROM pg_indexes WHERE indexdef LIKE '%gin_trgm_ops%'").toInt(), 2);
}

} // namespace
