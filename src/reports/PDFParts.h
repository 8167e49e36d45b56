#pragma once

#include "reports/ReportDocument.h"

#include <QPageLayout>
#include <QString>
#include <QTemporaryFile>
#include <memory>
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

using PDFParts = std::vector<std::unique_ptr<QTemporaryFile>>;

// Paints a laid-out document into partCount PDF files at once, each in a
// thread of its own and holding one unbroken run of pages, the files in page
// order. Painting is most of a PDF's cost and laid-out pages are independent
// of each other, so every core takes a share. The progress is told the pages
// painted in all parts and is asked from the calling thread only; when it
// answers false the parts stop and none is returned. Throws OutputError.
PDFParts PaintPDFParts(const ReportDocument& document, const PDFSetup& setup, int partCount,
                       const ReportDocument::Progress& progress);
