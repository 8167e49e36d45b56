/*
 * Prints the book report in two stages: the books are laid out against the chosen printer, then
 * the finished pages are painted onto it. The printer must be fully set up before PrintReport,
 * since the layout takes its page area. One progress serves both stages, counting books first and
 * pages after.
 */
#include "reports/PrintAllBooks.h"

#include "platform/db/DatabaseException.h"
#include "platform/files/OutputError.h"
#include "platform/ui/Services.h"
#include "reports/PrinterSetup.h"
#include "reports/ReportBooks.h"
#include "reports/ReportLibrary.h"
#include "reports/ReportMessages.h"
#include "reports/WorkProgress.h"

#include <QPainter>
#include <QPrinter>

namespace {
void PrintReport(ReportBooks& report, ReportLibrary& library, QPrinter& printer, QWidget* parent)
{
    WorkProgress progress(parent, QStringLiteral("Reading the books…"), library.BookCount());
    const auto reportProgress = [&](int done) { return progress.Report(done); };
    // The painter has not begun yet, so stopping here leaves no print job to abort.
    if (!report.Run(library.Books(), printer, reportProgress))
        return;
    QPainter painter;
    if (!painter.begin(&printer))
        throw OutputError(QStringLiteral("The printer could not start printing."));
    progress.Restart(QStringLiteral("Printing the pages…"), int(report.Document.Pages.size()));
    // By now the job has begun: without the abort, the painter's end would complete it with the
    // pages painted so far.
    if (!report.Document.Print(painter, printer, reportProgress))
        printer.abort();
}
} // namespace

void PrintAllBooks(const LibraryAddress& libraryFile, QWidget* parent)
{
    ReportBooks report;
    const std::unique_ptr<ReportLibrary> library = ReportLibrary::Open(libraryFile);
    if (!library)
        return;
    QPrinter printer(QPrinter::HighResolution);
    // The report's columns span ten inches: on an upright page the last of
    // them and the page number fall off. A settings file may still say so.
    printer.setPageOrientation(QPageLayout::Landscape);
    // Applied after the landscape default so that the file can override it; the dialog comes last
    // and has the final word.
    if (const std::optional<QString> settings = ReadPrinterSetupFile(PrinterSetupFile()))
        ApplyPrinterSetup(ParsePrinterSetup(*settings), printer);
    CurrentServices().MessageBox(ReportMessages::SetPrinterToLandscape);
    if (!CurrentServices().ShowPrinterDialog(printer, parent))
        return;
    try {
        PrintReport(report, *library, printer, parent);
    } catch (const DatabaseException& error) {
        CurrentServices().MessageBox(ReportMessages::DatabaseError(error));
    } catch (const OutputError& error) {
        CurrentServices().MessageBox(ReportMessages::Error(error.Message()));
    }
}
