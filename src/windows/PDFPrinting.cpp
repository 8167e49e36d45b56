/*
 * Prints a range of pages by rendering each to an image and drawing it centred on its sheet.
 * PrintPDF settles the range, the printable area and the resolution once, and PrintPage then uses
 * them for each page.
 */
#include "windows/PDFPrinting.h"

#include <QPainter>
#include <QPdfDocument>
#include <QPrinter>
#include <algorithm>

namespace {

// Pages are printed as pictures: finer than 300 dots per inch shows no
// more on paper and only costs memory.
constexpr int MostDotsPerInch = 300;

void PrintPage(QPdfDocument& document, int page, QPainter& painter, const QRect& sheet, int dotsPerInch)
{
    const QSizeF points = document.pagePointSize(page);
    // A point is 1/72 inch: a page 612 points wide at 300 dots per inch becomes 2550 pixels wide.
    const QSize picture = (points * dotsPerInch / 72.0).toSize();
    const QImage image = document.render(page, picture);
    QRect target(QPoint(), picture.scaled(sheet.size(), Qt::KeepAspectRatio));
    target.moveCenter(sheet.center());
    painter.drawImage(target, image);
}

} // namespace

bool PrintPDF(QPdfDocument& document, QPrinter& printer)
{
    const int pages = document.pageCount();
    int first = 0;
    int last = pages - 1;
    // The printer counts pages from 1 and the document from 0: pages 2 to 4 become 1 to 3.
    if (printer.printRange() == QPrinter::PageRange && printer.fromPage() > 0) {
        first = std::max(first, printer.fromPage() - 1);
        last = std::min(last, printer.toPage() - 1);
    }
    QPainter painter;
    // A document without pages has last at -1 and leaves here, before a print job is begun.
    if (first > last || !painter.begin(&printer))
        return false;
    // The painter starts at the printable area's corner.
    const QRect sheet(QPoint(), printer.pageLayout().paintRectPixels(printer.resolution()).size());
    const int dotsPerInch = std::min(printer.resolution(), MostDotsPerInch);
    for (int page = first; page <= last; ++page) {
        // Beginning the painter already opened the first sheet; a new page there would put out a
        // blank one.
        if (page > first)
            printer.newPage();
        PrintPage(document, page, painter, sheet, dotsPerInch);
    }
    return painter.end();
}
