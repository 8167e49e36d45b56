/*
 * Gives the shared export run the spreadsheet's file type, a suggested name and the step that
 * writes the workbook. The cut texts that step reports are added to the success message, so the
 * user learns which cells are incomplete.
 */
#include "reports/ExportAllBooksToExcel.h"

#include "platform/db/Database.h"
#include "platform/ui/FileTypes.h"
#include "reports/BooksWorkbookFile.h"
#include "reports/ExportRun.h"
#include "reports/ReportMessages.h"
#include "reports/SheetText.h"

#include <QLocale>
#include <algorithm>

namespace {
// Keeps the message short: of 23 cut texts, 20 are named and the last line reads "and 3 more."
constexpr std::size_t CutTextsNamed = 20;

// The success message, and after it the texts that had to be cut.
QString Completed(const QString& target, const std::vector<CutText>& cutTexts)
{
    QString message = ReportMessages::ExportCompleted(target);
    if (cutTexts.empty())
        return message;
    // The number is grouped the English way, like the sentence around it, whatever the desktop's
    // locale.
    message += QStringLiteral("\n\nThese texts were longer than a spreadsheet cell holds (%1 characters) "
                              "and were cut at that length:")
                   .arg(QLocale(QLocale::English).toString(MaxCellCharacters));
    for (std::size_t index = 0; index < std::min(cutTexts.size(), CutTextsNamed); ++index)
        message += u'\n' + DescribeCutText(cutTexts[index]);
    if (cutTexts.size() > CutTextsNamed)
        message += QStringLiteral("\nand %1 more.").arg(cutTexts.size() - CutTextsNamed);
    return message;
}
} // namespace

void ExportAllBooksToExcel(const LibraryAddress& libraryFile, QWidget* parent)
{
    ExportAllBooks(
        libraryFile, {QStringLiteral("SpreadsheetExport"), FileTypeGroup2::Excel(), QStringLiteral("Tomekeep.xlsx")},
        parent, [](Database& library, const QString& target, const auto& progress) -> std::optional<QString> {
            const std::optional<WrittenSheet> written = WriteAllBooksToWorkbook(library, target, progress);
            // Stopped by the progress: passed on as nothing, so no success message is made.
            if (!written)
                return std::nullopt;
            return Completed(target, written->CutTexts);
        });
}
