#include "reports/ExportAllBooksToExcel.h"

#include "ExternalReaders.h"
#include "ReportOrderBooks.h"
#include "support/RecordingServices.h"
#include "support/TempLibrary.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonObject>
#include <QTemporaryDir>
#include <cmath>
#include <gmock/gmock.h>

using ::testing::ElementsAre;
using ::testing::IsEmpty;

namespace
{
const QStringList Headers{ "BookName",      "Author",       "Series",      "Series Number",   "Publisher",
                           "Language",      "ISBN",         "Fiction / Nonfiction", "Format", "Pages / Hours",
                           "Genre",         "Subgenre",     "Condition",   "Borrower Name",   "Borrow Date",
                           "Return Date",   "Personal Rating", "Review",   "Online Location", "Room Location",
                           "Shelf Location" };
const std::vector<double> Widths{ 32, 32, 32, 7, 22, 22, 15, 11, 11, 7, 22, 22, 11, 22, 12, 12, 9, 32, 22, 22, 22 };

enum Column { BookName = 0, Author = 1, SeriesNumber = 3, ISBN = 6, PagesHours = 9, BorrowDate = 14,
              ReturnDate = 15, PersonalRating = 16, Review = 17, Room = 19 };

class ExportAllBooksToExcelTest : public ::testing::Test
{
protected:
    QString Target() const { return output.filePath(QStringLiteral("Tomekeep.xlsx")); }
    QStringList FolderEntries() const
    {
        return QDir(output.path()).entryList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot);
    }
    // Exports the library to Target() and reads the rows back.
    QJsonArray ExportRows(const TempLibrary& library)
    {
        services.AnswerSaveDialogWith(Target());
        ExportAllBooksToExcel(library.Path(), nullptr);
        EXPECT_EQ(services.Messages(), QStringList{ QStringLiteral("Export completed successfully") });
        return ReadWorkbook(Target()).object()[QStringLiteral("rows")].toArray();
    }

    RecordingServices services;
    ScopedServices scope{ services };
    QTemporaryDir output;
};

QJsonObject Cell(const QJsonArray& rows, int row, int column)
{
    return rows[row].toArray()[column].toObject();
}

QString CellValue(const QJsonArray& rows, int row, int column)
{
    return Cell(rows, row, column)[QStringLiteral("value")].toString();
}

QStringList Borders(const QJsonObject& cell)
{
    QStringList sides;
    for (const QJsonValue side : cell[QStringLiteral("borders")].toArray())
        sides << side.toString();
    return sides;
}

qint64 AddLoan(TempLibrary& library, const char* title, const QVariant& borrowed, const QVariant& returned)
{
    return library.AddBook({ { QStringLiteral("BookName"), QString::fromLatin1(title) },
                             { QStringLiteral("BorrowDate"), borrowed },
                             { QStringLiteral("ReturnDate"), returned } });
}
}

TEST_F(ExportAllBooksToExcelTest, WritesOneSheetWithFormattedHeadersAndWidths)
{
    TempLibrary library;

    const QJsonArray rows = ExportRows(library);

    const QJsonObject workbook = ReadWorkbook(Target()).object();
    EXPECT_EQ(workbook[QStringLiteral("sheets")].toArray(), QJsonArray{ QStringLiteral("Books") });
    ASSERT_EQ(rows.size(), 1 + library.BookCount());
    const QJsonArray widths = workbook[QStringLiteral("widths")].toArray();
    for (int column = 0; column < 21; ++column)
    {
        SCOPED_TRACE(column);
        const QJsonObject header = Cell(rows, 0, column);
        EXPECT_EQ(header[QStringLiteral("value")].toString(), Headers[column]);
        EXPECT_EQ(header[QStringLiteral("type")].toString(), QStringLiteral("s"));
        EXPECT_TRUE(header[QStringLiteral("bold")].toBool());
        EXPECT_TRUE(header[QStringLiteral("wrap")].toBool());
        EXPECT_THAT(Borders(header), ElementsAre("thick", "thick", "thick", "thick"));
        const QJsonObject value = Cell(rows, 1, column);
        EXPECT_FALSE(value[QStringLiteral("bold")].toBool());
        EXPECT_TRUE(value[QStringLiteral("wrap")].toBool());
        EXPECT_THAT(Borders(value), ElementsAre("thin", "thin", "thin", "thin"));
        // A stored width carries the cell padding, under one character.
        EXPECT_EQ(std::floor(widths[column].toDouble()), Widths[column]);
    }
    EXPECT_THAT(FolderEntries(), ElementsAre(QStringLiteral("Tomekeep.xlsx")));
    ASSERT_EQ(services.SaveFileRequests().size(), 1u);
    EXPECT_EQ(services.SaveFileRequests()[0].SuggestedFileName, QStringLiteral("Tomekeep.xlsx"));
    EXPECT_EQ(services.SaveFileRequests()[0].Filter(), QStringLiteral("Excel (*.xlsx)"));
}

