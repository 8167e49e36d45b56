#include "exchange/TomekeepFormat.h"

#include "exchange/CsvFormulaGuard.h"
#include "exchange/FileRow.h"
#include "exchange/ValueConversion.h"

#include <QRegularExpression>

using namespace BookColumns;

namespace {

// A number as the CSV export writes a stored one: digits without a leading
// zero. An ISBN written so is kept as it is, even with ten digits; one with a
// leading zero, hyphens or an X is an ISBN as people write them.
bool IsStoredNumber(const QString& text)
{
    static const QRegularExpression stored(QStringLiteral("^(0|-?[1-9][0-9]*)$"));
    return stored.match(text).hasMatch();
}

} // namespace

TomekeepFormat::TomekeepFormat(const FileHeader& header)
{
    std::vector<bool> taken(Count, false);
    for (int index = 0; index < header.Names().size(); ++index) {
        const QString& heading = header.Names().at(index);
        const int column = Find(heading);
        if (column < 0 || taken[column]) {
            allExact_ = false;
            continue;
        }
        taken[column] = true;
        const bool exact = heading.trimmed().compare(BookColumns::Name(column), Qt::CaseInsensitive) == 0;
        allExact_ = allExact_ && exact;
        sources_.push_back({index, column, heading, exact});
    }
}

bool TomekeepFormat::Recognizes(const FileHeader& header)
{
    for (const QString& heading : header.Names()) {
        if (Find(heading) == BookName)
            return true;
    }
    return false;
}

QString TomekeepFormat::Name() const
{
    return allExact_ ? QStringLiteral("Tomekeep CSV") : QStringLiteral("CSV with Tomekeep's columns");
}

QString TomekeepFormat::Target(const QString& column) const
{
    for (const Source& source : sources_) {
        if (source.Heading == column)
            return BookColumns::Name(source.BookColumn);
    }
    return {};
}

QVariant TomekeepFormat::Value(const Source& source, const FileRow& row) const
{
    const QString text = row.TextAt(source.FileColumn);
    switch (KindOf(source.BookColumn)) {
    case Kind::WholeNumber:
        if (source.BookColumn == ISBN && !(source.Exact && IsStoredNumber(text)))
            return ValueConversion::Isbn(text, source.Heading);
        return ValueConversion::WholeNumber(text, source.Heading);
    case Kind::Date: return ValueConversion::Date(text, source.Heading);
    case Kind::Text: break;
    }
    // A format from another program speaks the form's vocabulary.
    if (!source.Exact)
        return source.BookColumn == BookColumns::Format ? ValueConversion::Format(text) : ValueConversion::Text(text);
    if (text.isEmpty() && !row.QuotedAt(source.FileColumn))
        return {};
    return CsvFormulaGuard::Restored(text);
}

BookValues TomekeepFormat::Book(const FileRow& row) const
{
    BookValues book;
    for (const Source& source : sources_)
        book[source.BookColumn] = Value(source, row);
    return book;
}
