/*
 * Paints a laid-out document by cutting its pages into runs, each painted into a scratch file on a
 * thread of its own. All files are opened first, then the threads start, and the calling thread
 * polls them while passing their common page count to the progress. A refusal or a failing part
 * raises one shared flag, which the parts read whenever PrintPages calls back.
 */
#include "reports/PDFParts.h"

#include "reports/OutputError.h"

#include <QPainter>
#include <QPdfWriter>
#include <algorithm>
#include <atomic>
#include <chrono>
#include <future>

namespace
{
// What the painting threads share with the thread that waits for them.
struct SharedProgress
{
    std::atomic<int> Painted = 0;
    std::atomic<bool> Stopped = false;
};

bool PaintPart(const ReportDocument& document, const PDFSetup& setup, QFile& file, std::size_t begin,
               std::size_t end, SharedProgress& shared)
{
    try
    {
        QPdfWriter writer(&file);
        setup.Apply(writer);
        QPainter painter;
        if (!painter.begin(&writer))
            throw OutputError(QStringLiteral("The PDF writer could not start."));
        const bool painted = document.PrintPages(painter, writer, begin, end, [&](int) {
            ++shared.Painted;
            return !shared.Stopped;
        });
        // Ending the painter writes the PDF's closing tables, so it comes before the flush; a full
        // disk may show only here.
        if (!painter.end() || !file.flush())
            throw OutputError(QStringLiteral("Cannot write the scratch file: ") + file.errorString());
        return painted;
    }
    catch (...)
    {
        // The other parts need not go on.
        shared.Stopped = true;
        throw;
    }
}

// Keeps the progress moving until every part is painted, and tells it the
// end too; false when the progress stopped the parts. Throws the first part's
// error.
bool WaitForParts(std::vector<std::future<bool>>& parts, SharedProgress& shared,
                  const ReportDocument::Progress& progress)
{
    using namespace std::chrono_literals;
    const auto stillWanted = [&] { return !progress || progress(shared.Painted); };
    for (auto& part : parts)
        while (part.wait_for(40ms) != std::future_status::ready)
            if (!stillWanted())
                shared.Stopped = true;
    bool completed = true;
    // get stands before && so that it runs for every part: after one part answered false, a later
    // part's error must still be thrown.
    for (auto& part : parts)
        completed = part.get() && completed;
    return completed && stillWanted();
}
}

void PDFSetup::Apply(QPdfWriter& writer) const
{
    writer.setPageLayout(Page);
    writer.setTitle(Title);
    writer.setCreator(Creator);
}

PDFParts PaintPDFParts(const ReportDocument& document, const PDFSetup& setup, int partCount,
                       const ReportDocument::Progress& progress)
{
    const std::size_t pages = document.Pages.size();
    // Never more parts than pages: 3 pages with a partCount of 8 give 3 parts. An empty document
    // still gets one part, with the run 0 to 0.
    const std::size_t parts = std::min<std::size_t>(std::max(partCount, 1), std::max<std::size_t>(pages, 1));
    PDFParts files;
    for (std::size_t part = 0; part < parts; ++part)
    {
        auto file = std::make_unique<QTemporaryFile>();
        if (!file->open())
            throw OutputError(QStringLiteral("Cannot make a scratch file: ") + file->errorString());
        files.push_back(std::move(file));
    }
    SharedProgress shared;
    // Declared after files and shared, so it is destroyed first: a future from std::async waits
    // for its thread, which keeps both alive for as long as a part uses them.
    std::vector<std::future<bool>> painting;
    // The runs meet without gap or overlap: 10 pages in 4 parts begin at 0, 2, 5 and 7, and the
    // last ends at 10.
    for (std::size_t part = 0; part < parts; ++part)
        painting.push_back(std::async(std::launch::async, PaintPart, std::cref(document), std::cref(setup),
                                      std::ref(*files[part]), pages * part / parts, pages * (part + 1) / parts,
                                      std::ref(shared)));
    if (!WaitForParts(painting, shared, progress))
        return {};
    return files;
}
