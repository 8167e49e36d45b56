/*
 * Paints laid-out pages in order through one canvas, so that fonts and kept texts carry over from
 * page to page.
 */
#include "reports/ReportDocument.h"

#include "reports/ReportCanvas.h"
#include "reports/ReportSection.h"

#include <QPagedPaintDevice>

bool ReportDocument::Print(QPainter& painter, QPagedPaintDevice& device, const Progress& progress) const
{
    ReportCanvas canvas(painter);
    for (std::size_t index = 0; index < Pages.size(); ++index) {
        if (index > 0)
            device.newPage();
        PaintPage(canvas, Pages[index]);
        // Asked after the last page too: a stop there answers false although all pages are
        // painted.
        if (progress && !progress(static_cast<int>(index) + 1))
            return false;
    }
    return true;
}

void ReportDocument::PaintPage(ReportCanvas& canvas, const ReportPage& page) const
{
    for (const ReportBand& band : page.Bands)
        band.Section->Paint(canvas, band.Top, BandContext{band.Values, page.Number, Date});
    // The bands' plain text is still waiting and belongs on this device page.
    canvas.PaintText();
}
