/*
 * Writes a workbook through libxlsxwriter and turns the library's error codes into OutputError.
 * Each worksheet raises a row counter that lives in the workbook's rows_, and Close, once the
 * library has written the file, holds these counters against the sheets read back. Worksheets and
 * formats are usable only until Close, which frees them with the workbook.
 */
#include "reports/XlsxWorkbook.h"

#include "platform/files/OutputError.h"
#include "reports/XlsxCheck.h"

#include <QDir>
#include <QFile>
#include <algorithm>
#include <cerrno>
#include <cstring>
#include <xlsxwriter.h>

namespace {
void Check(lxw_error result)
{
    if (result != LXW_NO_ERROR)
        throw OutputError(QString::fromUtf8(lxw_strerror(result)));
}
// The zip writer's errors name no cause of their own ("Zip generic error
// ZIP_ERRNO"); the system's reason ("File too large", "No space left on
// device") is what tells the user what to do.
QString CloseFailure(lxw_error result, int systemError)
{
    const QString failure = QString::fromUtf8(lxw_strerror(result));
    if (systemError == 0)
        return failure;
    return QStringLiteral("%1 (%2)").arg(failure, QString::fromLocal8Bit(std::strerror(systemError)));
}

} // namespace

void XlsxWorksheet::SetColumnWidth(int column, double width)
{
    const auto col = static_cast<lxw_col_t>(column);
    Check(worksheet_set_column(sheet_, col, col, width, nullptr));
}

void XlsxWorksheet::WriteText(int column, int row, const QString& text, lxw_format* format)
{
    // The temporary UTF-8 bytes live until the call returns, long enough for the view.
    WriteText(column, row, QByteArrayView(text.toUtf8()), format);
}

void XlsxWorksheet::WriteText(int column, int row, QByteArrayView utf8, lxw_format* format)
{
    cell_.assign(utf8.data(), static_cast<size_t>(utf8.size()));
    // Check throws before the counter moves, so a refused cell does not raise it. Writing row 4
    // makes the count 5, and further cells of that row leave it there.
    Check(worksheet_write_string(sheet_, static_cast<lxw_row_t>(row), static_cast<lxw_col_t>(column), cell_.c_str(),
                                 format));
    *rows_ = std::max(*rows_, row + 1);
}

XlsxWorkbook::XlsxWorkbook(const QString& file, const QString& shownName) : file_(file), shownName_(shownName)
{
    lxw_workbook_options options{};
    options.constant_memory = LXW_TRUE;
    workbook_ = workbook_new_opt(QFile::encodeName(file).constData(), &options);
    if (!workbook_)
        throw OutputError(QStringLiteral("Cannot start the spreadsheet %1.").arg(QDir::toNativeSeparators(shownName)));
}

XlsxWorkbook::~XlsxWorkbook()
{
    if (workbook_)
        workbook_close(workbook_);
}

XlsxWorksheet XlsxWorkbook::AddWorksheet(const QString& name)
{
    lxw_worksheet* sheet = workbook_add_worksheet(workbook_, name.toUtf8().constData());
    if (!sheet)
        throw OutputError(QStringLiteral("Cannot add the worksheet %1.").arg(name));
    // The worksheet keeps a pointer to this counter; a deque leaves it in place when later sheets
    // add theirs.
    return XlsxWorksheet(sheet, rows_.emplace_back(0));
}

lxw_format* XlsxWorkbook::AddFormat()
{
    lxw_format* format = workbook_add_format(workbook_);
    if (!format)
        throw OutputError(QStringLiteral("Cannot add a cell format."));
    return format;
}

void XlsxWorkbook::Close()
{
    lxw_workbook* workbook = workbook_;
    // Cleared first because workbook_close frees the workbook even when it fails; the destructor
    // would otherwise close it a second time.
    workbook_ = nullptr;
    // Keeps an error left by some earlier call from being named as the cause.
    errno = 0;
    const lxw_error result = workbook_close(workbook);
    if (result != LXW_NO_ERROR)
        throw OutputError(QStringLiteral("Cannot write the spreadsheet %1: %2")
                              .arg(QDir::toNativeSeparators(shownName_), CloseFailure(result, errno)));
    // Sheets are numbered from 1 in the file, so rows_[0] belongs to sheet1.xml.
    for (int sheet = 0; sheet < int(rows_.size()); ++sheet)
        CheckWrittenSheet(file_, shownName_, sheet + 1, rows_[sheet]);
}
