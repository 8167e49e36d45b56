/*
 * Fills a worksheet from a row set, driven by one table that gives each sheet column its header,
 * width, database column and kind of value. The database columns are looked up by name once,
 * before the rows are read, and BookRowWriter uses those indexes for each book. Texts are fitted
 * to a cell on the way, and the cut ones are gathered in the writer and moved into the result at
 * the end.
 */
#include "reports/BooksSheet.h"

#include "platform/db/DatabaseColumn.h"
#include "platform/db/DatabaseException.h"
#include "platform/db/RowSet.h"
#include "reports/SheetText.h"
#include "reports/XlsxWorkbook.h"

#include <QString>
#include <array>
#include <vector>
#include <xlsxwriter.h>

namespace {
// Progress is asked after rows 200, 400 and so on; a list of 150 books never calls it.
constexpr int RowsPerProgressStep = 200;

// Integer values are written as their digits, and a LoanDate is left blank when both dates of the
// loan are equal.
enum class ValueKind { Text, Integer, LoanDate };

struct SheetColumn
{
    const char* Header;
    double Width;
    // The database column, which can differ from the header: "Room Location" is read from Room.
    const char* Source;
    ValueKind Kind;
};

// The order here is the order of the cells in the sheet. BookName must stay first, because
// ShortBookName takes the title from the first source index.
constexpr std::array<SheetColumn, 21> Columns{{
    {"BookName", 32, "BookName", ValueKind::Text},
    {"Author", 32, "Author", ValueKind::Text},
    {"Series", 32, "Series", ValueKind::Text},
    {"Series Number", 7, "SeriesNumber", ValueKind::Integer},
    {"Publisher", 22, "Publisher", ValueKind::Text},
    {"Language", 22, "Language", ValueKind::Text},
    {"ISBN", 15, "ISBN", ValueKind::Integer},
    {"Fiction / Nonfiction", 11, "FictionNonfiction", ValueKind::Text},
    {"Format", 11, "Format", ValueKind::Text},
    {"Pages / Hours", 7, "PagesHours", ValueKind::Integer},
    {"Genre", 22, "Genre", ValueKind::Text},
    {"Subgenre", 22, "Subgenre", ValueKind::Text},
    {"Condition", 11, "Condition", ValueKind::Text},
    {"Borrower Name", 22, "BorrowerName", ValueKind::Text},
    {"Borrow Date", 12, "BorrowDate", ValueKind::LoanDate},
    {"Return Date", 12, "ReturnDate", ValueKind::LoanDate},
    {"Personal Rating", 9, "PersonalRating", ValueKind::Integer},
    {"Review", 32, "Review", ValueKind::Text},
    {"Online Location", 22, "OnlineLocation", ValueKind::Text},
    {"Room Location", 22, "Room", ValueKind::Text},
    {"Shelf Location", 22, "ShelfLocation", ValueKind::Text},
}};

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
    // The header has a format of its own, since cells share the format object they are given and
    // bold would otherwise spread to the book rows.
    lxw_format* header = BorderedFormat(workbook, LXW_BORDER_THICK);
    format_set_bold(header);
    for (int column = 0; column < int(Columns.size()); ++column)
        sheet.WriteText(column, 0, QString::fromLatin1(Columns[column].Header), header);
}

// Throws for a missing column, so no negative index gets as far as reading a row.
int SourceIndex(const RowSet& books, const char* source)
{
    const int index = books.ColumnIndex(QString::fromLatin1(source));
    if (index < 0)
        throw DatabaseException(QStringLiteral("The Books table has no column %1.").arg(QLatin1String(source)));
    return index;
}

// Where each sheet column's value sits in the row, and the two loan dates.
struct SourceColumns
{
    // Runs parallel to Columns: entry n is the row index for sheet column n.
    std::vector<int> Values;
    int BorrowDate = -1;
    int ReturnDate = -1;
};

SourceColumns FindSourceColumns(const RowSet& books)
{
    SourceColumns sources;
    for (const SheetColumn& column : Columns)
        sources.Values.push_back(SourceIndex(books, column.Source));
    sources.BorrowDate = SourceIndex(books, "BorrowDate");
    sources.ReturnDate = SourceIndex(books, "ReturnDate");
    return sources;
}

