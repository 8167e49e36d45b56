#include "reports/ExportAllBooksToPDF.h"

#include "library/LibraryLocation.h"
#include "platform/db/DatabaseException.h"
#include "platform/files/OutputError.h"
#include "platform/files/ReplacingFile.h"
#include "platform/ui/FileTypes.h"
#include "platform/ui/SaveFileDialog.h"
#include "platform/ui/Services.h"
#include "reports/PDFJoin.h"
#include "reports/PDFPainting.h"
#include "reports/ReportBooks.h"
#include "reports/ReportLibrary.h"
#include "reports/ReportMessages.h"
#include "reports/WorkProgress.h"

#include <QBuffer>
#include <QPdfWriter>
#include <QThread>

namespace {
QString AskForTarget()
{
    SaveFileRequest request;
    request.Name = QStringLiteral("PdfExport");
    request.InitialFolder = DocumentsFolder();
    request.SuggestedFileName = QStringLiteral("Tomekeep");
    request.FilterName = FileTypeGroup3::MyPDF().Name;
    request.FilterExtension = FileTypeGroup3::MyPDF().Extension;
    return AskForSaveFile(request);
}

// 758 by 578 points, landscape. Qt turns a page given as landscape on its
// side once more, so the wide size is given as it is, upright.
QPageLayout ReportPageLayout()
{
    const QPageSize size(QSizeF(758, 578), QPageSize::Point, QString(), QPageSize::ExactMatch);
    return QPageLayout(size, QPageLayout::Portrait, QMarginsF());
}

PDFSetup ReportSetup()
{
    return {ReportPageLayout(), QStringLiteral("Tomekeep PDF Report"), QStringLiteral("Tomekeep")};
}

// Lays the report out and paints it into PDF parts, the first part from the
// first page laid out on; none when the user stopped it.
PDFParts DrawReport(ReportBooks& report, ReportLibrary& library, StagedProgress& progress)
{
    const PDFSetup setup = ReportSetup();
    // Lays out for the page the parts are painted on; nothing is written.
    QBuffer unwritten;
    QPdfWriter page(&unwritten);
    setup.Apply(page);

    progress.Start(QStringLiteral("Reading the books…"), library.BookCount());
    const auto reportProgress = [&](int done) { return progress.Report(done); };
    PDFPainting painting(report.Document, setup, QThread::idealThreadCount());
    const auto paint = [&](const ReportPage& laidOut) { painting.Add(laidOut); };
    if (!report.Run(library.Books(), page, reportProgress, paint))
        return {};
    progress.Start(QStringLiteral("Writing the PDF pages…"), int(report.Document.Pages.size()));
    return painting.Finish(reportProgress);
}

} // namespace

bool WriteBooksReportPDF(ReportLibrary& library, const QString& target, StagedProgress& progress)
{
    ReportBooks report;
    ReplacingFile file(target);
    const PDFParts parts = DrawReport(report, library, progress);
    if (parts.empty())
        return false;
    JoinPDFsWithAuthor(parts, file.Stream(), file.Target(), QStringLiteral("Tomekeep"));
    file.Commit();
    return true;
}

QString ExportAllBooksToPDF(const LibraryAddress& libraryFile, QWidget* parent)
{
    const std::unique_ptr<ReportLibrary> library = ReportLibrary::Open(libraryFile);
    if (!library)
        return {};
    const QString target = AskForTarget();
    if (target.isEmpty())
        return {};
    try {
        ShownProgress progress(parent);
        if (WriteBooksReportPDF(*library, target, progress))
            return target;
    } catch (const DatabaseException& error) {
        CurrentServices().MessageBox(ReportMessages::DatabaseError(error));
    } catch (const OutputError& error) {
        CurrentServices().MessageBox(ReportMessages::Error(error.Message()));
    }
    return {};
}
