/*
 * Reads books from a delimited file: the constructor takes the first record as the header and
 * picks the format from it, and ReadRecord then delivers the rows after it. Both use the same
 * reader, so the header is already consumed when the first book is read. Construction throws when
 * no format fits.
 */
#include "exchange/BookFile.h"

#include "exchange/BookFormat.h"
#include "exchange/ExchangeError.h"
#include "exchange/FormatRecognition.h"

#include <QIODevice>

namespace {

QStringList Names(const CsvRecord& record)
{
    return QStringList(record.Values.begin(), record.Values.end());
}

} // namespace

BookFile::BookFile(QIODevice& device) : reader_(device), size_(device.size())
{
    CsvRecord names;
    if (!reader_.ReadRecord(names))
        throw ExchangeError(QStringLiteral("The file is empty."));
    header_ = std::make_unique<FileHeader>(Names(names));
    format_ = RecognizeFormat(*header_);
    if (!format_)
        throw ExchangeError(QStringLiteral("The file's first row names no columns Tomekeep knows. Tomekeep reads "
                                           "Goodreads and LibraryThing exports, calibre CSV catalogues, CSV files "
                                           "whose first row names Tomekeep's columns, such as BookName and Author, "
                                           "and Tomekeep's own library files."));
}

double BookFile::ShareRead() const
{
    // The share runs from 0 towards 1: 500 of 2000 bytes gives 0.25. A size of 0 gives 0 and
    // avoids the division.
    return size_ > 0 ? double(reader_.BytesRead()) / double(size_) : 0;
}

bool BookFile::ReadRecord(CsvRecord& record, qint64& row)
{
    if (!reader_.ReadRecord(record))
        return false;
    row = reader_.RowNumber();
    // Only surplus values are an error. Under a header of 3 columns, a row of 4 values throws,
    // while a row of 2 is handed on as it is.
    if (record.Values.size() > static_cast<std::size_t>(header_->Names().size()))
        throw ExchangeError(QStringLiteral("Row %1 has %2 values, but the first row names only %3 columns.")
                                .arg(row)
                                .arg(record.Values.size())
                                .arg(header_->Names().size()));
    return true;
}
