#include "library/SearchIndex.h"
#include "library/SearchQuery.h"
#include "library/SideTables.h"
#include "platform/db/FieldType.h"

#include "support/LibraryTest.h"
#include "support/SearchExamples.h"

#include <gtest/gtest.h>
#include <random>

namespace {

const QStringList ListColumns{"BookName", "Author", "Series", "SeriesNumber"};
const QString FragmentsInOrder =
    "SELECT group_concat(Fragment || '=' || Book, '|') FROM (SELECT * FROM SearchWords ORDER BY Book, Fragment)";

int BooksColumnType(const QString& column)
{
    if (column == "SeriesNumber")
        return FieldType::Integer;
    return FieldType::Text;
}

// Words that fold, split and compare awkwardly: letters beyond ASCII whose
// folding changes their length, combining marks, characters outside the
// basic plane, separators of every kind, LIKE's own characters, apostrophes.
const QStringList Words{
    "The",         "the",          "Hobbit",    "Über",       "ÜBER",
    "straße",      "İstanbul",     "ΣΊΣΥΦΟΣ",   "日本語",     "📚Books",
    "e\u0301cole", "O'Brien",      "O’Neill",   "Jean-Luc",   "(Paren)",
    "“Quoted”",    "a\u00A0b",     "tab\there", "line\nnext", "100%",
    "_under",      "back\\sl",     "—dash",     "¿Qué?",      "J.R.R.",
    "Tolkien",     "tolkien's",    "Quokka",    "quo",        "x/y",
    "a,b",         "«Guillemets»", "42",        "2.5",        "",
    " ",           "  ",           "-",         "A",          "LONGERTHANSIXTEENCHARS",
};

class SearchIndexTest : public LibraryTest
{
protected:
    SearchIndexTest() : LibraryTest(false), random_(20270104u)
    {
        MakeMissingSideTables(*Database);
        for (int book = 0; book < 300; ++book)
            Library.AddBook(RandomBook());
        while (SearchIndex::CatchUp(*Database, 97)) {
        }
    }

    QVariant RandomValue()
    {
        switch (Pick(12)) {
        case 0: return {};
        case 1: return qlonglong(Pick(10)); // numbers in text columns, as other programs store them
        case 2: return 2.5;
        case 3: return 1e20;
        default: break;
        }
        QStringList words;
        const int count = 1 + Pick(4);
        for (int i = 0; i < count; ++i)
            words << Words[Pick(int(Words.size()))];
        const QString joiner = QStringList{" ", " ", "-", ". ", ", ", "  "}[Pick(6)];
        return words.join(joiner);
    }

    QVariantMap RandomBook()
    {
        // BookName may not be NULL; an empty one is awkward enough.
        const QVariant title = RandomValue();
        return {{"BookName", title.isNull() ? QVariant(QStringLiteral("")) : title},
                {"Author", RandomValue()},
                {"Series", RandomValue()},
                {"SeriesNumber", Pick(4) == 0 ? QVariant() : QVariant(qlonglong(Pick(8)))}};
    }

    // A text a person might type, and some no one would: a piece of a
    // stored value or of a word, cut anywhere (a surrogate pair too), at
    // times in capitals.
    QString RandomText()
    {
        const QString value = Pick(4) == 0 ? Words[Pick(int(Words.size()))] : RandomValue().toString();
        const qsizetype start = value.isEmpty() ? 0 : Pick(int(value.size()));
        QString text = value.mid(start, 1 + Pick(20));
        if (Pick(3) == 0)
            text = text.toUpper();
        // The empty text lists every book without a search.
        return text.isEmpty() ? QStringLiteral("q") : text;
    }

    static DatabaseRow RowOf(const QVariantMap& values)
    {
        DatabaseRow row;
        for (auto value = values.begin(); value != values.end(); ++value)
            row.Column(value.key()).SetValue(value.value());
        return row;
    }

    int Pick(int count) { return std::uniform_int_distribution<int>(0, count - 1)(random_); }

    static QStringList RowsOf(PreparedSQLStatement& statement)
    {
        QStringList rows;
        const RowSetPtr found = statement.SelectSQL();
        found->ReadRemainingRows([&rows](const RowValues& row) {
            QStringList values;
            for (int column = 0; column < row.ColumnCount(); ++column)
                values << row.Value(column).toString() + (row.Value(column).isNull() ? "<null>" : "");
            rows << values.join(u'|');
        });
        return rows;
    }

    QStringList Plain(const QString& text)
    {
        const SearchQuery plain =
            WhereClause("SELECT * FROM \"Books\"", ListColumns, text, BooksColumnType, SearchExamples::Quoted);
        return RowsOf(*PreparedSearch(*Database, plain));
    }

    // The rows of the program's own search, and whether it went through
    // the index.
    std::pair<QStringList, bool> Searched(const QString& text)
    {
        const SearchQuery query = SearchIndex::SearchStatement(*Database, "Books", ListColumns, text, BooksColumnType);
        return {RowsOf(*PreparedSearch(*Database, query)), query.SQL.contains("SearchWords")};
    }

