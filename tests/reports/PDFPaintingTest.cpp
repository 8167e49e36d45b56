#include "reports/PDFPainting.h"

#include "platform/files/OutputError.h"
#include "platform/files/ReplacingFile.h"
#include "reports/ExternalReaders.h"
#include "reports/PDFJoin.h"
#include "reports/ReportSection.h"
#include "support/OutputFaults.h"

#include <QFileInfo>
#include <QTemporaryDir>
#include <chrono>
#include <gmock/gmock.h>
#include <thread>

using ::testing::ContainsRegex;

namespace {
// Seven pages, each showing its number and a value of its own.
class PDFPartsTest : public ::testing::Test
{
protected:
    PDFPartsTest()
    {
        auto* number = section.Add(std::make_unique<ReportPageNumberLabel>(QStringLiteral("pgnPage")));
        number->Left = 1;
        number->Width = 1;
        number->Height = 0.3;
        auto* value = section.Add(std::make_unique<ReportField>(QStringLiteral("fldName"), QStringLiteral("Name")));
        value->Left = 3;
        value->Width = 2;
        value->Height = 0.3;
        section.FitTextRooms(PageWidth);
        for (int page = 1; page <= 7; ++page)
            document.Pages.push_back({page, {{&section, 1.0, {QStringLiteral("Leaf%1").arg(page)}}}});
    }

    // Paints the pages, handing them over one at a time as the layout does,
    // with a pause after each when the layout is slow.
    PDFParts Paint(int partCount, const ReportDocument::Progress& progress,
                   std::chrono::milliseconds pause = std::chrono::milliseconds(0))
    {
        PDFPainting painting(document, setup, partCount);
        for (const ReportPage& page : document.Pages) {
            painting.Add(page);
            std::this_thread::sleep_for(pause);
        }
        return painting.Finish(progress);
    }

    static constexpr double PageWidth = 758 / 72.0;
    const PDFSetup setup{QPageLayout(QPageSize(QSizeF(758, 578), QPageSize::Point, QString(), QPageSize::ExactMatch),
                                     QPageLayout::Portrait, QMarginsF()),
                         QStringLiteral("Parts"), QStringLiteral("Tomekeep")};
    ReportSection section{QStringLiteral("Body"), 0.5};
    ReportDocument document;
    QTemporaryDir output;
};
} // namespace

// However the pages come, before or while the parts paint, and however many
// parts share them, every page is painted once and the parts join in order.
TEST_F(PDFPartsTest, PartsJoinIntoEveryPageInOrder)
{
    for (const int pauseMs : {0, 5})
        for (const int partCount : {1, 3, 7, 12}) {
            SCOPED_TRACE(std::to_string(partCount) + " parts, pages " + std::to_string(pauseMs) + " ms apart");
            int lastReported = 0;
            const PDFParts parts = Paint(
                partCount,
                [&](int painted) {
                    lastReported = painted;
                    return true;
                },
                std::chrono::milliseconds(pauseMs));
            ASSERT_GE(parts.size(), 1u);
            ASSERT_LE(parts.size(), std::size_t(std::min(partCount, 7)));
            EXPECT_EQ(lastReported, 7);

            const QString joined = output.filePath(QStringLiteral("joined.pdf"));
            ReplacingFile file(joined);
            JoinPDFsWithAuthor(parts, file.Stream(), joined, QStringLiteral("Tomekeep"));
            file.Commit();

            const std::string information = RunReader(QStringLiteral("pdfinfo"), {joined}).toStdString();
            EXPECT_THAT(information, ContainsRegex("Pages: +7\n"));
            EXPECT_THAT(information, ContainsRegex("Title: +Parts\n"));
            EXPECT_THAT(information, ContainsRegex("Author: +Tomekeep\n"));
            for (int page = 1; page <= 7; ++page)
                EXPECT_THAT(PdfText(joined, page, page).toStdString(),
                            ContainsRegex(QStringLiteral("\\b%1 +Leaf%1\\b").arg(page).toStdString()));
        }
}

TEST_F(PDFPartsTest, StoppedProgressLeavesNoParts)
{
    // The progress is asked at the latest when the parts are done.
    EXPECT_TRUE(Paint(2, [](int) { return false; }).empty());
}

// qpdf flushes its stream at the end without looking for an error: a disk
// that fills up within the last bytes must still be found, and the older
// file kept. Joining the same parts twice gives the same size, so the limit
// falls on the very last byte.
TEST_F(PDFPartsTest, AJoinCutShortAtItsLastByteKeepsTheOlderFile)
{
    const PDFParts parts = Paint(3, {});
    const QString measured = output.filePath(QStringLiteral("measured.pdf"));
    {
        ReplacingFile file(measured);
        JoinPDFsWithAuthor(parts, file.Stream(), measured, QStringLiteral("Tomekeep"));
        file.Commit();
    }
    const qint64 wholeSize = QFileInfo(measured).size();
    const QString target = output.filePath(QStringLiteral("joined.pdf"));
    QFile older(target);
    ASSERT_TRUE(older.open(QIODevice::WriteOnly));
    older.write("older export");
    older.close();

    try {
        ReplacingFile file(target);
        const FileSizeLimit full(rlim_t(wholeSize - 1));
        JoinPDFsWithAuthor(parts, file.Stream(), target, QStringLiteral("Tomekeep"));
        file.Commit();
        ADD_FAILURE() << "the cut-short file was committed";
    } catch (const OutputError& error) {
        EXPECT_THAT(error.Message().toStdString(), ::testing::HasSubstr("Cannot write " + target.toStdString()));
    }
    EXPECT_EQ(FileBytes(target), QByteArray("older export"));
    EXPECT_THAT(FolderEntries(output.path()), ::testing::ElementsAre("joined.pdf", "measured.pdf"));
}
