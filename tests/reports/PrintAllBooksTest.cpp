/*
 * Runs PrintAllBooks with a scripted printer dialog that sends the pages to a PDF file, which is
 * then read back as text. The dialog notes the printer's settings as they arrive, so the tests can
 * tell what PrinterSetup.txt and the defaults selected. That file is looked up in the working
 * directory, which belongs to the whole process; the fixture therefore moves into a temporary
 * folder and back again. The setup file and the dialog's answer have to be in place before the
 * call.
 */
#include "reports/PrintAllBooks.h"

#include "reports/ExternalReaders.h"
#include "reports/ReportOrderBooks.h"
#include "support/RecordingServices.h"
#include "support/TempLibrary.h"

#include <QDir>
#include <QFile>
#include <QPrinter>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <gmock/gmock.h>

using ::testing::ContainsRegex;

namespace {
// The user at the printer dialog: notes what the dialog was offered, turns
// the page to landscape as the reminder asks, and prints to a PDF file.
class PrinterDialogToFile : public RecordingServices
{
public:
    struct Offer
    {
        QPageLayout::Orientation Orientation;
        QPageSize::PageSizeId Paper;
        int Copies;
    };

    explicit PrinterDialogToFile(QString file) : file_(std::move(file)) {}

    bool ShowPrinterDialog(QPrinter& printer, QWidget* parent) override
    {
        // Noted before the setters below run; afterwards the orientation would read landscape
        // whatever the dialog had been offered.
        Offers.push_back(
            {printer.pageLayout().orientation(), printer.pageLayout().pageSize().id(), printer.copyCount()});
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(file_);
        printer.setPageOrientation(QPageLayout::Landscape);
        // The base class records the call and gives the queued answer, so a cancelled dialog is
        // still noted in Offers and in Calls().
        return RecordingServices::ShowPrinterDialog(printer, parent);
    }

    std::vector<Offer> Offers;

private:
    QString file_;
};

class PrintAllBooksTest : public ::testing::Test
{
protected:
    // The printer settings file is looked for in the working directory.
    void SetUp() override
    {
        previousDirectory = QDir::currentPath();
        ASSERT_TRUE(QDir::setCurrent(workingDirectory.path()));
    }
    // Runs before the members are destroyed, so the temporary folder is no longer the current one
    // when it is removed.
    void TearDown() override { QDir::setCurrent(previousDirectory); }

    void WritePrinterSetup(const QByteArray& text)
    {
        // The relative name lands in the temporary folder that SetUp made current. The file closes
        // on return, so the text is on the disk before the printing starts.
        QFile file(QStringLiteral("PrinterSetup.txt"));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(text);
    }

    QString Printed() const { return output.filePath(QStringLiteral("printed.pdf")); }

    QTemporaryDir workingDirectory;
    QTemporaryDir output;
    QString previousDirectory;
    // Printed() reads output, so output has to be declared above this member; scope in turn needs
    // services.
    PrinterDialogToFile services{Printed()};
    ScopedServices scope{services};
};

// Carries the prefix under which Calls() lists a message box.
const QString Reminder = QStringLiteral("MessageBox: In the next screen set your printer to landscape");
} // namespace

TEST_F(PrintAllBooksTest, PrintsEveryBookInReportOrderAfterTheReminder)
{
    TempLibrary library(false);
    AddBooksInMixedOrder(library);
    services.AnswerPrinterDialogWith(true);

    PrintAllBooks(library.Address(), nullptr);

    // The list is in order of the calls, so the reminder must come before the dialog.
    EXPECT_EQ(services.Calls(), (QStringList{Reminder, QStringLiteral("PrinterDialog")}));
    const QString text = PdfText(Printed());
    EXPECT_THAT(text.toStdString(), ContainsRegex("Book Name +Author +Series"));
    EXPECT_THAT(text.toStdString(), ContainsRegex("Page # +1\\b"));
    QStringList titles;
    // The word boundary keeps "Book N" from matching inside the heading "Book Name".
    for (auto match = QRegularExpression(QStringLiteral("Book [A-Z]\\b")).globalMatch(text); match.hasNext();)
        titles << match.next().captured();
    EXPECT_EQ(titles, TitlesInReportOrder());
}