    std::vector<QString> Texts(int randomTexts)
    {
        std::vector<QString> texts{"tolk",      "3",    ">3",      "<3",       "2...5",    "2...",    "a...b",
                                   "1...2...3", ">2.5", "the hob", "jean-luc", "jean luc", "o'brien", "über",
                                   "STRASSE",   "ß",    "100%",    "_",        "\\",       " ",       "  the",
                                   "(paren",    "¿qué", "日本",    "📚"};
        for (int i = 0; i < randomTexts; ++i)
            texts.push_back(RandomText());
        return texts;
    }

    // Every text finds through the index exactly the plain statement's
    // rows, in its order, numbers compared included; and goes through the
    // index whenever `indexed` says it should.
    void ExpectSameAsPlain(bool indexed, int randomTexts = 300)
    {
        for (const QString& text : Texts(randomTexts)) {
            SCOPED_TRACE(text.toStdString() + " " + text.toUtf8().toHex().toStdString());
            const auto [rows, throughIndex] = Searched(text);
            ASSERT_EQ(rows, Plain(text));
            ASSERT_EQ(throughIndex, indexed);
        }
    }

    std::mt19937 random_;
};

TEST_F(SearchIndexTest, FindsThePlainStatementsRowsOnceBuilt)
{
    ExpectSameAsPlain(true);
}

// Tomekeep's own writes, and another program's on a connection without any
// function of Tomekeep's, are found before they are folded (the books
// pending are checked one by one) and after.
TEST_F(SearchIndexTest, FindsThePlainStatementsRowsAfterChangesByTomekeepAndByOtherPrograms)
{
    for (int i = 0; i < 40; ++i) {
        const QVariantMap book = RandomBook();
        Database->UpdateRow("Books", RowOf({{"BookID", 1 + Pick(300)}}), RowOf(book));
    }
    for (int i = 0; i < 10; ++i)
        Database->AddRow("Books", RowOf(RandomBook()));
    Database->ExecuteSQL("DELETE FROM Books WHERE BookID % 17 = 0");
    ExpectSameAsPlain(true, 120);

    Library.Execute("UPDATE Books SET BookName = 'Jean-Luc Picard', Author = NULL WHERE BookID % 13 = 0;"
                    "UPDATE Books SET Series = 42 WHERE BookID % 11 = 0;"
                    "DELETE FROM Books WHERE BookID % 19 = 0;"
                    "INSERT INTO Books (BookName, Author) VALUES ('The Hobbit', 'J.R.R. Tolkien'), "
                    "('Über Menschen', NULL);"
                    "UPDATE Books SET BookID = BookID + 1000 WHERE BookID % 23 = 0;");
    ExpectSameAsPlain(true, 120);

    while (SearchIndex::CatchUp(*Database, 50)) {
    }
    EXPECT_EQ(Library.QueryValue("SELECT count(*) FROM SearchWordsPending").toInt(), 0);
    ExpectSameAsPlain(true, 120);

    // Folded change by change, the index holds what folding every book
    // afresh gives: nothing a changed or deleted book held before is left.
    const QVariant incremental = Library.QueryValue(FragmentsInOrder);
    Library.Execute("DELETE FROM SearchWords; UPDATE SearchWordsFolded SET UpTo = 0");
    while (SearchIndex::CatchUp(*Database, 50)) {
    }
    EXPECT_EQ(incremental, Library.QueryValue(FragmentsInOrder));
}

// More changes than are worth checking one by one, a build not yet
// complete, or triggers gone: the plain statement serves until the index is
// whole again.
TEST_F(SearchIndexTest, GivesWayToThePlainStatementUntilItIsWholeAgain)
{
    Library.Execute("UPDATE Books SET Author = Author || ' Jr'");
    Library.AddGeneratedBooks(1000);
    ExpectSameAsPlain(false, 40);
    while (SearchIndex::CatchUp(*Database, 400)) {
    }
    ExpectSameAsPlain(true, 40);

    // A program that rebuilt Books took the triggers with it: its changes
    // were never counted, so the index is folded again from the start.
    Library.Execute("CREATE TABLE Copy AS SELECT * FROM Books; DROP TABLE Books;"
                    "CREATE TABLE Books AS SELECT * FROM Copy; DROP TABLE Copy;"
                    "UPDATE Books SET BookName = 'Renamed ' || BookName");
    Database->Close();
    Database->Connect();
    EXPECT_TRUE(SearchIndex::NeedsTables(*Database));
    ExpectSameAsPlain(false, 40);
    MakeMissingSideTables(*Database);
    EXPECT_FALSE(SearchIndex::NeedsTables(*Database));
    ExpectSameAsPlain(false, 40);
    while (SearchIndex::CatchUp(*Database, 400)) {
    }
    ExpectSameAsPlain(true, 40);
}

} // namespace
