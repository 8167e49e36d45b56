/*
 * Turns a row of a Goodreads export into book values through a table of rules, one per column,
 * which MappedFormat runs from top to bottom on the same BookValues. Two rules build on what an
 * earlier one stored, so the order of the table matters. The shelf column has no rule: it is read
 * through Shelf and described by Target, and never becomes a value of the book.
 */
#include "exchange/GoodreadsFormat.h"

#include "exchange/AuthorNames.h"
#include "exchange/FileRow.h"
#include "exchange/ValueConversion.h"

#include <QRegularExpression>

using namespace BookColumns;

namespace {

// Recognizes, Shelf and Target share this heading, so they cannot disagree about which column is
// the shelf.
const QString ShelfColumn = QStringLiteral("Exclusive Shelf");

// "The Hunger Games (The Hunger Games, #1)": the title, then the series and
// its number in parentheses. A title without them is taken whole.
void FillTitle(const QString& value, BookValues& book)
{
    // The series group is lazy, which leaves the comma before "#" to the optional ",?" instead of
    // the series name. The "#" is required, so "Dune (Special Edition)" does not match and stays
    // whole.
    static const QRegularExpression seriesAtEnd(QStringLiteral("^(.*\\S)\\s*\\(([^()]+?),?\\s*#\\s*([^()#]+)\\)$"));
    const QString title = value.trimmed();
    const QRegularExpressionMatch match = seriesAtEnd.match(title);
    if (!match.hasMatch()) {
        book[BookName] = ValueConversion::Text(title);
        return;
    }
    book[BookName] = ValueConversion::Text(match.captured(1));
    book[Series] = ValueConversion::Text(match.captured(2));
    // A number such as "1-3" gives NULL here, while the series name and the shortened title are
    // still kept.
    book[SeriesNumber] = ValueConversion::SeriesNumber(match.captured(3));
}

} // namespace

GoodreadsFormat::GoodreadsFormat()
    : MappedFormat(
        QStringLiteral("Goodreads library export"),
        {
            {QStringLiteral("Title"), QStringLiteral("BookName, Series, SeriesNumber"), FillTitle},
            {QStringLiteral("Author"), QStringLiteral("Author"),
             [](const QString& value, BookValues& book) { book[Author] = ValueConversion::Text(value); }},
            // "Neil Gaiman, Another Writer": joined after the author.
            {QStringLiteral("Additional Authors"), QStringLiteral("Author (after the author)"),
             [](const QString& value, BookValues& book) {
                 // Reads the author stored by the rule above, so it has to run after it; placed
                 // before, the Author rule would overwrite the joined names. An empty cell still
                 // splits into one empty name, which is passed on to Joined.
                 book[Author] = AuthorNames::Joined(QStringList{book[Author].toString()} + value.split(u','));
             }},
            {QStringLiteral("ISBN13"), QStringLiteral("ISBN"),
             [](const QString& value, BookValues& book) {
                 book[ISBN] = ValueConversion::Isbn(value, QStringLiteral("ISBN13"));
             }},
            // The ISBN-10 serves only a book without an ISBN-13.
            {QStringLiteral("ISBN"), QStringLiteral("ISBN (when ISBN13 is empty)"),
             [](const QString& value, BookValues& book) {
                 // An ISBN13 cell of ="" unwraps to nothing and leaves the value invalid, so the
                 // ISBN-10 is used. When an ISBN-13 was stored, this cell is not looked at, and a
                 // faulty one cannot refuse the row.
                 if (!book[ISBN].isValid())
                     book[ISBN] = ValueConversion::Isbn(value, QStringLiteral("ISBN"));
             }},
            {QStringLiteral("My Rating"), QStringLiteral("PersonalRating"),
             [](const QString& value, BookValues& book) {
                 book[PersonalRating] = ValueConversion::Rating(value, 5, QStringLiteral("My Rating"));
             }},
            {QStringLiteral("Publisher"), QStringLiteral("Publisher"),
             [](const QString& value, BookValues& book) { book[Publisher] = ValueConversion::Text(value); }},
            {QStringLiteral("Binding"), QStringLiteral("Format"),
             [](const QString& value, BookValues& book) { book[Format] = ValueConversion::Format(value); }},
            {QStringLiteral("Number of Pages"), QStringLiteral("PagesHours"),
             [](const QString& value, BookValues& book) {
                 book[PagesHours] = ValueConversion::WholeNumber(value, QStringLiteral("Number of Pages"));
             }},
            {QStringLiteral("My Review"), QStringLiteral("Review"),
             [](const QString& value, BookValues& book) { book[Review] = ValueConversion::ReviewText(value); }},
        })
{
}

bool GoodreadsFormat::Recognizes(const FileHeader& header)
{
    return header.Has(QStringLiteral("Book Id")) && header.Has(QStringLiteral("Title"))
           && header.Has(QStringLiteral("Author")) && header.Has(ShelfColumn);
}

QString GoodreadsFormat::Shelf(const FileRow& row) const
{
    return row.Text(ShelfColumn).trimmed();
}

QString GoodreadsFormat::Target(const QString& column) const
{
    // Both headings go through Key, as in MappedFormat::Target. Without this case the shelf would
    // get the empty answer of a column no rule uses.
    if (FileHeader::Key(column) == FileHeader::Key(ShelfColumn))
        return QStringLiteral("(chooses the books imported, by shelf)");
    return MappedFormat::Target(column);
}
