#pragma once

#include <QString>
#include <QStringList>
#include <deque>
#include <functional>
#include <vector>

class QPainter;
class QPagedPaintDevice;
class ReportCanvas;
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
    // Paints one page onto the canvas's current device page.
    void PaintPage(ReportCanvas& canvas, const ReportPage& page) const;

    // A deque: a page stays where it is while later pages are added, so a
    // page laid out can be painted while the layout goes on.
    std::deque<ReportPage> Pages;
    // The date the report ran, as its date items show it.
    QString Date;
};
