/*
 * Runs ExportAllBooksToPDF on small libraries made for each test and reads the saved PDF back with
 * outside programs. A test fills a TempLibrary, queues the path the save dialog is to answer, runs
 * the export, then checks the returned path, the recorded messages and what lies in the folder.
 * The answer has to be queued before the export, because the dialog is answered from that queue. A
 * second fixture builds on the first with a longer report and an older file at the target, to
 * check that a failed or refused export leaves existing files unchanged.
 */
#include "reports/ExportAllBooksToPDF.h"

#include "reports/ExternalReaders.h"
#include "reports/ReportOrderBooks.h"
#include "support/OutputFaults.h"
#include "support/RecordingServices.h"
#include "support/TempLibrary.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <gmock/gmock.h>

using ::testing::ContainsRegex;
using ::testing::ElementsAre;
using ::testing::IsEmpty;
using ::testing::MatchesRegex;

namespace {
class ExportAllBooksToPDFTest : public ::testing::Test
{
protected:
    QString Target() const { return output.filePath(QStringLiteral("Tomekeep.pdf")); }
    // Hidden files are listed too, so a scratch file with a leading dot that an export left behind
    // would show up here.
    QStringList FolderEntries() const
    {
        return QDir(output.path()).entryList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot);
    }

    RecordingServices services;
    // Declared after services, from which it is built: members are destroyed in reverse order, so
    // the scope ends while services still exists.
    ScopedServices scope{services};
    QTemporaryDir output;
};

// The titles in the order the text shows them.
QStringList TitlesIn(const QString& text)
{
    QStringList titles;
    // The word boundary keeps the column heading out: "Book Name" begins with "Book N", but the
    // "a" that follows rules out a match, while "Book N" standing alone is taken.
    const QRegularExpression title(QStringLiteral("Book [A-Z]\\b"));
    for (auto match = title.globalMatch(text); match.hasNext();)
        titles << match.next().captured();
    return titles;
}

// Author and series are the same for all the books, so only the number tells them apart. With a
// count of 40, "Title 40" goes in first and "Title 1" last, so a report in order of insertion
// would fail the page checks.
void AddNumberedBooks(TempLibrary& library, int count)
{
    // Added from last to first: the report orders them by series number.
    for (int number = count; number >= 1; --number)
        library.AddBook({{QStringLiteral("BookName"), QStringLiteral("Title %1").arg(number)},
                         {QStringLiteral("Author"), QStringLiteral("Writer")},
                         {QStringLiteral("Series"), QStringLiteral("Saga")},
                         {QStringLiteral("SeriesNumber"), number}});
}
} // namespace

TEST_F(ExportAllBooksToPDFTest, SavesTheReportWithTitleAuthorAndPageSize)
{
    // Without an argument the library comes with content to report, enough for the one page
    // expected below; TempLibrary(false) starts without books.
    TempLibrary library;
    services.AnswerSaveDialogWith(Target());

    EXPECT_EQ(ExportAllBooksToPDF(library.Address(), nullptr), Target());

    const std::string information = RunReader(QStringLiteral("pdfinfo"), {Target()}).toStdString();
    EXPECT_THAT(information, ContainsRegex("Title: +Tomekeep PDF Report\n"));
    EXPECT_THAT(information, ContainsRegex("Author: +Tomekeep\n"));
    // The size is in points of 1/72 inch, so the page is about 10.53 by 8.03 inches.
    EXPECT_THAT(information, ContainsRegex("Page size: +758 x 578 pts"));
    EXPECT_THAT(information, ContainsRegex("Pages: +1\n"));
    // An ASSERT, because the next lines index the first request and must not run when there is
    // none.
    ASSERT_EQ(services.SaveFileRequests().size(), 1u);
    EXPECT_EQ(services.SaveFileRequests()[0].SuggestedFileName, QStringLiteral("Tomekeep"));
    EXPECT_EQ(services.SaveFileRequests()[0].Filter(), QStringLiteral("PDF (*.pdf)"));
    EXPECT_THAT(services.Messages(), IsEmpty());
    // The exact list also shows that no scratch file remains beside the finished report.
    EXPECT_THAT(FolderEntries(), ElementsAre(QStringLiteral("Tomekeep.pdf")));
}

