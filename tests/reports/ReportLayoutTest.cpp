/*
 * Checks the report's layout at two levels. FitTextRooms works out how far each text may spread on
 * its line, and painting into an image shows that ink stays within that room. A full run over 70
 * books then checks the pages: bands of header, bodies and footer, in order and at their places.
 * Positions are in inches from the left or top edge, and pixels or points are converted to match.
 */
#include "reports/ReportBooks.h"

#include "platform/db/sqlite/SQLiteDatabase.h"
#include "reports/BookQuery.h"
#include "reports/ReportCanvas.h"
#include "support/TempLibrary.h"

#include <QBuffer>
#include <QImage>
#include <QPainter>
#include <QPdfWriter>
#include <gmock/gmock.h>

namespace {
// The page is 758 by 578 points, about 10.53 by 8.03 inches, the same size the PDF writer is given
// in the paging test.
constexpr double PageWidth = 758 / 72.0;
constexpr double PageHeight = 578 / 72.0;

struct Room
{
    double Left, Right;
    // The edges are results of floating-point sums, so they are compared with a small tolerance
    // and not bit by bit.
    bool operator==(const Room& other) const
    {
        return qAbs(Left - other.Left) < 1e-9 && qAbs(Right - other.Right) < 1e-9;
    }
};

void PrintTo(const Room& room, std::ostream* out)
{
    *out << '[' << room.Left << ", " << room.Right << ']';
}

Room RoomOf(const ReportText* text)
{
    return {text->RoomLeft, text->RoomRight};
}

// Whether any pixel between the two distances from the left edge is dark.
bool InkBetween(const QImage& image, double leftInches, double rightInches)
{
    // The resolution comes from the image itself, so its dots per meter must be set before this is
    // called.
    const int dotsPerInch = image.logicalDpiX();
    for (int x = int(leftInches * dotsPerInch); x < int(rightInches * dotsPerInch) && x < image.width(); ++x)
        for (int y = 0; y < image.height(); ++y)
            if (qGray(image.pixel(x, y)) < 128)
                return true;
    return false;
}
} // namespace

TEST(ReportLayoutTest, TextMayUseTheFreeRoomOnItsLineUpToTheNextItem)
{
    ReportBooks report;
    // The rooms are read further down, so each section has to be fitted first.
    report.PageHeader->FitTextRooms(PageWidth);
    report.Body->FitTextRooms(PageWidth);
    report.PageFooter->FitTextRooms(PageWidth);

    EXPECT_EQ(RoomOf(report.lblTomekeep), (Room{0, 2.0}));
    // Rooms of neighbours may overlap: this one starts at 1.55 although the title's runs to 2.0,
    // since both may use the free space between them.
    EXPECT_EQ(RoomOf(report.lblDate), (Room{1.55, 2.4}));
    EXPECT_EQ(RoomOf(report.dteDate), (Room{2.38, PageWidth}));
    EXPECT_EQ(RoomOf(report.lblBookName), (Room{0, 1.44}));
    EXPECT_EQ(RoomOf(report.fldBookName), (Room{0, 1.44}));
    EXPECT_EQ(RoomOf(report.fldSeriesNumber), (Room{3.59, 4.35}));
    EXPECT_EQ(RoomOf(report.fldShelfLocation), (Room{9.3, PageWidth}));
    EXPECT_EQ(RoomOf(report.lblPage), (Room{0, 8.85}));
    EXPECT_EQ(RoomOf(report.pgnPage), (Room{8.81, PageWidth}));
}

