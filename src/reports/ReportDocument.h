#pragma once

#include <QString>
#include <QStringList>
#include <functional>
#include <vector>

class QPainter;
class QPagedPaintDevice;
class ReportSection;

// One section placed on a page: where its top lies (inches from the top of
// the page) and the values its fields show.
struct ReportBand
{
    const ReportSection* Section;
    double Top;
    QStringList Values;
};

struct ReportPage
{
    int Number;
    std::vector<ReportBand> Bands;
};

// A report laid out into pages, ready to be painted onto any paged device:
// a printer or a PDF writer.
class ReportDocument
{
public:
    // Told the number of pages painted so far; answers false to stop.
    using Progress = std::function<bool(int pagesPainted)>;

    // Paints every page with a painter active on the device, starting a new
    // device page between pages. False when the progress stopped it.
    bool Print(QPainter& painter, QPagedPaintDevice& device, const Progress& progress = {}) const;
    // The same for the pages from index begin up to, not including, end.
    bool PrintPages(QPainter& painter, QPagedPaintDevice& device, std::size_t begin, std::size_t end,
                    const Progress& progress = {}) const;

    std::vector<ReportPage> Pages;
    // The date the report ran, as its date items show it.
    QString Date;
};