TEST_F(ExportAllBooksToPDFTest, PagesShowHeaderRowsInReportOrderAndPageNumbers)
{
    TempLibrary library(false);
    AddBooksInMixedOrder(library);
    services.AnswerSaveDialogWith(Target());

    ASSERT_EQ(ExportAllBooksToPDF(library.Address(), nullptr), Target());

    const QString text = PdfText(Target());
    // The date changes from run to run, so any text without blanks is accepted after the label.
    EXPECT_THAT(text.toStdString(), ContainsRegex("Tomekeep +Date: *\\S+"));
    // Headings wider than their columns show whole all the same.
    EXPECT_THAT(text.toStdString(), ContainsRegex("Book Name +Author +Series +Series Number +Publisher +ISBN +Format "
                                                  "+Pages/Hours +Online Location +Room +Shelf Location\n"));
    EXPECT_THAT(text.toStdString(), ContainsRegex("Page # +1\\b"));
    // Comparing whole lists catches a missing or repeated title as well as a wrong order.
    EXPECT_EQ(TitlesIn(text), TitlesInReportOrder());
}

TEST_F(ExportAllBooksToPDFTest, BreaksPagesWhereTheNextBookNoLongerFits)
{
    TempLibrary library(false);
    // Forty books are 34 for the first page and six, 35 to 40, for the second.
    AddNumberedBooks(library, 40);
    services.AnswerSaveDialogWith(Target());

    ASSERT_EQ(ExportAllBooksToPDF(library.Address(), nullptr), Target());

    // 578 points leave room for 34 books below the header and above the footer.
    const std::string first = PdfText(Target(), 1, 1).toStdString();
    const std::string second = PdfText(Target(), 2, 2).toStdString();
    // The blank required right after the 1 keeps "Title 10" to "Title 19" from passing for the
    // first book.
    EXPECT_THAT(first, ContainsRegex("Title 1 +Writer +Saga +1\\b"));
    EXPECT_THAT(first, ContainsRegex("Title 34 +Writer"));
    EXPECT_THAT(first, ::testing::Not(ContainsRegex("Title 35 ")));
    EXPECT_THAT(first, ContainsRegex("Page # +1\\b"));
    EXPECT_THAT(second, ContainsRegex("Book Name +Author"));
    EXPECT_THAT(second, ContainsRegex("Title 35 +Writer"));
    EXPECT_THAT(second, ContainsRegex("Title 40 +Writer"));
    EXPECT_THAT(second, ContainsRegex("Page # +2\\b"));
    EXPECT_THAT(RunReader(QStringLiteral("pdfinfo"), {Target()}).toStdString(), ContainsRegex("Pages: +2\n"));
}

TEST_F(ExportAllBooksToPDFTest, TooWideValuesEndWithAnEllipsisAndNumbersShowWholeInTheirColumns)
{
    // The series is left out on purpose of the checks below: its column, between 2.59 and 3.59
    // inches, has to stay empty. The series number and the ISBN are both too large for a 32-bit
    // integer, so a conversion to int on the way would show.
    TempLibrary library(false);
    library.AddBook({{QStringLiteral("BookName"),
                      QStringLiteral("Overture to a title far too long for its column, ending in Tailpiece")},
                     {QStringLiteral("Author"), QStringLiteral("Writer")},
                     {QStringLiteral("SeriesNumber"), 123456789012LL},
                     {QStringLiteral("Publisher"), QStringLiteral("Publishing House of Long Names Coda")},
                     {QStringLiteral("ISBN"), 9780261102217LL},
                     {QStringLiteral("PagesHours"), 123456789}});
    services.AnswerSaveDialogWith(Target());

    ASSERT_EQ(ExportAllBooksToPDF(library.Address(), nullptr), Target());

    // The book's line lies 0.69 to 0.89 inches from the top of the page.
    QList<PdfWord> line;
    QStringList lineText;
    // A word belongs to the line when its middle lies between 49.68 and 64.08 points, so a box
    // that reaches slightly past the band still counts.
    for (const PdfWord& word : PdfWordsOfFirstPage(Target()))
        if ((word.Top + word.Bottom) / 2 > 0.69 * 72 && (word.Top + word.Bottom) / 2 < 0.89 * 72) {
            line << word;
            lineText << word.Text;
        }
    SCOPED_TRACE(lineText.join(u' ').toStdString());

    // Each value stays between the end of the item before it and the start
    // of the one after it, in inches.
    const struct
    {
        // Inches from the left edge of the page, turned into points by the factor 72 when the
        // words are compared.
        double From, To;
        const char* Shows;
    } columns[] = {
        {0.34, 1.44, "^Overture .*…$"}, {1.44, 2.59, "^Writer$"},       {3.59, 4.35, "^123456789012$"},
        {4.35, 5.32, "^Publishin.*…$"}, {5.32, 6.0, "^9780261102217$"}, {6.5, 7.2, "^123456789$"},
    };
    // Counts the words found inside some column, to be set against all the words of the line at
    // the end.
    qsizetype placed = 0;
    for (const auto& column : columns) {
        QStringList words;
        // Both edges of the word must lie inside, with 0.01 point allowed for rounding. For the
        // author column, 1.44 to 2.59 inches, that means from 103.67 to 186.49 points. A word
        // across an edge is left out, and its column then fails the pattern or the final count
        // comes up short.
        for (const PdfWord& word : line)
            if (word.Left >= column.From * 72 - 0.01 && word.Right <= column.To * 72 + 0.01)
                words << word.Text;
        EXPECT_THAT(words.join(u' ').toStdString(), MatchesRegex(column.Shows)) << "from " << column.From;
        placed += words.size();
    }
    // No word runs over an edge or shows outside its room.
    EXPECT_EQ(placed, line.size());
}