TEST_F(PrintAllBooksTest, PrinterSetupFilePreselectsTheDialogWhilePresent)
{
    TempLibrary library;
    // One answer for each of the two calls below. Both decline, which is enough because the offer
    // is noted before the answer.
    services.AnswerPrinterDialogWith(false);
    services.AnswerPrinterDialogWith(false);

    WritePrinterSetup("# the office printer\norientation = landscape\npaper = A4\ncopies = 3\n");
    PrintAllBooks(library.Address(), nullptr);
    // With the file gone, the second call must fall back to the defaults, which shows that
    // settings from the first are not carried over.
    QFile::remove(QStringLiteral("PrinterSetup.txt"));
    PrintAllBooks(library.Address(), nullptr);

    EXPECT_EQ(services.Calls(),
              (QStringList{Reminder, QStringLiteral("PrinterDialog"), Reminder, QStringLiteral("PrinterDialog")}));
    ASSERT_EQ(services.Offers.size(), 2u);
    EXPECT_EQ(services.Offers[0].Orientation, QPageLayout::Landscape);
    EXPECT_EQ(services.Offers[0].Paper, QPageSize::A4);
    EXPECT_EQ(services.Offers[0].Copies, 3);
    // The default paper depends on the system, so it is taken from a fresh printer instead of
    // being written down here.
    const QPrinter defaults(QPrinter::HighResolution);
    EXPECT_EQ(services.Offers[1].Orientation, QPageLayout::Landscape);
    EXPECT_EQ(services.Offers[1].Paper, defaults.pageLayout().pageSize().id());
    EXPECT_EQ(services.Offers[1].Copies, 1);
}

TEST_F(PrintAllBooksTest, DialogOffersLandscapeUnlessTheSetupFileAsksOtherwise)
{
    TempLibrary library;
    const struct
    {
        QByteArray SetupFile; // none when empty
        QPageLayout::Orientation Offered;
    } cases[] = {
        {{}, QPageLayout::Landscape},
        {"paper = A4\n", QPageLayout::Landscape},
        {"orientation = portrait\n", QPageLayout::Portrait},
    };
    for (const auto& [setupFile, offered] : cases) {
        // Removes what the previous case wrote, so the order of the cases does not matter.
        QFile::remove(QStringLiteral("PrinterSetup.txt"));
        if (!setupFile.isEmpty())
            WritePrinterSetup(setupFile);
        // Leaves exactly one offer per case, the one checked at index 0.
        services.Offers.clear();
        // No answer is queued, so the dialog counts as cancelled and nothing is printed.
        PrintAllBooks(library.Address(), nullptr);
        ASSERT_EQ(services.Offers.size(), 1u) << setupFile.toStdString();
        EXPECT_EQ(services.Offers[0].Orientation, offered) << setupFile.toStdString();
    }
}

TEST_F(PrintAllBooksTest, CancelledPrinterDialogPrintsNothingAndReleasesTheLibrary)
{
    TempLibrary library;

    PrintAllBooks(library.Address(), nullptr);

    EXPECT_EQ(services.Calls(), (QStringList{Reminder, QStringLiteral("PrinterDialog")}));
    // The dialog had already set this file name on the printer, so a file here would mean that
    // painting began despite the cancel.
    EXPECT_FALSE(QFile::exists(Printed()));
    // A row set left open would hold a read lock on the file.
    EXPECT_NO_THROW(library.Execute(QStringLiteral("BEGIN EXCLUSIVE; COMMIT;")));
}

TEST_F(PrintAllBooksTest, StopsWithTheMessageWhenThereIsNothingToPrint)
{
    TempLibrary empty(false);
    TempLibrary withoutBooksTable;
    // Leaves a database that opens but fails at the query, a different path from the missing file
    // and the empty table.
    withoutBooksTable.Execute(QStringLiteral("DROP TABLE Books"));
    const struct
    {
        QString LibraryFile;
        QString Message;
    } cases[] = {
        {output.filePath(QStringLiteral("missing.sqlite")), QStringLiteral("Database not found.")},
        {empty.Path(), QStringLiteral("No books found for the specified date range.")},
        {withoutBooksTable.Path(), QStringLiteral("Database Error: 1\n\nno such table: Books")},
    };
    for (const auto& [libraryFile, message] : cases) {
        services.Clear();
        // The dialog would accept, so if the checks let a case through, a file would be printed
        // and the last check would find it.
        services.AnswerPrinterDialogWith(true);
        PrintAllBooks(LibraryAddress::Parse(libraryFile), nullptr);
        // The message stands alone, without the reminder or the dialog, so the library must be
        // checked before the user is asked anything.
        EXPECT_EQ(services.Calls(), QStringList{QStringLiteral("MessageBox: ") + message});
    }
    EXPECT_FALSE(QFile::exists(output.filePath(QStringLiteral("missing.sqlite"))));
    EXPECT_FALSE(QFile::exists(Printed()));
}
