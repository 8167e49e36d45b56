#include "exchange/LibraryFileBooks.h"

#include "exchange/ExchangeError.h"
#include "exchange/TomekeepFormat.h"
#include "platform/db/DatabaseException.h"
#include "platform/db/open/DatabaseFactory.h"

#include <QDir>
#include <algorithm>

namespace {

// A library's Books under its columns' very names: read exactly as Tomekeep's
// own CSV, which is how the values are handed over.
class LibraryFormat : public TomekeepFormat
{
public:
    using TomekeepFormat::TomekeepFormat;
    QString Name() const override { return QStringLiteral("Tomekeep library"); }
};

} // namespace

LibraryFileBooks::LibraryFileBooks(const QString& path) : path_(path)
{
    try {
        Open();
    } catch (const DatabaseException& error) {
        Refuse(error.Message());
    }
}

LibraryFileBooks::~LibraryFileBooks() = default;

void LibraryFileBooks::Open()
{
    database_ = ReadOnlyLibraryFile(path_);
    if (!HasBooks())
        throw ExchangeError(QStringLiteral("%1 is not a Tomekeep library: it has no table Books.")
                                .arg(QDir::toNativeSeparators(path_)));
    count_ = database_->SelectSQL(QStringLiteral("SELECT COUNT(*) FROM Books"))->ColumnAt(0).IntegerValue();
    books_ = database_->SelectSQL(QStringLiteral("SELECT * FROM Books ORDER BY 1"));
    QStringList names;
    for (int column = 0; column <= books_->LastColumnIndex(); ++column)
        names << books_->ColumnName(column);
    header_ = std::make_unique<FileHeader>(names);
    if (!TomekeepFormat::Recognizes(*header_))
        throw ExchangeError(QStringLiteral("%1 is not a Tomekeep library: its table Books has no column BookName.")
                                .arg(QDir::toNativeSeparators(path_)));
    format_ = std::make_unique<LibraryFormat>(*header_);
    for (const QString& column : names)
        imported_.push_back(!format_->Target(column).isEmpty());
    keyColumn_ = books_->ColumnIndex(QStringLiteral("BookID"));
}

// Reading the schema is the first read of the file, which tells a damaged
// file or one that is no database.
bool LibraryFileBooks::HasBooks()
{
    const RowSetPtr tables = database_->SelectSQL(QStringLiteral(
        "SELECT COUNT(*) FROM sqlite_master WHERE type IN ('table', 'view') AND name = 'Books' COLLATE NOCASE"));
    return tables->ColumnAt(0).IntegerValue() > 0;
}

void LibraryFileBooks::Refuse(const QString& reason) const
{
    throw ExchangeError(
        QStringLiteral("The library file %1 cannot be read: %2").arg(QDir::toNativeSeparators(path_), reason));
}

double LibraryFileBooks::ShareRead() const
{
    // Books added meanwhile by someone else are read too.
    return count_ > 0 ? std::min(1.0, double(read_) / double(count_)) : 0;
}

bool LibraryFileBooks::ReadRecord(CsvRecord& record, qint64& row)
{
    try {
        if (books_->AfterLastRow())
            return false;
        record.Values.assign(imported_.size(), QString());
        record.Quoted.assign(imported_.size(), false);
        for (std::size_t column = 0; column < imported_.size(); ++column) {
            const DatabaseColumn& value = books_->ColumnAt(static_cast<int>(column));
            // As the CSV export writes it: NULL as nothing, an empty text as "".
            if (imported_[column] && !value.IsNull()) {
                record.Values[column] = value.StringValue();
                record.Quoted[column] = true;
            }
        }
        key_ = keyColumn_ >= 0 ? books_->ColumnAt(keyColumn_).Value() : QVariant();
        books_->MoveToNextRow();
    } catch (const DatabaseException& error) {
        Refuse(error.Message());
    }
    row = ++read_;
    return true;
}
