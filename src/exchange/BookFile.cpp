#include "exchange/BookFile.h"

#include "exchange/BookFormat.h"
#include "exchange/ExchangeError.h"
#include "exchange/FormatRecognition.h"
#include "exchange/RowRefused.h"

namespace {

QStringList Names(const CsvRecord& record)
{
    return QStringList(record.Values.begin(), record.Values.end());
}

} // namespace

BookFile::BookFile(QIODevice& device) : reader_(device)
{
    if (!reader_.ReadRecord(record_))
        throw ExchangeError(QStringLiteral("The file is empty."));
    header_ = std::make_unique<FileHeader>(Names(record_));
    format_ = RecognizeFormat(*header_);
    if (!format_)
        throw ExchangeError(QStringLiteral("The file's first row names no columns Tomekeep knows. Tomekeep reads "
                                           "Goodreads and LibraryThing exports, calibre CSV catalogues and CSV files "
                                           "whose first row names Tomekeep's columns, such as BookName and Author."));
}

BookFile::~BookFile() = default;

bool BookFile::Next(FileBook& book)
{
    if (!reader_.ReadRecord(record_))
        return false;
    book.Row = reader_.RowNumber();
    if (record_.Values.size() > static_cast<std::size_t>(header_->Names().size()))
        throw ExchangeError(QStringLiteral("Row %1 has %2 values, but the first row names only %3 columns.")
                                .arg(book.Row)
                                .arg(record_.Values.size())
                                .arg(header_->Names().size()));
    book.Refusal.clear();
    try {
        book.Values = format_->Book(FileRow(*header_, record_));
        if (book.Values[BookColumns::BookName].toString().isEmpty())
            book.Refusal = QStringLiteral("The book has no title.");
    } catch (const RowRefused& refused) {
        book.Refusal = refused.Reason();
    }
    return true;
}