TEST_F(ExportAllBooksToExcelTest, WritesEveryValueAsTextWithZeroForMissingNumbers)
{
    TempLibrary library(false);
    library.AddBook({ { QStringLiteral("BookName"), QStringLiteral("Full") },
                      { QStringLiteral("Author"), QStringLiteral("A") },
                      { QStringLiteral("SeriesNumber"), 12 },
                      { QStringLiteral("ISBN"), Q_INT64_C(9780141439518) },
                      { QStringLiteral("PagesHours"), 480 },
                      { QStringLiteral("PersonalRating"), 5 },
                      { QStringLiteral("Review"), QStringLiteral("Two\nlines") },
                      { QStringLiteral("Room"), QStringLiteral("Study") } });
    library.AddBook({ { QStringLiteral("BookName"), QStringLiteral("Bare") }, { QStringLiteral("Author"), QStringLiteral("B") } });

    const QJsonArray rows = ExportRows(library);

    ASSERT_EQ(rows.size(), 3);
    const struct
    {
        int Row;
        int Column;
        QString Text;
    } cells[] = {
        { 1, BookName, "Full" },   { 1, SeriesNumber, "12" }, { 1, ISBN, "9780141439518" }, { 1, PagesHours, "480" },
        { 1, PersonalRating, "5" }, { 1, Review, "Two\nlines" }, { 1, Room, "Study" },
        { 2, BookName, "Bare" },   { 2, SeriesNumber, "0" },  { 2, ISBN, "0" },  { 2, PagesHours, "0" },
        { 2, PersonalRating, "0" },
    };
    for (const auto& [row, column, text] : cells)
    {
        SCOPED_TRACE(QStringLiteral("row %1, column %2").arg(row).arg(column).toStdString());
        EXPECT_EQ(CellValue(rows, row, column), text);
        EXPECT_EQ(Cell(rows, row, column)[QStringLiteral("type")].toString(), QStringLiteral("s"));
    }
    // A missing text leaves its cell blank, bordered like the others.
    EXPECT_TRUE(Cell(rows, 2, Room)[QStringLiteral("value")].isNull());
    EXPECT_THAT(Borders(Cell(rows, 2, Room)), ElementsAre("thin", "thin", "thin", "thin"));
}

TEST_F(ExportAllBooksToExcelTest, ShowsLoanDatesOnlyWhenTheyDiffer)
{
    TempLibrary library(false);
    AddLoan(library, "1 none", QVariant(), QVariant());
    AddLoan(library, "2 same day", QStringLiteral("2026-10-02"), QStringLiteral("2026-10-02"));
    AddLoan(library, "3 lent", QStringLiteral("2026-10-02"), QVariant());
    AddLoan(library, "4 returned", QStringLiteral("2026-10-02"), QStringLiteral("2026-11-15"));
    AddLoan(library, "5 letters only in case", QStringLiteral("Soon"), QStringLiteral("soon"));

    const QJsonArray rows = ExportRows(library);

    ASSERT_EQ(rows.size(), 6);
    const QStringList expected[] = { { "", "" }, { "", "" }, { "2026-10-02", "" }, { "2026-10-02", "2026-11-15" },
                                     { "", "" } };
    for (int book = 0; book < 5; ++book)
    {
        SCOPED_TRACE(CellValue(rows, book + 1, BookName).toStdString());
        EXPECT_EQ((QStringList{ CellValue(rows, book + 1, BorrowDate), CellValue(rows, book + 1, ReturnDate) }),
                  expected[book]);
    }
}

TEST_F(ExportAllBooksToExcelTest, RowsFollowTheReportOrder)
{
    TempLibrary library(false);
    AddBooksInMixedOrder(library);

    const QJsonArray rows = ExportRows(library);

    QStringList titles;
    for (int row = 1; row < rows.size(); ++row)
        titles << CellValue(rows, row, BookName);
    EXPECT_EQ(titles, TitlesInReportOrder());
}

TEST_F(ExportAllBooksToExcelTest, EmptyCatalogueExportsTheHeaderRowOnly)
{
    TempLibrary library(false);

    const QJsonArray rows = ExportRows(library);

    ASSERT_EQ(rows.size(), 1);
    EXPECT_EQ(CellValue(rows, 0, BookName), QStringLiteral("BookName"));
}

TEST_F(ExportAllBooksToExcelTest, CancelledSaveDialogDoesNothing)
{
    TempLibrary library;

    ExportAllBooksToExcel(library.Path(), nullptr);

    EXPECT_EQ(services.Calls(), QStringList{ QStringLiteral("SaveFileDialog:  | Tomekeep.xlsx | Excel (*.xlsx)") });
    EXPECT_THAT(FolderEntries(), IsEmpty());
}

TEST_F(ExportAllBooksToExcelTest, MissingLibraryCannotBeConnectedAndIsNotCreated)
{
    const QString missing = output.filePath(QStringLiteral("missing.sqlite"));
    services.AnswerSaveDialogWith(Target());

    ExportAllBooksToExcel(missing, nullptr);

    EXPECT_EQ(services.Messages(), QStringList{ QStringLiteral("Could not connect to database") });
    EXPECT_THAT(FolderEntries(), IsEmpty());
}

TEST_F(ExportAllBooksToExcelTest, FailureKeepsTheOlderFileAndLeavesNoTemporaryFile)
{
    TempLibrary library;
    library.Execute(QStringLiteral("DROP TABLE Books"));
    QFile old(Target());
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    old.write("older export");
    old.close();
    services.AnswerSaveDialogWith(Target());

    ExportAllBooksToExcel(library.Path(), nullptr);

    EXPECT_EQ(services.Messages(), QStringList{ QStringLiteral("Error: no such table: Books") });
    EXPECT_THAT(FolderEntries(), ElementsAre(QStringLiteral("Tomekeep.xlsx")));
    ASSERT_TRUE(old.open(QIODevice::ReadOnly));
    EXPECT_EQ(old.readAll(), QByteArray("older export"));
}

TEST_F(ExportAllBooksToExcelTest, UnwritableFolderIsReported)
{
    TempLibrary library;
    services.AnswerSaveDialogWith(output.filePath(QStringLiteral("no such folder/Tomekeep.xlsx")));

    ExportAllBooksToExcel(library.Path(), nullptr);

    ASSERT_EQ(services.Messages().size(), 1);
    EXPECT_TRUE(services.Messages()[0].startsWith(QStringLiteral("Error: Cannot write to the folder of ")))
        << services.Messages()[0].toStdString();
    EXPECT_THAT(FolderEntries(), IsEmpty());
}
