#pragma once

#include "exchange/BookSource.h"
#include "exchange/CsvReader.h"

class QIODevice;

// A CSV or tab-separated file of books read row by row: the header row picks
// the format, each following row becomes a book. Faults of the file itself
// (not text, not UTF-8, an unknown header, a quote that never closes, a row
// with more values than the header has columns) throw ExchangeError; a row
// that cannot be a book is handed out with its refusal.
class BookFile : public BookSource
{
public:
    explicit BookFile(QIODevice& device);

    double ShareRead() const override;

protected:
    bool ReadRecord(CsvRecord& record, qint64& row) override;

private:
    CsvReader reader_;
    qint64 size_;
};
