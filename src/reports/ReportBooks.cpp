/*
 * Builds the fixed layout of the book report: a page header with title, date and column headings,
 * a one-line body for each book, and a footer with the page number. The constructor creates the
 * sections, which the base class owns, while the members keep plain pointers into them.
 * Report::Run later matches the body's fields to the columns of the row set by name. Positions are
 * inches from the section's top left corner, so the header and body columns have to be kept in
 * step by hand.
 */
#include "reports/ReportBooks.h"

namespace {
using Alignment = ReportText::Alignment;

struct TextPlace
{
    // The callers fill this by position in braces, so the order of the members matters; those that
    // leave out the last two get plain, left-aligned text.
    double Left, Top, Width, Height;
    double Size;
    bool Bold = false;
    Alignment Align = Alignment::Left;
};

// Keeps the item's own type, so the caller gets back a label, field, date or page number pointer
// without a cast. The section takes the item over, and the pointer is good only as long as the
// section.
template <typename Text>
Text* AddText(ReportSection& section, std::unique_ptr<Text> item, const TextPlace& place)
{
    item->Left = place.Left;
    item->Top = place.Top;
    item->Width = place.Width;
    item->Height = place.Height;
    item->FontSize = place.Size;
    item->Bold = place.Bold;
    item->TextAlignment = place.Align;
    return section.Add(std::move(item));
}

ReportLabel* AddLabel(ReportSection& section, const QString& name, const QString& text, const TextPlace& place)
{
    return AddText(section, std::make_unique<ReportLabel>(name, text), place);
}

// The column headings share one line, 12 points, plain. A heading wider
// than its column is set smaller: cut short, it would no longer name it.
ReportLabel* AddColumnHeading(ReportSection& section, const QString& name, const QString& text, double left,
                              double width)
{
    // The headings end at 0.55 + 0.14 = 0.69, exactly the height of the header section.
    ReportLabel* heading = AddLabel(section, name, text, {left, 0.55, width, 0.14, 12});
    heading->ShrinksToFit = true;
    return heading;
}

// Every field sits on the body's one line, 12 points, plain, and shows the
// column it is named after.
ReportField* AddField(ReportSection& section, const QString& column, double left, double width,
                      Alignment align = Alignment::Left)
{
    // The column name does double duty: "BookName" gives an item called fldBookName that reads the
    // column BookName. A name the row set lacks makes Run throw.
    return AddText(section, std::make_unique<ReportField>(QStringLiteral("fld") + column, column),
                   {left, 0.05, width, 0.14, 12, false, align});
}

// A number too wide for its column is set smaller rather than cut.
ReportField* AddNumberField(ReportSection& section, const QString& column, double left, double width,
                            Alignment align = Alignment::Left)
{
    ReportField* field = AddField(section, column, left, width, align);
    field->ShrinksToFit = true;
    return field;
}
} // namespace

ReportBooks::ReportBooks()
{
    BuildPageHeader();
    BuildBody();
    BuildPageFooter();
    // Body is copied into the group as a pointer, so BuildBody has to run first. Header and footer
    // stay out of the group, or they would be printed once for every row.
    AddGroup({QStringLiteral("detailGroup"), {Body}});
}

