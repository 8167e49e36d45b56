#pragma once

#include "exchange/BookColumns.h"
#include "exchange/CsvReader.h"
#include "exchange/FileRow.h"

#include <QVariant>
#include <memory>

class Database;

class BookFormat;

// One row of a source of books: the book it describes, or why it cannot be one.
struct FileBook
{
    qint64 Row = 0;
    BookValues Values;
    QString Refusal; // empty when the row is a book
    QString Shelf;   // empty when the source has no shelves
    QVariant Key;    // the book's key in a library file it comes from; nil elsewhere
};

// Where an import's books come from: a file of rows under a header of
// column names, each row made a book by the file's format. The kinds of
// source (a CSV file, a library file) differ only in how they read their
// rows; every row becomes a book, or is refused, here, the same way for all.
// Rows are read as they are asked for, so a source of any size takes the same
// memory. A fault of the source itself throws ExchangeError.
class BookSource
{
public:
    virtual ~BookSource();

    const BookFormat& Format() const { return *format_; }
    const FileHeader& Header() const { return *header_; }
    // The next row; false after the last one.
    bool Next(FileBook& book);
    // How much of the source has been read, from 0 to 1.
    virtual double ShareRead() const = 0;
    // The library the books come from, for what travels with a book beside
    // its columns (its cover); nullptr for a file that is no library.
    virtual Database* SourceLibrary() { return nullptr; }

protected:
    // The next row's values in the header's order, and its number; false
    // after the last one.
    virtual bool ReadRecord(CsvRecord& record, qint64& row) = 0;
    // The key of the record read last, where the source has keys.
    virtual QVariant RecordKey() const { return {}; }

    // Set by each kind of source as it opens, before the first row is read.
    std::unique_ptr<FileHeader> header_;
    std::unique_ptr<BookFormat> format_;

private:
    CsvRecord record_;
};