TEST_F(ExportAllBooksToPDFTest, StopsWithTheMessageWhenThereIsNothingToReport)
{
    TempLibrary empty(false);
    const struct
    {
        QString LibraryFile;
        QString Message;
    } cases[] = {
        {output.filePath(QStringLiteral("missing.sqlite")), QStringLiteral("Database not found.")},
        {empty.Path(), QStringLiteral("No books found for the specified date range.")},
    };
    for (const auto& [libraryFile, message] : cases) {
        // Clearing first leaves only this case's calls in the list, which is compared as a whole
        // below.
        services.Clear();
        services.AnswerSaveDialogWith(Target());
        EXPECT_EQ(ExportAllBooksToPDF(LibraryAddress::Parse(libraryFile), nullptr), QString());
        EXPECT_EQ(services.Calls(), QStringList{QStringLiteral("MessageBox: ") + message});
    }
    // SQLite can create a missing file when it opens it, so looking for the library must not leave
    // an empty one behind.
    EXPECT_FALSE(QFile::exists(output.filePath(QStringLiteral("missing.sqlite"))));
    EXPECT_FALSE(QFile::exists(Target()));
}

TEST_F(ExportAllBooksToPDFTest, CancelledSaveDialogWritesNothingAndReleasesTheLibrary)
{
    TempLibrary library;

    // No answer was queued, which the services treat as a cancelled dialog.
    EXPECT_EQ(ExportAllBooksToPDF(library.Address(), nullptr), QString());

    EXPECT_THAT(services.Messages(), IsEmpty());
    EXPECT_THAT(FolderEntries(), IsEmpty());
    // A row set left open would hold a read lock on the file.
    EXPECT_NO_THROW(library.Execute(QStringLiteral("BEGIN EXCLUSIVE; COMMIT;")));
}

TEST_F(ExportAllBooksToPDFTest, UnwritableFolderIsReportedAndLeavesNoFile)
{
    TempLibrary library;
    // A missing folder stops every user, whereas root could still write into a folder that is
    // merely write-protected.
    const QString target = output.filePath(QStringLiteral("no such folder/Tomekeep.pdf"));
    services.AnswerSaveDialogWith(target);

    EXPECT_EQ(ExportAllBooksToPDF(library.Address(), nullptr), QString());

    ASSERT_EQ(services.Messages().size(), 1);
    EXPECT_TRUE(services.Messages()[0].startsWith(QStringLiteral("Error: "))) << services.Messages()[0].toStdString();
    EXPECT_FALSE(QFile::exists(target));
}

TEST_F(ExportAllBooksToPDFTest, ReplacesAnOlderFileOnlyWhenTheNewOneIsComplete)
{
    TempLibrary library;
    QFile old(Target());
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    old.write("older export");
    // Closing flushes the text, so the export meets a complete older file on the disk.
    old.close();
    services.AnswerSaveDialogWith(Target());

    ASSERT_EQ(ExportAllBooksToPDF(library.Address(), nullptr), Target());

    EXPECT_THAT(RunReader(QStringLiteral("pdfinfo"), {Target()}).toStdString(), ContainsRegex("Pages: +1\n"));
    EXPECT_THAT(FolderEntries(), ElementsAre(QStringLiteral("Tomekeep.pdf")));
}

// The cases of a failed or refused export: no file to show, a message that
// says what and where, and the older file as it was with nothing beside it.
class ExportAllBooksToPDFFailureTest : public ExportAllBooksToPDFTest
{
protected:
    // At 34 books to a page, 120 books fill three pages and put 18 on a fourth. The library member
    // is already built when this body runs.
    ExportAllBooksToPDFFailureTest() { AddNumberedBooks(library, 120); }