// A loan whose two dates are the same, or both empty, is no loan worth
// showing: both cells stay empty.
bool LoanDatesEqual(const RowValues& book, const SourceColumns& sources)
{
    // The dates are compared as text, so one day written in two ways counts as two dates.
    return book.Text(sources.BorrowDate).compare(book.Text(sources.ReturnDate), Qt::CaseInsensitive) == 0;
}

// Holds references to the sheet and the source indexes, so both must outlive it.
class BookRowWriter
{
public:
    BookRowWriter(XlsxWorksheet& sheet, const SourceColumns& sources, lxw_format* format)
        : sheet_(sheet), sources_(sources), format_(format)
    {
    }

    void Write(int row, const RowValues& book)
    {
        const bool loanDatesEqual = LoanDatesEqual(book, sources_);
        for (int column = 0; column < int(Columns.size()); ++column) {
            const int source = sources_.Values[column];
            switch (Columns[column].Kind) {
            case ValueKind::Integer:
                // The digits of an integer are far shorter than a cell's limit, so they bypass the
                // fitting in WriteText.
                sheet_.WriteText(
                    column, row,
                    QByteArrayView(QByteArray::number(DatabaseColumn({}, 0, book.Value(source)).IntegerValue())),
                    format_);
                break;
            case ValueKind::LoanDate:
                WriteText(column, row, book, loanDatesEqual ? QString() : book.Text(source));
                break;
            default: WriteText(column, row, book, book.Text(source));
            }
        }
    }

    std::vector<CutText> CutTexts;

private:
    void WriteText(int column, int row, const RowValues& book, const QString& text)
    {
        // One text_ serves all text cells, so WasCut has to be asked before the next text is
        // fitted.
        sheet_.WriteText(column, row, QByteArrayView(text_.Fitted(text)), format_);
        if (text_.WasCut())
            CutTexts.push_back({row, ShortBookName(book), QString::fromLatin1(Columns[column].Header)});
    }

    // The title names the book in a message: a title that was itself cut is
    // shortened further.
    QString ShortBookName(const RowValues& book) const
    {
        const QString name = book.Text(sources_.Values[0]);
        // A name of 60 characters stays whole; one of 61 becomes 59 and an ellipsis, so 60 is the
        // longest result.
        return name.size() <= 60 ? name : name.left(59) + QChar(0x2026);
    }

    XlsxWorksheet& sheet_;
    const SourceColumns& sources_;
    lxw_format* format_;
    SheetText text_;
};
} // namespace

QString DescribeCutText(const CutText& cut)
{
    // The first book has Row 1 and is named "row 2", as spreadsheets count from 1. Name and column
    // go in with one arg call, so a "%3" inside a title is not taken for a placeholder.
    return QStringLiteral("row %1, \u201C%2\u201D: %3").arg(cut.Row + 1).arg(cut.BookName, cut.Column);
}

WrittenSheet WriteBooksSheet(XlsxWorkbook& workbook, RowSet& books, const SheetProgress& progress)
{
    XlsxWorksheet sheet = workbook.AddWorksheet(QStringLiteral("Books"));
    WriteHeaderRow(workbook, sheet);

    const SourceColumns sources = FindSourceColumns(books);
    BookRowWriter writer(sheet, sources, BorderedFormat(workbook, LXW_BORDER_THIN));

    WrittenSheet written;
    // Row 0 is the header. Counting up before each write puts the first book in row 1 and makes
    // row the number of books written.
    int row = 0;
    books.ReadRemainingRows([&](const RowValues& book) {
        writer.Write(++row, book);
        // True without a callback and between steps; at row 200 it takes the callback's answer,
        // and false is handed back to stop the reading. An empty row set keeps the default, true.
        written.Completed = !progress || row % RowsPerProgressStep != 0 || progress(row);
        return written.Completed;
    });
    written.CutTexts = std::move(writer.CutTexts);
    return written;
}
