#pragma once

#include "exchange/BookColumns.h"
#include "exchange/CsvReader.h"
#include "exchange/FileRow.h"

#include <memory>

class BookFormat;
class QIODevice;

// One row of a file of books: the book it describes, or why it cannot be one.
struct FileBook
{
    qint64 Row = 0;
    BookValues Values;
    QString Refusal; // empty when the row is a book
};

// A CSV or tab-separated file of books read row by row: the header row picks
// the format, each following row becomes a book. Faults of the file itself
// (not text, not UTF-8, an unknown header, a quote that never closes, a row
// with more values than the header has columns) throw ExchangeError; a row
// that cannot be a book is handed out with its refusal.
class BookFile
{
public:
    explicit BookFile(QIODevice& device);
    ~BookFile();

    const BookFormat& Format() const { return *format_; }
    const FileHeader& Header() const { return *header_; }
    // The next row; false after the last one.
    bool Next(FileBook& book);
    qint64 BytesRead() const { return reader_.BytesRead(); }

private:
    CsvReader reader_;
    CsvRecord record_;
    std::unique_ptr<FileHeader> header_;
    std::unique_ptr<BookFormat> format_;
};
