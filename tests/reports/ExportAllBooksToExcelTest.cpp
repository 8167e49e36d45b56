/*
 * Runs the Excel export from start to end on a temporary library and reads the finished workbook
 * back with ReadWorkbook. RecordingServices plays the user: it answers the save dialog with a path
 * given beforehand and records the messages shown. A test therefore fills a library, sets the
 * answer, exports, and then checks messages, cells and the folder's entries. The failure tests put
 * an older file at the target first, or aim at a library in use, and check that those bytes stay
 * unchanged.
 */
#include "reports/ExportAllBooksToExcel.h"

#include "platform/db/sqlite/SQLiteBackup.h"
#include "platform/db/sqlite/SQLiteDatabase.h"
#include "reports/ExternalReaders.h"
#include "reports/ReportOrderBooks.h"
#include "support/OutputFaults.h"
#include "support/RecordingServices.h"
#include "support/TempLibrary.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonObject>
#include <QTemporaryDir>
#include <chrono>
#include <cmath>
#include <gmock/gmock.h>
#include <unistd.h>

using ::testing::ElementsAre;
using ::testing::IsEmpty;

namespace {
// The expected columns in sheet order. Widths and Column go by the same positions, and the header
// test counts to 21, so a column added or moved has to be changed in each of these places.
const QStringList Headers{"BookName",
                          "Author",
                          "Series",
                          "Series Number",
                          "Publisher",
                          "Language",
                          "ISBN",
                          "Fiction / Nonfiction",
                          "Format",
                          "Pages / Hours",
                          "Genre",
                          "Subgenre",
                          "Condition",
                          "Borrower Name",
                          "Borrow Date",
                          "Return Date",
                          "Personal Rating",
                          "Review",
                          "Online Location",
                          "Room Location",
                          "Shelf Location"};
// In whole characters. Some are narrower than their header: "Series Number" has 13 characters in a
// width of 7, which is why the headers need to wrap.
const std::vector<double> Widths{32, 32, 32, 7, 22, 22, 15, 11, 11, 7, 22, 22, 11, 22, 12, 12, 9, 32, 22, 22, 22};

// Positions counted from 0, for just the columns the tests look up by name. The gaps are real
// columns too: 2 is Series.
enum Column {
    BookName = 0,
    Author = 1,
    SeriesNumber = 3,
    ISBN = 6,
    PagesHours = 9,
    BorrowDate = 14,
    ReturnDate = 15,
    PersonalRating = 16,
    Review = 17,
    Room = 19
};

class ExportAllBooksToExcelTest : public ::testing::Test
{
protected:
    QString Target() const { return output.filePath(QStringLiteral("Tomekeep.xlsx")); }
    // The :: is needed because the member functions hide the global one of the same name. Without
    // it, the overload below would call itself without end.
    QStringList FolderEntries() const { return ::FolderEntries(output.path()); }
    QStringList FolderEntries(const QString& folder) const { return ::FolderEntries(folder); }
    // Exports the library to Target() and reads the rows back.
    QJsonArray ExportRows(const TempLibrary& library)
    {
        // The answer has to be in place before the export asks; without one, the dialog counts as
        // cancelled.
        services.AnswerSaveDialogWith(Target());
        ExportAllBooksToExcel(library.Address(), nullptr);
        // Comparing the whole list also shows that nothing else was reported, so an export that
        // cuts long text cannot use this helper.
        EXPECT_EQ(services.Messages(),
                  QStringList{"Export completed successfully: " + QDir::toNativeSeparators(Target())});
        // A workbook without readable rows gives an empty array, so tests that read fixed cells
        // assert the number of rows first.
        return ReadWorkbook(Target()).object()[QStringLiteral("rows")].toArray();
    }

