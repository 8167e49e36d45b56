// The PDF preview opening a long report: from loading the file to its first
// page drawn in the view, beside the bare work of loading the file with
// QtPdf and rendering that page at the view's size. Pages are drawn only as
// they come into view, so the number of pages should hardly count.
#include "BenchLibraries.h"
#include "PairedRuns.h"

#include "windows/window_PDFView.h"

#include <QCoreApplication>
#include <QFile>
#include <QPainter>
#include <QPdfDocument>
#include <QPdfView>
#include <QPdfWriter>
#include <benchmark/benchmark.h>

namespace {

// A file of `pages` landscape pages of the report's size, each with a line
// of text, made once per size.
QString LongPDF(int pages)
{
    const QString file = BenchScratchFolder() + QStringLiteral("/preview-%1.pdf").arg(pages);
    if (QFile::exists(file))
        return file;
    QPdfWriter writer(file);
    writer.setPageSize(QPageSize(QSizeF(758, 578), QPageSize::Point));
    QPainter painter(&writer);
    for (int page = 1; page <= pages; ++page) {
        if (page > 1)
            writer.newPage();
        painter.drawText(QRect(0, 0, writer.width(), writer.height()), Qt::AlignCenter,
                         QStringLiteral("Page %1 of the report").arg(page));
    }
    return file;
}

// Some pixel of the view is dark: the first page's text is drawn.
bool FirstPageDrawn(QPdfView& view)
{
    const QImage shown = view.viewport()->grab().toImage();
    for (int y = 0; y < shown.height(); y += 2)
        for (int x = 0; x < shown.width(); x += 2)
            if (qGray(shown.pixel(x, y)) < 64)
                return true;
    return false;
}

void PreviewOpens(benchmark::State& state)
{
    const QString file = LongPDF(static_cast<int>(state.range(0)));
    window_PDFView* view = nullptr;
    RunPaired(state, {.PrepareReal = [&] { delete view; },
                      .Real =
                          [&] {
                              view = ShowPDFView(file);
                              while (!FirstPageDrawn(*view->PreviewControl1))
                                  QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 5);
                          },
                      .Bare =
                          [&] {
                              QPdfDocument document;
                              document.load(file);
                              benchmark::DoNotOptimize(document.render(0, QSize(800, 600)));
                          }});
    delete view;
}

} // namespace

BENCHMARK(PreviewOpens)
    ->Name("PreviewOpens")
    ->Arg(30)
    ->Arg(3000)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true)
    ->UseManualTime();
