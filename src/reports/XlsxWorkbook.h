#pragma once

#include <QByteArrayView>
#include <QString>
#include <string>

struct lxw_workbook;
struct lxw_worksheet;
struct lxw_format;

// One sheet of an XlsxWorkbook. Columns and rows count from 0; the column
// comes first, as in a cell reference.
class XlsxWorksheet
{
public:
    explicit XlsxWorksheet(lxw_worksheet* sheet) : sheet_(sheet) {}

    // Width in characters. Throws OutputError.
    void SetColumnWidth(int column, double width);
    // Writes the text as a text cell, never as a number or date; an empty
    // text leaves the cell blank but formatted. Throws OutputError.
    void WriteText(int column, int row, const QString& text, lxw_format* format);
    // The same for text already in UTF-8, as the database hands it out.
    void WriteText(int column, int row, QByteArrayView utf8, lxw_format* format);

private:
    lxw_worksheet* sheet_;
    // libxlsxwriter wants a terminated string; reused for every cell.
    std::string cell_;
};

// An .xlsx workbook written with libxlsxwriter in constant-memory mode: each
// row goes to a temporary file once the next one starts, so any number of
// rows costs the same memory. Rows must be written top to bottom. The file
// is written only by Close.
class XlsxWorkbook
{
public:
    // Throws OutputError.
    explicit XlsxWorkbook(const QString& file);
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
    lxw_workbook* workbook_;
};
