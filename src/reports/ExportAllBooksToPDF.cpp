#include "reports/ExportAllBooksToPDF.h"

#include "platform/db/DatabaseException.h"
#include "platform/ui/FileTypes.h"
#include "platform/ui/Services.h"
#include "reports/OutputError.h"
#include "reports/PDFAuthor.h"
#include "reports/ReplacingFile.h"
#include "reports/ReportBooks.h"
#include "reports/ReportLibrary.h"
#include "reports/ReportMessages.h"
#include "reports/WorkProgress.h"

#include <QPainter>
#include <QPdfWriter>
#include <QTemporaryFile>

namespace
{
QString AskForTarget()
{
    SaveFileRequest request;
    request.SuggestedFileName = QStringLiteral("Tomekeep");
    request.FilterName = FileTypeGroup3::MyPDF().Name;
    request.FilterExtension = FileTypeGroup3::MyPDF().Extension;
    return CurrentServices().ShowSaveFileDialog(request);
}

// 758 by 578 points, landscape. Qt turns a page given as landscape on its
// side once more, so the wide size is given as it is, upright.
QPageLayout ReportPage()
{
    const QPageSize size(QSizeF(758, 578), QPageSize::Point, QString(), QPageSize::ExactMatch);
    return QPageLayout(size, QPageLayout::Portrait, QMarginsF());
}

// Paints the report into the PDF file; false when the user stopped it.
bool DrawReport(ReportBooks& report, ReportLibrary& library, QIODevice& pdf, QWidget* parent)
{
    QPdfWriter writer(&pdf);
    writer.setPageLayout(ReportPage());
    writer.setTitle(QStringLiteral("Tomekeep PDF Report"));
    writer.setCreator(QStringLiteral("Tomekeep"));

    WorkProgress progress(parent, QStringLiteral("Reading the books…"), library.BookCount());
    const auto reportProgress = [&](int done) { return progress.Report(done); };
    if (!report.Run(library.Books(), writer, reportProgress))
        return false;
    QPainter painter;
    if (!painter.begin(&writer))
        throw OutputError(QStringLiteral("The PDF writer could not start."));
    progress.Restart(QStringLiteral("Writing the PDF pages…"), int(report.Document.Pages.size()));
    return report.Document.Print(painter, writer, reportProgress) && painter.end();
}

// The PDF is drawn into a scratch file first, then copied beside the target
// with its author entered, and only then put in the target's place.
bool SavePDF(ReportBooks& report, ReportLibrary& library, const QString& target, QWidget* parent)
{
    ReplacingFile file(target);
    QTemporaryFile drawn;
    if (!drawn.open())
        throw OutputError(QStringLiteral("Cannot make a scratch file: ") + drawn.errorString());
    if (!DrawReport(report, library, drawn, parent))
        return false;
    if (!drawn.flush())
        throw OutputError(QStringLiteral("Cannot write the scratch file: ") + drawn.errorString());
    CopyPDFWithAuthor(drawn.fileName(), file.TemporaryPath(), QStringLiteral("Tomekeep"));
    file.Commit();
    return true;
}
}

QString ExportAllBooksToPDF(const QString& libraryFile, QWidget* parent)
{
    ReportBooks report;
    const std::unique_ptr<ReportLibrary> library = ReportLibrary::Open(libraryFile);
    if (!library)
        return {};
    const QString target = AskForTarget();
    if (target.isEmpty())
        return {};
    try
    {
        if (SavePDF(report, *library, target, parent))
            return target;
    }
    catch (const DatabaseException& error)
    {
        CurrentServices().MessageBox(ReportMessages::DatabaseError(error));
    }
    catch (const OutputError& error)
    {
        CurrentServices().MessageBox(ReportMessages::Error(error.Message()));
    }
    return {};
}
