/*
 * Paints a document of seven pages into several PDF files, joins them and reads the result with
 * outside programs to see that no page is lost or out of order. The fixture builds one section
 * that all pages share; each page adds its own number and value, which makes it recognisable in
 * the joined file.
 */
#include "reports/PDFParts.h"

#include "ExternalReaders.h"
#include "reports/PDFJoin.h"
#include "reports/ReportSection.h"

#include <QTemporaryDir>
#include <gmock/gmock.h>

using ::testing::ContainsRegex;

namespace
{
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
        // Each page keeps the address of the fixture's section, so the section must outlive the
        // document's use. Page 3 carries the value "Leaf3".
        for (int page = 1; page <= 7; ++page)
            document.Pages.push_back({ page, { { &section, 1.0, { QStringLiteral("Leaf%1").arg(page) } } } });
    }

    static constexpr double PageWidth = 758 / 72.0;
    // The exact match keeps Qt from replacing 758 x 578 points with a standard paper size close to
    // it.
    const PDFSetup setup{ QPageLayout(QPageSize(QSizeF(758, 578), QPageSize::Point, QString(), QPageSize::ExactMatch),
                                      QPageLayout::Portrait, QMarginsF()),
                          QStringLiteral("Parts"), QStringLiteral("Tomekeep") };
    ReportSection section{ QStringLiteral("Body"), 0.5 };
    ReportDocument document;
    QTemporaryDir output;
};
}

TEST_F(PDFPartsTest, PartsJoinIntoEveryPageInOrder)
{
    // Covers a single part, fewer parts than pages, one for each page, and more parts than pages.
    for (const int partCount : { 1, 3, 7, 12 })
    {
        SCOPED_TRACE(partCount);
        int lastReported = 0;
        const PDFParts parts = PaintPDFParts(document, setup, partCount, [&](int painted) {
            lastReported = painted;
            return true;
        });
        // A part without a page is not made: asking for 12 parts of 7 pages gives 7.
        ASSERT_EQ(parts.size(), std::size_t(std::min(partCount, 7)));
        EXPECT_LE(lastReported, 7);

        QStringList names;
        for (const auto& part : parts)
            names << part->fileName();
        const QString joined = output.filePath(QStringLiteral("joined.pdf"));
        JoinPDFsWithAuthor(names, joined, QStringLiteral("Tomekeep"));

        const std::string information = RunReader(QStringLiteral("pdfinfo"), { joined }).toStdString();
        EXPECT_THAT(information, ContainsRegex("Pages: +7\n"));
        EXPECT_THAT(information, ContainsRegex("Title: +Parts\n"));
        EXPECT_THAT(information, ContainsRegex("Author: +Tomekeep\n"));
        // The number fills both places of the pattern, so page 3 must show "3" followed by
        // "Leaf3". This ties the printed page number to the page's own value.
        for (int page = 1; page <= 7; ++page)
            EXPECT_THAT(PdfText(joined, page, page).toStdString(),
                        ContainsRegex(QStringLiteral("\\b%1 +Leaf%1\\b").arg(page).toStdString()));
    }
}

// A progress function that answers false stops the painting, and the caller gets an empty list and
// not the parts done so far.
TEST_F(PDFPartsTest, StoppedProgressLeavesNoParts)
{
    // The progress is asked at the latest when the parts are done.
    EXPECT_TRUE(PaintPDFParts(document, setup, 2, [](int) { return false; }).empty());
}