void ReportBooks::BuildPageHeader()
{
    ReportSection& header = *AddSection(std::make_unique<ReportSection>(QStringLiteral("PageHeader"), 0.69));
    lblTomekeep =
        AddLabel(header, QStringLiteral("lblTomekeep"), QStringLiteral("Tomekeep"), {0.35, 0.27, 1.2, 0.25, 20, true});
    // Right-aligned up to 2.0 + 0.38 = 2.38, so the word ends just before the date, which starts
    // at 2.4.
    lblDate = AddLabel(header, QStringLiteral("lblDate"), QStringLiteral("Date:"),
                       {2.0, 0.32, 0.38, 0.14, 16, true, Alignment::Right});
    dteDate = AddText(header, std::make_unique<ReportDateLabel>(QStringLiteral("dteDate")),
                      {2.4, 0.32, 0.56, 0.14, 16, true});
    dteDate->Underline = true;

    // The headings start where their fields do in BuildBody, except Format, 0.04 further left, and
    // the last three, 0.05 further left. A column moved here has to move there too.
    lblBookName = AddColumnHeading(header, QStringLiteral("lblBookName"), QStringLiteral("Book Name"), 0.34, 1.0);
    lblAuthor = AddColumnHeading(header, QStringLiteral("lblAuthor"), QStringLiteral("Author"), 1.44, 1.0);
    lblSeries = AddColumnHeading(header, QStringLiteral("lblSeries"), QStringLiteral("Series"), 2.59, 1.0);
    lblSeriesNumber =
        AddColumnHeading(header, QStringLiteral("lblSeriesNumber"), QStringLiteral("Series Number"), 3.65, 0.62);
    lblPublisher = AddColumnHeading(header, QStringLiteral("lblPublisher"), QStringLiteral("Publisher"), 4.35, 0.95);
    lblISBN = AddColumnHeading(header, QStringLiteral("lblISBN"), QStringLiteral("ISBN"), 5.32, 0.5);
    lblFormat = AddColumnHeading(header, QStringLiteral("lblFormat"), QStringLiteral("Format"), 5.96, 0.5);
    lblPagesHours =
        AddColumnHeading(header, QStringLiteral("lblPagesHours"), QStringLiteral("Pages/Hours"), 6.55, 0.53);
    lblOnlineLocation =
        AddColumnHeading(header, QStringLiteral("lblOnlineLocation"), QStringLiteral("Online Location"), 7.15, 1.0);
    lblRoom = AddColumnHeading(header, QStringLiteral("lblRoom"), QStringLiteral("Room"), 8.25, 1.0);
    lblShelfLocation =
        AddColumnHeading(header, QStringLiteral("lblShelfLocation"), QStringLiteral("Shelf Location"), 9.35, 1.0);

    // Drawn on the section's lower edge at 0.69, where the first body of the page begins.
    linHeaderBottom = header.Add(
        std::make_unique<ReportLine>(QStringLiteral("linHeaderBottom"), QPointF(0.26, 0.69), QPointF(10.35, 0.69)));
    // Run takes header and footer from these base class pointers; a section that is merely added
    // is not printed.
    PageHeader = &header;
}

void ReportBooks::BuildBody()
{
    // The height is also the distance from one book to the next: five lines to the inch.
    Body = AddSection(std::make_unique<ReportSection>(QStringLiteral("Body"), 0.2));
    // Left plus width has to stay below the next column's left. Publisher is the tightest, ending
    // at 4.35 + 0.95 = 5.30 with ISBN starting at 5.32.
    fldBookName = AddField(*Body, QStringLiteral("BookName"), 0.34, 1.0);
    fldAuthor = AddField(*Body, QStringLiteral("Author"), 1.44, 1.0);
    fldSeries = AddField(*Body, QStringLiteral("Series"), 2.59, 1.0);
    fldSeriesNumber = AddNumberField(*Body, QStringLiteral("SeriesNumber"), 3.65, 0.62, Alignment::Centre);
    fldPublisher = AddField(*Body, QStringLiteral("Publisher"), 4.35, 0.95);
    fldISBN = AddNumberField(*Body, QStringLiteral("ISBN"), 5.32, 0.5);
    fldFormat = AddField(*Body, QStringLiteral("Format"), 6.0, 0.5);
    fldPagesHours = AddNumberField(*Body, QStringLiteral("PagesHours"), 6.55, 0.53, Alignment::Centre);
    fldOnlineLocation = AddField(*Body, QStringLiteral("OnlineLocation"), 7.2, 1.0);
    fldRoom = AddField(*Body, QStringLiteral("Room"), 8.3, 1.0);
    fldShelfLocation = AddField(*Body, QStringLiteral("ShelfLocation"), 9.4, 1.0);

    // The text ends at 0.05 + 0.14 = 0.19, so the line runs right under it and still inside the
    // 0.2 high body.
    linRecord =
        Body->Add(std::make_unique<ReportLine>(QStringLiteral("linRecord"), QPointF(0.30, 0.19), QPointF(10.38, 0.19)));
    linRecord->LineColor = QColor(0xC0, 0xC0, 0xC0);
    linRecord->LineStyle = ReportLine::Style::Broken;
}

void ReportBooks::BuildPageFooter()
{
    // This height is taken off the foot of every page: bodies have to end half an inch above the
    // bottom of the paint area.
    ReportSection& footer = *AddSection(std::make_unique<ReportSection>(QStringLiteral("PageFooter"), 0.5));
    // The label ends at 8.25 + 0.56 = 8.81 and the number starts at 8.85, so the two read as one
    // phrase.
    lblPage = AddLabel(footer, QStringLiteral("lblPage"), QStringLiteral("Page #"),
                       {8.25, 0.1, 0.56, 0.14, 16, true, Alignment::Right});
    pgnPage = AddText(footer, std::make_unique<ReportPageNumberLabel>(QStringLiteral("pgnPage")),
                      {8.85, 0.1, 0.56, 0.14, 16, true});
    PageFooter = &footer;
}
