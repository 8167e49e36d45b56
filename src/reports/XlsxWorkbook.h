#pragma once

#include <QByteArrayView>
#include <QString>
#include <deque>
#include <string>

struct lxw_workbook;
struct lxw_worksheet;
struct lxw_format;

// One sheet of an XlsxWorkbook. Columns and rows count from 0; the column
// comes first, as in a cell reference.
class XlsxWorksheet
{
public:
    // rows counts the rows written, for the workbook to check.
    XlsxWorksheet(lxw_worksheet* sheet, int& rows) : sheet_(sheet), rows_(&rows) {}

    // Width in characters. Throws OutputError.
    void SetColumnWidth(int column, double width);
    // Writes the text as a text cell, never as a number or date; an empty
    // text leaves the cell blank but formatted. Throws OutputError.
    void WriteText(int column, int row, const QString& text, lxw_format* format);
    // The same for text already in UTF-8.
    void WriteText(int column, int row, QByteArrayView utf8, lxw_format* format);

private:
    lxw_worksheet* sheet_;
    int* rows_;
    // libxlsxwriter wants a terminated string; reused for every cell.
    std::string cell_;
};

// An .xlsx workbook written with libxlsxwriter in constant-memory mode: each
// row goes to a temporary file once the next one starts, so any number of
// rows costs the same memory. Rows must be written top to bottom, none left
// out. The file is written only by Close, which reads every sheet back to
// make sure it reached the file whole (CheckWrittenSheet).
class XlsxWorkbook
{
public:
    // Messages name the file by shownName, the place the user chose, where
    // the file itself may be a temporary one. Throws OutputError.
    XlsxWorkbook(const QString& file, const QString& shownName);
    // Without Close the workbook is still written out, for its resources to
    // be freed; the caller discards that file.
    ~XlsxWorkbook();
    XlsxWorkbook(const XlsxWorkbook&) = delete;
    XlsxWorkbook& operator=(const XlsxWorkbook&) = delete;

    XlsxWorksheet AddWorksheet(const QString& name);
    // The format belongs to the workbook.
    lxw_format* AddFormat();
    // Writes the file. Throws OutputError.
    void Close();

private:
    QString file_;
    QString shownName_;
    lxw_workbook* workbook_;
    // Rows written to each sheet, in the order the sheets were added.
    std::deque<int> rows_;
};
