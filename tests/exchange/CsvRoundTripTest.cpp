#include "exchange/BookColumns.h"
#include "exchange/BookFile.h"
#include "exchange/BookImport.h"
#include "exchange/BooksCsvWriter.h"
#include "support/LibraryTest.h"

#include <QBuffer>
#include <QStringList>
#include <gmock/gmock.h>
#include <random>

namespace {

// Values that a CSV writer or reader may get wrong.
const QStringList AwkwardTexts = {
    "",
    " padded ",
    "comma, here",
    "quote \"q\" inside",
    "\"",
    "line\nbreak",
    "crlf\r\nend",
    "Ünïcödé 東京 🙂",
    "=\"0439023483\"",
    "tab\tinside",
    "trailing comma,",
    "plain",
    // What a spreadsheet program would run, and texts that look neutralised
    "=1+1",
    "+call()",
    "-minus",
    "@SUM(A1)",
    "\tleading tab",
    "\rleading return",
    "'=once quoted",
    "''@twice quoted",
    "'just a quote",
    "'",
};
const QVariantList Numbers = {0LL, 1LL, 5LL, -3LL, 1234567890LL, 9780439023481LL, 439023483LL};
const QStringList Dates = {"2024-01-05", "2026-12-13 15:04:05"};

// A library of books whose every column is now NULL, now one of the values above.
void FillWithAwkwardBooks(TempLibrary& library, int count)
{
    std::mt19937 random(17);
    auto pick = [&](int size) { return static_cast<int>(random() % static_cast<unsigned>(size)); };
    for (int book = 0; book < count; ++book) {
        QVariantMap values;
        for (int column = 0; column < BookColumns::Count; ++column) {
            QVariant value;
            switch (BookColumns::KindOf(column)) {
            case BookColumns::Kind::Text: value = AwkwardTexts.at(pick(AwkwardTexts.size())); break;
            case BookColumns::Kind::WholeNumber: value = Numbers.at(pick(Numbers.size())); break;
            case BookColumns::Kind::Date: value = Dates.at(pick(Dates.size())); break;
            }
            if (pick(4) == 0)
                value = QVariant();
            values.insert(BookColumns::Name(column), value);
        }
        values.insert(QStringLiteral("BookName"),
                      QStringLiteral("Book %1, %2").arg(book).arg(AwkwardTexts.at(pick(AwkwardTexts.size()))));
        library.AddBook(values);
    }
}

// Every book as SQLite itself quotes its values (NULL, 'text', 42), sorted.
QStringList Books(Database& database)
{
    QStringList quoted;
    for (int column = 0; column < BookColumns::Count; ++column)
        quoted << QStringLiteral("quote(%1)").arg(BookColumns::Name(column));
    const RowSetPtr rows = database.SelectSQL(QStringLiteral("SELECT %1 FROM Books").arg(quoted.join(" || ' | ' || ")));
    QStringList books;
    for (; !rows->AfterLastRow(); rows->MoveToNextRow())
        books << rows->ColumnAt(0).StringValue();
    books.sort();
    return books;
}

// The library's books as the CSV export writes them.
QByteArray CsvOf(const TempLibrary& library)
{
    SQLiteDatabase database(library.Path());
    QByteArray csv;
    QBuffer out(&csv);
    out.open(QIODevice::WriteOnly);
    WriteBooksCsv(*database.SelectSQL(QStringLiteral("SELECT * FROM Books")), out, {});
    return csv;
}

// The same without its header line.
QByteArray BookLinesOf(const TempLibrary& library)
{
    const QByteArray csv = CsvOf(library);
    return csv.mid(csv.indexOf("\r\n") + 2);
}

class CsvRoundTripTest : public LibraryTest
{
protected:
    CsvRoundTripTest() : LibraryTest(false) {}
};

} // namespace

