#include "reports/ReportDocument.h"

#include "reports/ReportCanvas.h"
#include "reports/ReportSection.h"

#include <QPagedPaintDevice>

bool ReportDocument::Print(QPainter& painter, QPagedPaintDevice& device, const Progress& progress) const
{
    return PrintPages(painter, device, 0, Pages.size(), progress);
}

bool ReportDocument::PrintPages(QPainter& painter, QPagedPaintDevice& device, std::size_t begin, std::size_t end,
                                const Progress& progress) const
{
    ReportCanvas canvas(painter);
    for (std::size_t index = begin; index < end; ++index)
    {
        const ReportPage& page = Pages[index];
        if (index > begin)
            device.newPage();
        for (const ReportBand& band : page.Bands)
            band.Section->Paint(canvas, band.Top, BandContext{ band.Values, page.Number, Date });
        if (progress && !progress(static_cast<int>(index - begin) + 1))
            return false;
    }
    return true;
}
