#pragma once

#include "platform/files/ScratchFile.h"
#include "reports/ReportDocument.h"

#include <QPageLayout>
#include <QString>
#include <atomic>
#include <condition_variable>
#include <future>
#include <memory>
#include <mutex>
#include <vector>

class QPdfWriter;

// What every PDF file of a report carries besides its pages.
struct PDFSetup
{
    QPageLayout Page;
    QString Title;
    QString Creator;

    void Apply(QPdfWriter& writer) const;
};

// Each part a file of its own, which no killed export leaves behind.
using PDFParts = std::vector<std::unique_ptr<ScratchFile>>;

// Paints a document into PDF files at once, each part in a thread of its own
// and holding one unbroken run of pages, the files in page order. Painting is
// most of a PDF's cost and laid-out pages are independent of each other, so
// every core takes a share; and the first part starts with the first page
// laid out, while the layout still reads the rest. Qt 6 sets and paints
// text outside the window's thread on every platform (it dropped the query
// for it), and the parts touch no widget. Throws OutputError.
class PDFPainting
{
public:
    // Starts the parts' threads; they wait for the pages handed to Add.
    PDFPainting(const ReportDocument& document, const PDFSetup& setup, int partCount);
    // Stops the parts when Finish was not reached, and waits for them.
    ~PDFPainting();

    // Hands over the next page of the document, laid out whole.
    void Add(const ReportPage& page);
    // Ends the layout: the pages the first part has not begun are shared
    // among all the parts. Waits for them and answers the files holding
    // pages, in page order. The progress is told the pages painted in all
    // parts, and is asked from the calling thread only; when it answers
    // false the parts stop and none is returned.
    PDFParts Finish(const ReportDocument::Progress& progress);

private:
    // The pages from Next up to End belong to a part.
    struct PageRun
    {
        std::size_t Next = 0, End = 0;
    };

    std::unique_ptr<ScratchFile> PaintPart(std::size_t part);
    const ReportPage* NextPage(std::size_t part);
    void ShareOut();
    void Stop();
    bool WaitForParts(const ReportDocument::Progress& progress);

    const ReportDocument& document_;
    const PDFSetup setup_;
    std::mutex mutex_;
    std::condition_variable changed_;
    std::vector<const ReportPage*> pages_;
    std::vector<PageRun> runs_;
    bool laidOut_ = false;
    bool stopped_ = false;
    std::atomic<int> painted_ = 0;
    // Last: their threads use everything above.
    std::vector<std::future<std::unique_ptr<ScratchFile>>> parts_;
};