TEST(ReportLayoutTest, LongTextEndsWhereTheNeighbourBegins)
{
    const struct
    {
        ReportText::Alignment Alignment;
        bool Underline;
        double Left;
        double InkFrom, InkTo; // where the long text must show, and nowhere else
    } cases[] = {
        // A left-aligned text runs on to the right, up to the neighbour at 2.0.
        {ReportText::Alignment::Left, false, 1.0, 1.0, 2.0},
        // A right-aligned one runs on to the left, down to the neighbour ending at 1.0.
        {ReportText::Alignment::Right, false, 3.0, 1.0, 3.5},
        // An underline is as long as the text that shows.
        {ReportText::Alignment::Left, true, 1.0, 1.0, 2.0},
    };
    for (const auto& c : cases) {
        ReportSection section(QStringLiteral("Body"), 0.3);
        auto* text = section.Add(std::make_unique<ReportField>(QStringLiteral("fldLong"), QStringLiteral("Long")));
        text->Left = c.Left;
        // The box is far narrower than the text. In the first case it covers 1.0 to 1.5, so ink up
        // to 2.0 can only come from the free room.
        text->Width = 0.5;
        text->Height = 0.2;
        text->TextAlignment = c.Alignment;
        text->Underline = c.Underline;
        // Empty neighbours: any ink beside the text is the long text's own.
        auto* before = section.Add(std::make_unique<ReportField>(QStringLiteral("fldBefore"), QStringLiteral("A")));
        before->Left = 0.5;
        before->Width = 0.5;
        before->Height = 0.2;
        auto* after = section.Add(std::make_unique<ReportField>(QStringLiteral("fldAfter"), QStringLiteral("B")));
        // The right-aligned box ends at 3.5, so its right neighbour stands clear at 3.6 and the
        // room to the left is what gets tested.
        after->Left = c.Alignment == ReportText::Alignment::Left ? 2.0 : 3.6;
        after->Width = 0.5;
        after->Height = 0.2;
        section.FitTextRooms(4.0);

        QImage image(400, 30, QImage::Format_RGB32);
        // 100 dots per inch, given per meter: 400 pixels make the 4.0 inches passed to
        // FitTextRooms, and 30 pixels the section's 0.3.
        image.setDotsPerMeterX(qRound(100 / 0.0254));
        image.setDotsPerMeterY(qRound(100 / 0.0254));
        image.fill(Qt::white);
        const QString date;
        QPainter painter(&image);
        ReportCanvas canvas(painter);
        // The values follow the order in which the fields were added: the long text, then two
        // empty ones.
        section.Paint(canvas, 0, BandContext{{QString(80, u'W'), QString(), QString()}, 1, date});
        // The text has to be painted before the painter ends, and the painter has to end before
        // the pixels are read.
        canvas.PaintText();
        painter.end();

        SCOPED_TRACE(std::to_string(int(c.Alignment)) + (c.Underline ? " underlined" : ""));
        EXPECT_TRUE(InkBetween(image, c.InkFrom, c.InkTo));
        EXPECT_FALSE(InkBetween(image, 0, c.InkFrom));
        EXPECT_FALSE(InkBetween(image, c.InkTo, 4.0));
    }
}

TEST(ReportLayoutTest, PagesHoldHeaderBodiesThatFitAndFooterAtTheFoot)
{
    TempLibrary library(false);
    // The series number keeps the books in counting order; by title as text, "Title 10" would come
    // before "Title 2".
    for (int number = 1; number <= 70; ++number)
        library.AddBook({{QStringLiteral("BookName"), QStringLiteral("Title %1").arg(number)},
                         {QStringLiteral("SeriesNumber"), number}});
    SQLiteDatabase database(library.Path());
    const RowSetPtr books = SelectBooksInReportOrder(database);
    QBuffer pdf;
    pdf.open(QIODevice::WriteOnly);
    QPdfWriter writer(&pdf);
    // Portrait keeps width and height as given, although the page is wider than high; Landscape
    // would swap them.
    writer.setPageLayout(QPageLayout(QPageSize(QSizeF(758, 578), QPageSize::Point), QPageLayout::Portrait, {}));
    ReportBooks report;
    // Each page as it was when the layout told it finished.
    std::vector<std::pair<const ReportPage*, std::size_t>> told;
    const auto laidOut = [&](const ReportPage& page) { told.emplace_back(&page, page.Bands.size()); };

    ASSERT_TRUE(report.Run(*books, writer, {}, laidOut));

    // Adding at the end of a deque leaves its elements where they are, so the page addresses noted
    // during the run can still be compared.
    const std::deque<ReportPage>& pages = report.Document.Pages;
    ASSERT_EQ(pages.size(), 3u);
    ASSERT_EQ(told.size(), 3u);
    // Counts on across pages, so a book lost or repeated at a page break shifts the titles that
    // follow.
    int bodies = 0;
    for (std::size_t index = 0; index < pages.size(); ++index) {
        SCOPED_TRACE(index);
        const std::vector<ReportBand>& bands = pages[index].Bands;
        EXPECT_EQ(pages[index].Number, int(index) + 1);
        // Told in order, whole, and still where it was.
        EXPECT_EQ(told[index], std::make_pair(&pages[index], bands.size()));
        ASSERT_GE(bands.size(), 3u);
        EXPECT_EQ(bands.front().Section, report.PageHeader);
        EXPECT_EQ(bands.front().Top, 0);
        EXPECT_EQ(bands.back().Section, report.PageFooter);
        EXPECT_NEAR(bands.back().Top, PageHeight - 0.5, 0.01);
        for (std::size_t body = 1; body + 1 < bands.size(); ++body) {
            EXPECT_EQ(bands[body].Section, report.Body);
            EXPECT_NEAR(bands[body].Top, 0.69 + 0.2 * double(body - 1), 1e-9);
            EXPECT_EQ(bands[body].Values.value(0), QStringLiteral("Title %1").arg(++bodies));
        }
        // With 34 books the last body ends at 0.69 + 34 * 0.2 = 7.49, above the footer at about
        // 7.53. A 35th would end at 7.69.
        EXPECT_LE(bands[bands.size() - 2].Top + 0.2, bands.back().Top);
    }
    // Full pages take 34 books; the third holds the remaining two.
    EXPECT_EQ(pages[0].Bands.size(), 36u);
    EXPECT_EQ(bodies, 70);
}
