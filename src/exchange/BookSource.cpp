/*
 * Turns each record into a book or a refusal, so a refused row does not end the reading.
 */
#include "exchange/BookSource.h"

#include "exchange/BookFormat.h"
#include "exchange/RowRefused.h"

BookSource::~BookSource() = default;

bool BookSource::Next(FileBook& book)
{
    if (!ReadRecord(record_, book.Row))
        return false;
    book.Refusal.clear();
    book.Key = RecordKey();
    const FileRow row(*header_, record_);
    // Read before Book can throw, so a refused row still carries its shelf.
    book.Shelf = format_->Shelf(row);
    try {
        book.Values = format_->Book(row);
        if (book.Values[BookColumns::BookName].toString().isEmpty())
            book.Refusal = QStringLiteral("The book has no title.");
    } catch (const RowRefused& refused) {
        // Values may still hold an earlier row's book here.
        book.Refusal = refused.Reason();
    }
    return true;
}