TEST_F(CsvRoundTripTest, AnExportedLibraryImportsBackUnchanged)
{
    FillWithAwkwardBooks(Library, 300);
    QByteArray csv;
    QBuffer out(&csv);
    out.open(QIODevice::WriteOnly);
    ASSERT_TRUE(WriteBooksCsv(*Database->SelectSQL(QStringLiteral("SELECT * FROM Books")), out, {}));
    out.close();

    TempLibrary copy(false);
    SQLiteDatabase copyDatabase(copy.Path());
    QBuffer in(&csv);
    in.open(QIODevice::ReadOnly);
    BookFile books(in);
    const ImportSummary summary = ImportBooks(copyDatabase, books, {});

    EXPECT_TRUE(summary.Refused.empty()) << summary.Refused.front().Reason.toStdString();
    EXPECT_EQ(summary.Added, 300);
    const QStringList original = Books(*Database);
    ASSERT_EQ(original.size(), 300);
    EXPECT_EQ(Books(copyDatabase), original);
    EXPECT_TRUE(csv.startsWith("BookName,Author,Series,SeriesNumber,ISBN,Publisher,Language,FictionNonfiction,Format,"
                               "PagesHours,Genre,Subgenre,Condition,BorrowerName,BorrowDate,ReturnDate,OnlineLocation,"
                               "Room,ShelfLocation,PersonalRating,Review\r\n"));
}

TEST(BooksCsvWriterTest, QuotesOnlyWhatNeedsIt)
{
    TempLibrary library(false);
    library.AddBook({{"BookName", "Plain"},
                     {"Author", "Comma, Inc"},
                     {"Series", ""},
                     {"Review", "Say \"hi\"\nbye"},
                     {"ISBN", 9780439023481LL},
                     {"Room", " Hall "}});
    EXPECT_EQ(BookLinesOf(library),
              "Plain,\"Comma, Inc\",\"\",,9780439023481,,,,,,,,,,,,,\" Hall \",,,\"Say \"\"hi\"\"\nbye\"\r\n");
}

// A review longer than the writer encodes at once, with quotes and a
// character of two UTF-16 units astride every piece's border, is written
// exactly as a short one would be.
TEST(BooksCsvWriterTest, ALongTextIsWrittenWholeWhateverLiesAtItsPiecesBorders)
{
    QString review;
    for (const qsizetype border : {64 * 1024, 128 * 1024, 192 * 1024}) {
        review += QStringLiteral("\"Quoted\", then a line\n");
        review += QString(border - 1 - review.size(), u'x') + QStringLiteral("🙂");
    }
    QString expected = review;
    expected.replace(u'"', QStringLiteral("\"\""));
    TempLibrary library(false);
    library.AddBook({{"BookName", "Long"}, {"Review", review}});

    EXPECT_EQ(BookLinesOf(library), "Long" + QByteArray(20, ',') + '"' + expected.toUtf8() + "\"\r\n");
}

// A spreadsheet program opening the file must show such a text, not run it.
TEST(BooksCsvWriterTest, TextsThatWouldRunAsFormulasBeginWithAQuote)
{
    TempLibrary library(false);
    library.AddBook({{"BookName", "=HYPERLINK(\"http://x\")"},
                     {"Author", "@me"},
                     {"Series", "'-1"},
                     {"Room", "- A -"},
                     {"ShelfLocation", "Top'"},
                     {"SeriesNumber", -1}});
    EXPECT_EQ(BookLinesOf(library), "\"'=HYPERLINK(\"\"http://x\"\")\",'@me,''-1,-1,,,,,,,,,,,,,,'- A -,Top',,\r\n");
}

// Bytes in the library that are not UTF-8 are written as the list shows
// them, so the file is UTF-8 and imports back.
TEST(BooksCsvWriterTest, TextThatIsNotUtf8IsWrittenAsTheListShowsIt)
{
    TempLibrary library(false);
    library.AddBook({{"BookName", "Mended"}});
    library.Execute("UPDATE Books SET Author = CAST(X'4162FF63C3' AS TEXT), Series = CAST(X'EFBBBF53' AS TEXT)");
    QByteArray csv = CsvOf(library);
    EXPECT_EQ(csv.mid(csv.indexOf("\r\n") + 2), "Mended,Ab\xEF\xBF\xBD"
                                                "c\xEF\xBF\xBD,S,,,,,,,,,,,,,,,,,,\r\n");
    TempLibrary copy(false);
    SQLiteDatabase copyDatabase(copy.Path());
    QBuffer in(&csv);
    in.open(QIODevice::ReadOnly);
    BookFile books(in);
    EXPECT_EQ(ImportBooks(copyDatabase, books, {}).Added, 1);
    EXPECT_EQ(copy.QueryValue("SELECT Author FROM Books").toString(), QStringLiteral("Ab\uFFFDc\uFFFD"));
}