    // Expects the target to hold the text from WriteOlderExport and to be alone in its folder, so
    // a test must remove any other file it put there first.
    void ExpectOlderFileKept(const QString& target, const char* messagePart)
    {
        ASSERT_EQ(services.Messages().size(), 1);
        const std::string message = services.Messages()[0].toStdString();
        EXPECT_THAT(message, ::testing::StartsWith("Error: "));
        EXPECT_THAT(message, ::testing::HasSubstr(messagePart));
        EXPECT_EQ(FileBytes(target), QByteArray("older export"));
        // The leading colons reach the free function; the fixture's own FolderEntries takes no
        // argument and would hide it.
        EXPECT_THAT(::FolderEntries(QFileInfo(target).path()), ElementsAre(QFileInfo(target).fileName()));
    }

    // The file is closed and flushed when the local QFile goes out of scope. Opening for writing
    // alone truncates, so this also resets a target that an export has replaced.
    static void WriteOlderExport(const QString& target)
    {
        QFile old(target);
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        old.write("older export");
    }

    TempLibrary library{false};
};

// A limit of three quarters of the whole lets the scratch parts through on
// a machine of several cores and stops the joined file; on one core the one
// part is stopped. Either way the export fails as a whole. How the pages
// fall into parts depends on the threads' timing, and with it the joined
// file's size: an export that fitted under the limit came out smaller than
// the one measured, and its own size sets the next limit.
TEST_F(ExportAllBooksToPDFFailureTest, AFullDiskIsReportedAndKeepsTheOlderFile)
{
    services.AnswerSaveDialogWith(output.filePath(QStringLiteral("Measure.pdf")));
    ASSERT_FALSE(ExportAllBooksToPDF(library.Address(), nullptr).isEmpty());
    qint64 wholeSize = QFileInfo(output.filePath(QStringLiteral("Measure.pdf"))).size();
    // The measured file must go, since ExpectOlderFileKept allows only the target in this folder.
    QFile::remove(output.filePath(QStringLiteral("Measure.pdf")));

    QString shown;
    for (int attempt = 0; attempt < 5; ++attempt) {
        // Written anew on each attempt, because an export that fitted under the limit has replaced
        // it.
        WriteOlderExport(Target());
        services.Clear();
        services.AnswerSaveDialogWith(Target());
        {
            // Multiplying first keeps the integer division from yielding zero. With a measured
            // 40000 bytes the limit is 30000; if an export then fits with 28000, the next limit is
            // 21000. The inner block ends the limit before the loop goes on.
            const FileSizeLimit full(rlim_t(wholeSize * 3 / 4));
            shown = ExportAllBooksToPDF(library.Address(), nullptr);
        }
        if (shown.isEmpty())
            break;
        wholeSize = QFileInfo(Target()).size();
    }

    // Still holds a path if all five attempts fitted, and the test then fails here.
    EXPECT_EQ(shown, QString());
    ExpectOlderFileKept(Target(), "Cannot write ");
}

TEST_F(ExportAllBooksToPDFFailureTest, ARealFullDiskIsReportedAndKeepsTheOlderFile)
{
    // The 24576 bytes hold the short older file but run out during the export.
    const SmallFileSystem disk(24 * 1024);
    if (!disk.Mounted())
        GTEST_SKIP() << "mounting a small file system needs root";
    const QString target = disk.FilePath(QStringLiteral("Tomekeep.pdf"));
    WriteOlderExport(target);
    services.AnswerSaveDialogWith(target);

    EXPECT_EQ(ExportAllBooksToPDF(library.Address(), nullptr), QString());

    // The temporary string lives until the whole call ends, so the pointer stays valid inside the
    // helper.
    ExpectOlderFileKept(target, QStringLiteral("Cannot write %1: ").arg(target).toStdString().c_str());
    EXPECT_THAT(services.Messages()[0].toStdString(), ::testing::HasSubstr("No space left on device"));
}

TEST_F(ExportAllBooksToPDFFailureTest, TheLibraryItselfIsNoTarget)
{
    const QString link = output.filePath(QStringLiteral("Tomekeep.pdf"));
    ASSERT_TRUE(QFile::link(library.Path(), link));
    const QByteArray before = FileBytes(library.Path());
    // The link has another path but leads to the same file, so comparing the path texts alone
    // would miss it.
    for (const QString& target : {library.Path(), link}) {
        SCOPED_TRACE(target.toStdString());
        services.Clear();
        services.AnswerSaveDialogWith(target);

        EXPECT_EQ(ExportAllBooksToPDF(library.Address(), nullptr), QString());

        ASSERT_EQ(services.Messages().size(), 1);
        EXPECT_THAT(services.Messages()[0].toStdString(), ::testing::HasSubstr("is a library that Tomekeep has open"));
    }
    EXPECT_EQ(FileBytes(library.Path()), before);
}
