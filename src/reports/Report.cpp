/*
 * Lays the rows of a row set out on pages, in inches. Run measures the device, finds the columns
 * of each section's fields, and then hands every row's values to a PageFiller, which opens and
 * closes pages as the bands need them. The finished bands point to the report's own sections, so
 * the Document can be painted only while the Report lives.
 */
#include "reports/Report.h"

#include "platform/db/DatabaseException.h"
#include "platform/db/RowSet.h"

#include <QDate>
#include <QLocale>
#include <QPaintDevice>

namespace {
constexpr int RowsPerProgressStep = 250;

// Fills pages top to bottom: header first, bands while they fit above the
// footer, the footer at the foot of the page.
class PageFiller
{
public:
    PageFiller(std::deque<ReportPage>& pages, const ReportSection* header, const ReportSection* footer,
               double pageHeight, const Report::PageLaidOut& laidOut)
        : pages_(pages), header_(header), footer_(footer), pageHeight_(pageHeight), laidOut_(laidOut)
    {
    }

    // With a 7.5 inch page, a 0.69 header, a 0.5 footer and 0.2 bodies, the footer starts at 7.0.
    // The 31st body ends at 6.89; the 32nd would end at 7.09 and opens a new page.
    void Place(const ReportSection& section, QStringList values)
    {
        // A page holds at least one body, however small the paper.
        if (!pageOpen_ || (holdsBody_ && top_ + section.Height > FooterTop())) {
            Finish();
            Start();
        }
        pages_.back().Bands.push_back({&section, top_, std::move(values)});
        top_ += section.Height;
        holdsBody_ = true;
    }

    // Does nothing without an open page, so the first Place may call it too. The callback comes
    // last, when the footer is in and the page will not change again.
    void Finish()
    {
        if (!pageOpen_)
            return;
        if (footer_)
            pages_.back().Bands.push_back({footer_, FooterTop(), {}});
        pageOpen_ = false;
        if (laidOut_)
            laidOut_(pages_.back());
    }

    void StartIfNone()
    {
        if (pages_.empty())
            Start();
    }

private:
    void Start()
    {
        // The size is taken before the page is added, so numbers start at 1. Adding at the end of
        // a deque leaves references to earlier pages valid, which receivers of laidOut rely on.
        pages_.push_back({static_cast<int>(pages_.size()) + 1, {}});
        top_ = 0;
        if (header_) {
            pages_.back().Bands.push_back({header_, 0, {}});
            top_ = header_->Height;
        }
        pageOpen_ = true;
        holdsBody_ = false;
    }

    double FooterTop() const { return pageHeight_ - (footer_ ? footer_->Height : 0); }

    std::deque<ReportPage>& pages_;
    const ReportSection* header_;
    const ReportSection* footer_;
    double pageHeight_;
    const Report::PageLaidOut& laidOut_;
    double top_ = 0;
    bool pageOpen_ = false;
    bool holdsBody_ = false;
};

// The row set's column index of every field of the section, looked up once.
// A field without its column is a layout that does not fit the table: better
// refused than printed with a column silently empty.
std::vector<int> ColumnIndexes(const ReportSection& section, const RowSet& rows)
{
    // Kept in the order of section.Fields(), as the values read through these indexes are matched
    // to the fields by position.
    std::vector<int> indexes;
    for (const ReportField* field : section.Fields()) {
        const int index = rows.ColumnIndex(field->Column);
        if (index < 0)
            throw DatabaseException(QStringLiteral("The rows have no column %1.").arg(field->Column));
        indexes.push_back(index);
    }
    return indexes;
}

QStringList CurrentValues(RowSet& rows, const std::vector<int>& columnIndexes)
{
    QStringList values;
    values.reserve(static_cast<qsizetype>(columnIndexes.size()));
    for (int index : columnIndexes)
        values << rows.ColumnAt(index).StringValue();
    return values;
}
} // namespace

ReportSection* Report::AddSection(std::unique_ptr<ReportSection> section)
{
    // The vector may grow and move its pointers, but the section itself stays put, so the returned
    // address remains good.
    sections_.push_back(std::move(section));
    return sections_.back().get();
}

void Report::AddGroup(ReportGroup group)
{
    groups_.push_back(std::move(group));
}

bool Report::Run(RowSet& rows, const QPaintDevice& device, const Progress& progress, const PageLaidOut& laidOut)
{
    // Device units over units per inch: 3000 units at 300 per inch are 10 inches.
    const double pageWidth = double(device.width()) / device.logicalDpiX();
    const double pageHeight = double(device.height()) / device.logicalDpiY();
    for (const auto& section : sections_)
        section->FitTextRooms(pageWidth);

    Document = ReportDocument();
    Document.Date = QLocale().toString(QDate::currentDate(), QLocale::ShortFormat);

    // Looked up before any row is placed, so a missing column throws before a page is started,
    // even when there are no rows.
    std::vector<std::pair<const ReportSection*, std::vector<int>>> rowSections;
    for (const ReportGroup& group : groups_)
        for (const ReportSection* section : group.Sections)
            rowSections.emplace_back(section, ColumnIndexes(*section, rows));

    PageFiller filler(Document.Pages, PageHeader, PageFooter, pageHeight, laidOut);
    for (int rowsRead = 1; !rows.AfterLastRow(); rows.MoveToNextRow(), ++rowsRead) {
        for (const auto& [section, columnIndexes] : rowSections)
            filler.Place(*section, CurrentValues(rows, columnIndexes));
        // Asked after rows 250, 500 and so on, so a shorter run never asks. On a refusal the last
        // page stays without its footer and is not reported.
        if (progress && rowsRead % RowsPerProgressStep == 0 && !progress(rowsRead))
            return false;
    }
    // Without rows this still gives one page with header and footer; it must precede Finish, which
    // closes only an open page.
    filler.StartIfNone();
    filler.Finish();
    return true;
}