    RecordingServices services;
    // Built from services, so it has to be declared after it; it is then also destroyed first.
    ScopedServices scope{services};
    QTemporaryDir output;
};

QJsonObject Cell(const QJsonArray& rows, int row, int column)
{
    return rows[row].toArray()[column].toObject();
}

// A blank cell holds null, which toString turns into an empty string. To tell a blank cell from an
// empty text, look at Cell's value with isNull.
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

// A null QVariant stands for a date that was never entered. Returns what AddBook returns; the
// tests here do not need it.
qint64 AddLoan(TempLibrary& library, const char* title, const QVariant& borrowed, const QVariant& returned)
{
    return library.AddBook({{QStringLiteral("BookName"), QString::fromLatin1(title)},
                            {QStringLiteral("BorrowDate"), borrowed},
                            {QStringLiteral("ReturnDate"), returned}});
}
} // namespace

TEST_F(ExportAllBooksToExcelTest, WritesOneSheetWithFormattedHeadersAndWidths)
{
    TempLibrary library;

    const QJsonArray rows = ExportRows(library);

    const QJsonObject workbook = ReadWorkbook(Target()).object();
    EXPECT_EQ(workbook[QStringLiteral("sheets")].toArray(), QJsonArray{QStringLiteral("Books")});
    // The header row and one row for each book. A default TempLibrary comes with books, so row 1
    // exists for the loop below; TempLibrary(false) starts empty.
    ASSERT_EQ(rows.size(), 1 + library.BookCount());
    const QJsonArray widths = workbook[QStringLiteral("widths")].toArray();
    for (int column = 0; column < 21; ++column) {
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
    // The finished file is alone in the folder, so the export has also cleared away whatever it
    // wrote beside it.
    EXPECT_THAT(FolderEntries(), ElementsAre(QStringLiteral("Tomekeep.xlsx")));
    ASSERT_EQ(services.SaveFileRequests().size(), 1u);
    EXPECT_EQ(services.SaveFileRequests()[0].SuggestedFileName, QStringLiteral("Tomekeep.xlsx"));
    EXPECT_EQ(services.SaveFileRequests()[0].Filter(), QStringLiteral("Excel (*.xlsx)"));
}

TEST_F(ExportAllBooksToExcelTest, WritesEveryValueAsTextWithZeroForMissingNumbers)
{
    TempLibrary library(false);
    // "Full" has a value in every column checked, "Bare" only its title and author. The ISBN needs
    // 64 bits, and written as text it keeps all 13 digits, where a spreadsheet may show a long
    // number in exponent form.
    library.AddBook({{QStringLiteral("BookName"), QStringLiteral("Full")},
                     {QStringLiteral("Author"), QStringLiteral("A")},
                     {QStringLiteral("SeriesNumber"), 12},
                     {QStringLiteral("ISBN"), Q_INT64_C(9780141439518)},
                     {QStringLiteral("PagesHours"), 480},
                     {QStringLiteral("PersonalRating"), 5},
                     {QStringLiteral("Review"), QStringLiteral("Two\nlines")},
                     {QStringLiteral("Room"), QStringLiteral("Study")}});
    library.AddBook(
        {{QStringLiteral("BookName"), QStringLiteral("Bare")}, {QStringLiteral("Author"), QStringLiteral("B")}});

    const QJsonArray rows = ExportRows(library);

    ASSERT_EQ(rows.size(), 3);
    const struct
    {
        int Row;
        int Column;
        QString Text;
    } cells[] = {
        {1, BookName, "Full"},  {1, SeriesNumber, "12"},  {1, ISBN, "9780141439518"},
        {1, PagesHours, "480"}, {1, PersonalRating, "5"}, {1, Review, "Two\nlines"},
        {1, Room, "Study"},     {2, BookName, "Bare"},    {2, SeriesNumber, "0"},
        {2, ISBN, "0"},         {2, PagesHours, "0"},     {2, PersonalRating, "0"},
    };
    for (const auto& [row, column, text] : cells) {
        SCOPED_TRACE(QStringLiteral("row %1, column %2").arg(row).arg(column).toStdString());
        EXPECT_EQ(CellValue(rows, row, column), text);
        // Type "s" is text, expected for the numbers as well.
        EXPECT_EQ(Cell(rows, row, column)[QStringLiteral("type")].toString(), QStringLiteral("s"));
    }
    // A missing text leaves its cell blank, bordered like the others.
    EXPECT_TRUE(Cell(rows, 2, Room)[QStringLiteral("value")].isNull());
    EXPECT_THAT(Borders(Cell(rows, 2, Room)), ElementsAre("thin", "thin", "thin", "thin"));
}

TEST_F(ExportAllBooksToExcelTest, ShowsLoanDatesOnlyWhenTheyDiffer)
{
    TempLibrary library(false);
    // The leading digits keep the books in this order if the report sorts them by title, and the
    // expected list below relies on it.
    AddLoan(library, "1 none", QVariant(), QVariant());
    AddLoan(library, "2 same day", QStringLiteral("2026-10-02"), QStringLiteral("2026-10-02"));
    AddLoan(library, "3 lent", QStringLiteral("2026-10-02"), QVariant());
    AddLoan(library, "4 returned", QStringLiteral("2026-10-02"), QStringLiteral("2026-11-15"));
    AddLoan(library, "5 letters only in case", QStringLiteral("Soon"), QStringLiteral("soon"));

    const QJsonArray rows = ExportRows(library);

    ASSERT_EQ(rows.size(), 6);
    // Both dates are blank when they are equal, as for books 1 and 2. Book 5 is blank too: "Soon"
    // and "soon" differ only in case and count as equal. Book 3 differs from its missing return
    // date, so the borrow date shows beside a blank.
    const QStringList expected[] = {{"", ""}, {"", ""}, {"2026-10-02", ""}, {"2026-10-02", "2026-11-15"}, {"", ""}};
    for (int book = 0; book < 5; ++book) {
        SCOPED_TRACE(CellValue(rows, book + 1, BookName).toStdString());
        EXPECT_EQ((QStringList{CellValue(rows, book + 1, BorrowDate), CellValue(rows, book + 1, ReturnDate)}),
                  expected[book]);
    }
}

TEST_F(ExportAllBooksToExcelTest, RowsFollowTheReportOrder)
{
    TempLibrary library(false);
    AddBooksInMixedOrder(library);

    const QJsonArray rows = ExportRows(library);

    QStringList titles;
    // Starts at 1, since row 0 holds the headers.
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

    // No answer was set for the save dialog, which makes this a cancelled one.
    ExportAllBooksToExcel(library.Address(), nullptr);

    // Calls lists the dialogs as well as the messages, so a single entry shows that no message
    // followed the dialog.
    EXPECT_EQ(services.Calls(), QStringList{QStringLiteral("SaveFileDialog:  | Tomekeep.xlsx | Excel (*.xlsx)")});
    EXPECT_THAT(FolderEntries(), IsEmpty());
}

TEST_F(ExportAllBooksToExcelTest, MissingLibraryCannotBeConnectedAndIsNotCreated)
{
    // Lies in the watched folder on purpose: SQLite creates a missing file when opened in its
    // default mode, and the check for an empty folder would catch that.
    const QString missing = output.filePath(QStringLiteral("missing.sqlite"));
    services.AnswerSaveDialogWith(Target());

    ExportAllBooksToExcel(LibraryAddress::Parse(missing), nullptr);

    EXPECT_EQ(services.Messages(), QStringList{QStringLiteral("Could not connect to database")});
    EXPECT_THAT(FolderEntries(), IsEmpty());
}

TEST_F(ExportAllBooksToExcelTest, FailureKeepsTheOlderFileAndLeavesNoTemporaryFile)
{
    TempLibrary library;
    // The library still opens, so the export gets past the connection and fails at its query, with
    // SQLite's own words after "Error: ".
    library.Execute(QStringLiteral("DROP TABLE Books"));
    QFile old(Target());
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    old.write("older export");
    old.close();
    services.AnswerSaveDialogWith(Target());

    ExportAllBooksToExcel(library.Address(), nullptr);

    EXPECT_EQ(services.Messages(), QStringList{QStringLiteral("Error: no such table: Books")});
    // A single entry means that the failed export removed its temporary file, and the bytes read
    // below show that the target was never overwritten.
    EXPECT_THAT(FolderEntries(), ElementsAre(QStringLiteral("Tomekeep.xlsx")));
    ASSERT_TRUE(old.open(QIODevice::ReadOnly));
    EXPECT_EQ(old.readAll(), QByteArray("older export"));
}

TEST_F(ExportAllBooksToExcelTest, UnwritableFolderIsReported)
{
    TempLibrary library;
    // The folder does not exist, and the empty listing below shows that the export does not create
    // it either.
    services.AnswerSaveDialogWith(output.filePath(QStringLiteral("no such folder/Tomekeep.xlsx")));

    ExportAllBooksToExcel(library.Address(), nullptr);

    ASSERT_EQ(services.Messages().size(), 1);
    EXPECT_TRUE(services.Messages()[0].startsWith(QStringLiteral("Error: Cannot write to the folder of ")))
        << services.Messages()[0].toStdString();
    EXPECT_THAT(FolderEntries(), IsEmpty());
}

// Bytes that are not UTF-8, and characters XML cannot hold, would make the
// whole file unreadable: they are written as the list shows them, U+FFFD.
TEST_F(ExportAllBooksToExcelTest, TextThatIsNotUtf8IsWrittenAsTheListShowsIt)
{
    TempLibrary library(false);
    library.AddBook({{QStringLiteral("BookName"), QStringLiteral("Mended")}});
    library.Execute(QStringLiteral("UPDATE Books SET Author = CAST(X'4162FF63C3' AS TEXT), "
                                   "Series = CAST(X'53EFBFBE0061' AS TEXT), Room = 'Study'"));

    const QJsonArray rows = ExportRows(library);

    ASSERT_EQ(rows.size(), 2);
    // 41 62 is "Ab", FF never occurs in UTF-8, 63 is "c", and C3 is the start of a character that
    // is cut off. FF and C3 each become one U+FFFD.
    EXPECT_EQ(CellValue(rows, 1, Author), QStringLiteral("Ab\uFFFDc\uFFFD"));
    // Column 2 is Series. EF BF BE is sound UTF-8 for U+FFFE, which XML does not allow, and
    // neither does it allow the 00 after it; each is replaced. The "a" at the end shows that the
    // text does not stop at the zero byte.
    EXPECT_EQ(CellValue(rows, 1, 2), QStringLiteral("S\uFFFD\uFFFDa"));
    EXPECT_EQ(CellValue(rows, 1, Room), QStringLiteral("Study"));
}

TEST_F(ExportAllBooksToExcelTest, TextLongerThanACellIsCutAtTheLimitAndNamedAfterwards)
{
    TempLibrary library(false);
    // The limit falls inside the last character, which takes two UTF-16 units.
    const QString review = QString(32766, QLatin1Char('r')) + QStringLiteral("\U0001F4D6") + QStringLiteral("tail");
    library.AddBook({{QStringLiteral("BookName"), QStringLiteral("Long Thoughts")},
                     {QStringLiteral("Author"), QStringLiteral("A")},
                     {QStringLiteral("Review"), review}});
    library.AddBook(
        {{QStringLiteral("BookName"), QStringLiteral("Short")}, {QStringLiteral("Author"), QStringLiteral("B")}});
    // ExportRows is no use here, as it expects the plain success message and this one has a list
    // of cut texts after it.
    services.AnswerSaveDialogWith(Target());

    ExportAllBooksToExcel(library.Address(), nullptr);

    ASSERT_EQ(services.Messages().size(), 1);
    // The message counts rows as a spreadsheet does, from 1 with the headers first, so row 2 is
    // rows[1] below. "Short" is not named because nothing was cut from it.
    EXPECT_EQ(services.Messages()[0],
              "Export completed successfully: " + QDir::toNativeSeparators(Target())
                  + QStringLiteral(
                      "\n\nThese texts were longer than a spreadsheet cell holds "
                      "(32,767 characters) and were cut at that length:\nrow 2, \u201CLong Thoughts\u201D: Review"));
    const QJsonArray rows = ReadWorkbook(Target()).object()[QStringLiteral("rows")].toArray();
    ASSERT_EQ(rows.size(), 3);
    // The book sign would fill units 32,767 and 32,768. A cut at exactly 32,767 would keep half of
    // its surrogate pair, which has no UTF-8 form, so the text ends one unit earlier, at 32,766.
    EXPECT_EQ(CellValue(rows, 1, Review), QString(32766, QLatin1Char('r')));
    EXPECT_EQ(CellValue(rows, 2, BookName), QStringLiteral("Short"));
}

// The cases of a failed or refused export: the message says what and where,
// never success, and the older file stays as it was with nothing beside it.
class ExportAllBooksToExcelFailureTest : public ExportAllBooksToExcelTest
{
protected:
    // Expects one message that names the target and contains messagePart, where "" accepts any
    // reason. The target must be the only entry in its folder, or the last check fails. An ASSERT
    // in here leaves just this function, and the test that called it runs on.
    void ExpectOlderFileKept(const QString& folder, const QString& target, const char* messagePart)
    {
        ASSERT_EQ(services.Messages().size(), 1);
        const std::string message = services.Messages()[0].toStdString();
        EXPECT_THAT(message, ::testing::StartsWith("Error: "));
        EXPECT_THAT(message, ::testing::HasSubstr(messagePart));
        EXPECT_THAT(message, ::testing::HasSubstr(QDir::toNativeSeparators(target).toStdString()));
        QFile old(target);
        ASSERT_TRUE(old.open(QIODevice::ReadOnly));
        EXPECT_EQ(old.readAll(), QByteArray("older export"));
        EXPECT_THAT(FolderEntries(folder), ElementsAre(QFileInfo(target).fileName()));
    }

    // The QFile closes when it goes out of scope, so the bytes are in the file before the export
    // starts.
    static void WriteOlderExport(const QString& target)
    {
        QFile old(target);
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        old.write("older export");
    }

    TempLibrary library{false};
};

// libxlsxwriter writes the sheet to scratch files first and never notices
// when one of those writes fails: the file must be read back.
TEST_F(ExportAllBooksToExcelFailureTest, AFullDiskIsReportedAndKeepsTheOlderFile)
{
    // Enough books for the export to write more than 64 KB in one file; with too few, the limit
    // would never be reached and the export would succeed.
    library.AddGeneratedBooks(2000);
    WriteOlderExport(Target());
    services.AnswerSaveDialogWith(Target());
    {
        // The inner braces end the limit right after the export, so that the checks run without
        // it.
        const FileSizeLimit full(64 * 1024);
        ExportAllBooksToExcel(library.Address(), nullptr);
    }
    ExpectOlderFileKept(output.path(), Target(), "was not written whole");
}

TEST_F(ExportAllBooksToExcelFailureTest, ARealFullDiskIsReportedAndKeepsTheOlderFile)
{
    const SmallFileSystem disk(96 * 1024);
    if (!disk.Mounted())
        GTEST_SKIP() << "mounting a small file system needs root";
    // These have to outgrow the 96 KB disk even after the workbook is compressed.
    library.AddGeneratedBooks(5000);
    const QString target = disk.FilePath(QStringLiteral("Tomekeep.xlsx"));
    WriteOlderExport(target);
    services.AnswerSaveDialogWith(target);

    ExportAllBooksToExcel(library.Address(), nullptr);

    // The empty part leaves the reason open: only the "Error: " at the start, the path and the
    // untouched older file are checked.
    ExpectOlderFileKept(disk.Path(), target, "");
}

TEST_F(ExportAllBooksToExcelFailureTest, TheLibraryItselfOrAnyOpenLibraryIsNoTarget)
{
    TempLibrary other(false);
    // Keeps the second library open for the whole test, which is what makes its path a forbidden
    // target.
    SQLiteDatabase open(other.Path());
    // The path "sub/.." used below resolves only if sub exists.
    QDir(library.Folder()).mkdir(QStringLiteral("sub"));
    const QString symbolic = output.filePath(QStringLiteral("symbolic.xlsx"));
    // A hard link must be on the same file system as its file, hence the library's own folder. It
    // is a full name of its own with no link to follow, so the export can recognise it only by
    // comparing the files, not their paths.
    const QString hard = library.Folder() + QStringLiteral("/hard.xlsx");
    ASSERT_TRUE(QFile::link(library.Path(), symbolic));
    ASSERT_EQ(::link(QFile::encodeName(library.Path()).constData(), QFile::encodeName(hard).constData()), 0);
    const QByteArray libraryBefore = FileBytes(library.Path());
    const QByteArray otherBefore = FileBytes(other.Path());

    for (const QString& target :
         {library.Path(), library.Folder() + QStringLiteral("/sub/../Tomekeep.sqlite"), symbolic, hard, other.Path()}) {
        SCOPED_TRACE(target.toStdString());
        // Forgets the round before, so that the count of one message below is for this target
        // alone.
        services.Clear();
        services.AnswerSaveDialogWith(target);

        ExportAllBooksToExcel(library.Address(), nullptr);

        ASSERT_EQ(services.Messages().size(), 1);
        EXPECT_THAT(services.Messages()[0].toStdString(), ::testing::HasSubstr("is a library that Tomekeep has open"));
    }
    EXPECT_EQ(FileBytes(library.Path()), libraryBefore);
    EXPECT_EQ(FileBytes(other.Path()), otherBefore);
    // Moving a finished file onto the link would replace the link and leave the library's bytes as
    // they were, so the comparison of bytes alone would not notice.
    EXPECT_TRUE(QFileInfo(symbolic).isSymLink());
}

// A child process exports while the test holds the library locked, so it is
// surely halfway when killed; it waits for the lock five seconds at most.
TEST_F(ExportAllBooksToExcelFailureTest, AKilledExportLeavesATemporaryThatTheNextExportRemoves)
{
    library.AddGeneratedBooks(10);
    WriteOlderExport(Target());
    // The source for a backup, a different kind of output into the same folder.
    TempLibrary other;
    SQLiteDatabase holder(library.Path());
    holder.ExecuteSQL(QStringLiteral("BEGIN EXCLUSIVE"));
    OutputChild child(QStringLiteral("excel"), library.Path(), Target());
    // Waits until the child has created its temporary file; an empty name means that none was
    // seen.
    const QString temporary = child.WaitForTemporary(output.path());
    ASSERT_FALSE(temporary.isEmpty());
    // However old it looks, a running export keeps its file from the next
    // output to the folder.
    AgeFile(temporary, std::chrono::hours(1));
    // The backup is written beside the child's temporary file and must leave it there: an hour's
    // age is not reason enough to remove it while its owner runs.
    BackupDatabaseFile(other.Path(), output.filePath(QStringLiteral("Other.sqlite")));
    EXPECT_TRUE(QFile::exists(temporary));

    // The child has to die before the lock is released. In the other order it could read the
    // books, finish the export and leave no temporary file to test with.
    child.Kill();
    holder.RollbackTransaction();
    // Now only a minute old, where it was an hour old before, and yet the next export removes it,
    // because the process that owned it is gone.
    AgeFile(temporary, std::chrono::minutes(1));
    services.AnswerSaveDialogWith(Target());
    ExportAllBooksToExcel(library.Address(), nullptr);

    EXPECT_EQ(services.Messages(), QStringList{"Export completed successfully: " + QDir::toNativeSeparators(Target())});
    // The temporary file is gone, while the backup beside it is left alone.
    EXPECT_THAT(FolderEntries(output.path()), ElementsAre("Other.sqlite", "Tomekeep.xlsx"));
}
