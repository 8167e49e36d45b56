#pragma once

#include "reports/ReportDocument.h"
#include "reports/ReportSection.h"

#include <QString>
#include <functional>
#include <memory>
#include <vector>

class QPaintDevice;
class RowSet;

// Sections printed once for every row, in order.
struct ReportGroup
{
    QString Name;
    std::vector<ReportSection*> Sections;
};

// A banded report measured in inches: a page header at the top of every page,
// the sections of its groups once per row below it, and a page footer at the
// bottom of every page. A body that no longer fits above the footer starts a
// new page. Run lays the rows out once into Document, which then paints onto
// a printer or a PDF writer alike.
class Report
{
public:
    // Told the number of rows laid out so far; answers false to stop.
    using Progress = std::function<bool(int rowsRead)>;
    // Told each page of Document once it is laid out whole, in order. The
    // page stays where it is while the layout goes on.
    using PageLaidOut = std::function<void(const ReportPage&)>;

    virtual ~Report() = default;

    ReportSection* AddSection(std::unique_ptr<ReportSection> section);
    void AddGroup(ReportGroup group);

    // Reads the rows from the current one to the end and lays them out on
    // pages of the device's paint area. False when the progress stopped it;
    // database errors propagate as DatabaseException.
    bool Run(RowSet& rows, const QPaintDevice& device, const Progress& progress = {}, const PageLaidOut& laidOut = {});

    ReportSection* PageHeader = nullptr;
    ReportSection* PageFooter = nullptr;
    ReportDocument Document;

private:
    std::vector<std::unique_ptr<ReportSection>> sections_;
    std::vector<ReportGroup> groups_;
};
