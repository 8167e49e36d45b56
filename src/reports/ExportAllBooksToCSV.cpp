/*
 * Gives the shared export run what is particular to CSV: the file type, a suggested name and the
 * step that writes the file. That step answers with the success message, or with nothing when the
 * progress stopped the writing.
 */
#include "reports/ExportAllBooksToCSV.h"

#include "platform/db/Database.h"
#include "platform/ui/FileTypes.h"
#include "reports/BooksCsvFile.h"
#include "reports/ExportRun.h"
#include "reports/ReportMessages.h"

void ExportAllBooksToCSV(const LibraryAddress& libraryFile, QWidget* parent)
{
    ExportAllBooks(libraryFile, {QStringLiteral("CsvExport"), FileTypeGroup4::CSV(), QStringLiteral("Tomekeep.csv")},
                   parent,
                   [](Database& library, const QString& target, const auto& progress) -> std::optional<QString> {
                       if (!WriteAllBooksToCsvFile(library, target, progress))
                           return std::nullopt;
                       return ReportMessages::ExportCompleted(target);
                   });
}
