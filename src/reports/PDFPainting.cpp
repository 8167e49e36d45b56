#include "reports/PDFPainting.h"

#include "platform/files/OutputError.h"
#include "reports/ReportCanvas.h"

#include <QPainter>
#include <QPdfWriter>
#include <chrono>
#include <limits>

void PDFSetup::Apply(QPdfWriter& writer) const
{
    writer.setPageLayout(Page);
    writer.setTitle(Title);
    writer.setCreator(Creator);
}

PDFPainting::PDFPainting(const ReportDocument& document, const PDFSetup& setup, int partCount)
    : document_(document), setup_(setup), runs_(std::size_t(std::max(partCount, 1)))
{
    // Until the layout ends, the first part takes every page as it comes.
    runs_[0].End = std::numeric_limits<std::size_t>::max();
    for (std::size_t part = 0; part < runs_.size(); ++part)
        parts_.push_back(std::async(std::launch::async, &PDFPainting::PaintPart, this, part));
}

PDFPainting::~PDFPainting()
{
    Stop();
    for (auto& part : parts_)
        if (part.valid())
            part.wait();
}

void PDFPainting::Add(const ReportPage& page)
{
    {
        const std::lock_guard lock(mutex_);
        pages_.push_back(&page);
    }
    changed_.notify_all();
}

PDFParts PDFPainting::Finish(const ReportDocument::Progress& progress)
{
    ShareOut();
    const bool completed = WaitForParts(progress);
    PDFParts files;
    // Rethrows the error of a part that failed.
    for (auto& part : parts_)
        if (std::unique_ptr<ScratchFile> file = part.get())
            files.push_back(std::move(file));
    if (!completed)
        return {};
    return files;
}

std::unique_ptr<ScratchFile> PDFPainting::PaintPart(std::size_t part)
{
    try {
        const ReportPage* page = NextPage(part);
        // A part left without pages writes no file.
        if (!page)
            return nullptr;
        auto file = std::make_unique<ScratchFile>();
        QPdfWriter writer(file.get());
        setup_.Apply(writer);
        QPainter painter;
        if (!painter.begin(&writer))
            throw OutputError(QStringLiteral("The PDF writer could not start."));
        {
            ReportCanvas canvas(painter);
            for (bool first = true; page; page = NextPage(part), first = false) {
                if (!first)
                    writer.newPage();
                document_.PaintPage(canvas, *page);
                ++painted_;
            }
        }
        if (!painter.end())
            throw OutputError(QStringLiteral("The PDF writer could not finish a part."));
        file->FinishWriting();
        return file;
    } catch (...) {
        // The other parts need not go on.
        Stop();
        throw;
    }
}

const ReportPage* PDFPainting::NextPage(std::size_t part)
{
    std::unique_lock lock(mutex_);
    PageRun& run = runs_[part];
    // The parts after the first have their runs once the layout ends.
    changed_.wait(lock, [&] { return stopped_ || laidOut_ || (part == 0 && run.Next < pages_.size()); });
    if (stopped_ || run.Next >= run.End || run.Next >= pages_.size())
        return nullptr;
    return pages_[run.Next++];
}

// The pages the first part has not begun are cut into equal runs, one for
// each part, the first part's run going on from its own pages.
void PDFPainting::ShareOut()
{
    {
        const std::lock_guard lock(mutex_);
        laidOut_ = true;
        const std::size_t first = runs_[0].Next;
        const std::size_t rest = pages_.size() - first;
        const std::size_t parts = runs_.size();
        for (std::size_t part = 0; part < parts; ++part)
            runs_[part] = {first + rest * part / parts, first + rest * (part + 1) / parts};
    }
    changed_.notify_all();
}

void PDFPainting::Stop()
{
    {
        const std::lock_guard lock(mutex_);
        stopped_ = true;
    }
    changed_.notify_all();
}

// Keeps the progress moving until every part is done, and tells it the end
// too; false when the parts were stopped.
bool PDFPainting::WaitForParts(const ReportDocument::Progress& progress)
{
    using namespace std::chrono_literals;
    const auto stillWanted = [&] { return !progress || progress(painted_); };
    for (auto& part : parts_)
        while (part.wait_for(40ms) != std::future_status::ready)
            if (!stillWanted())
                Stop();
    if (!stillWanted())
        Stop();
    const std::lock_guard lock(mutex_);
    return !stopped_;
}
