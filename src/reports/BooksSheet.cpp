#include "reports/BooksSheet.h"

#include "platform/db/DatabaseException.h"
#include "platform/db/RowSet.h"
#include "reports/XlsxWorkbook.h"

#include <QString>
#include <array>
#include <vector>
#include <xlsxwriter.h>

namespace
{
constexpr int RowsPerProgressStep = 200;

enum class ValueKind { Text, Integer, LoanDate };

struct SheetColumn
{
    const char* Header;
    double Width;
    const char* Source;
    ValueKind Kind;
};

constexpr std::array<SheetColumn, 21> Columns{ {
    { "BookName", 32, "BookName", ValueKind::Text },
    { "Author", 32, "Author", ValueKind::Text },
    { "Series", 32, "Series", ValueKind::Text },
    { "Series Number", 7, "SeriesNumber", ValueKind::Integer },
    { "Publisher", 22, "Publisher", ValueKind::Text },
    { "Language", 22, "Language", ValueKind::Text },
    { "ISBN", 15, "ISBN", ValueKind::Integer },
    { "Fiction / Nonfiction", 11, "FictionNonfiction", ValueKind::Text },
    { "Format", 11, "Format", ValueKind::Text },
    { "Pages / Hours", 7, "PagesHours", ValueKind::Integer },
    { "Genre", 22, "Genre", ValueKind::Text },
    { "Subgenre", 22, "Subgenre", ValueKind::Text },
    { "Condition", 11, "Condition", ValueKind::Text },
    { "Borrower Name", 22, "BorrowerName", ValueKind::Text },
    { "Borrow Date", 12, "BorrowDate", ValueKind::LoanDate },
    { "Return Date", 12, "ReturnDate", ValueKind::LoanDate },
    { "Personal Rating", 9, "PersonalRating", ValueKind::Integer },
    { "Review", 32, "Review", ValueKind::Text },
    { "Online Location", 22, "OnlineLocation", ValueKind::Text },
    { "Room Location", 22, "Room", ValueKind::Text },
    { "Shelf Location", 22, "ShelfLocation", ValueKind::Text },
} };

lxw_format* BorderedFormat(XlsxWorkbook& workbook, uint8_t border)
{
    lxw_format* format = workbook.AddFormat();
    format_set_text_wrap(format);
    format_set_border(format, border);
    return format;
}

void WriteHeaderRow(XlsxWorkbook& workbook, XlsxWorksheet& sheet)
{
    for (int column = 0; column < int(Columns.size()); ++column)
        sheet.SetColumnWidth(column, Columns[column].Width);
    lxw_format* header = BorderedFormat(workbook, LXW_BORDER_THICK);
    format_set_bold(header);
    for (int column = 0; column < int(Columns.size()); ++column)
        sheet.WriteText(column, 0, QString::fromLatin1(Columns[column].Header), header);
}

int SourceIndex(const RowSet& books, const char* source)
{
    const int index = books.ColumnIndex(QString::fromLatin1(source));
    if (index < 0)
        throw DatabaseException(QStringLiteral("The Books table has no column %1.").arg(QLatin1String(source)));
    return index;
}

// A loan whose two dates are the same, or both empty, is no loan worth
// showing: both cells stay empty.
bool LoanDatesEqual(RowSet& books)
{
    return books.Column(QStringLiteral("BorrowDate"))
               .StringValue()
               .compare(books.Column(QStringLiteral("ReturnDate")).StringValue(), Qt::CaseInsensitive) == 0;
}

QString CellText(RowSet& books, const SheetColumn& column, int sourceIndex, bool loanDatesEqual)
{
    const DatabaseColumn& value = books.ColumnAt(sourceIndex);
    switch (column.Kind)
    {
    case ValueKind::Integer:
        return QString::number(value.IntegerValue());
    case ValueKind::LoanDate:
        return loanDatesEqual ? QString() : value.StringValue();
    default:
        return value.StringValue();
    }
}
}

bool WriteBooksSheet(XlsxWorkbook& workbook, RowSet& books, const SheetProgress& progress)
{
    XlsxWorksheet sheet = workbook.AddWorksheet(QStringLiteral("Books"));
    WriteHeaderRow(workbook, sheet);

    std::vector<int> sourceIndexes;
    for (const SheetColumn& column : Columns)
        sourceIndexes.push_back(SourceIndex(books, column.Source));
    lxw_format* value = BorderedFormat(workbook, LXW_BORDER_THIN);

    for (int row = 1; !books.AfterLastRow(); books.MoveToNextRow(), ++row)
    {
        const bool loanDatesEqual = LoanDatesEqual(books);
        for (int column = 0; column < int(Columns.size()); ++column)
            sheet.WriteText(column, row, CellText(books, Columns[column], sourceIndexes[column], loanDatesEqual),
                            value);
        if (progress && row % RowsPerProgressStep == 0 && !progress(row))
            return false;
    }
    return true;
}
