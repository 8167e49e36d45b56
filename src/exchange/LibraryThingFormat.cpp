/*
 * Turns a row of a LibraryThing export into book values through a table of rules that MappedFormat
 * applies. Each value is written by one rule only, so unlike the Goodreads table this one does not
 * depend on its order. Most cells go straight to a ValueConversion function; publication and
 * series pack several facts into one cell and are taken apart here first.
 */
#include "exchange/LibraryThingFormat.h"

#include "exchange/AuthorNames.h"
#include "exchange/FileRow.h"
#include "exchange/ValueConversion.h"

#include <QRegularExpression>

using namespace BookColumns;

namespace {

// "Scholastic Press (2008), Edition: 1, Hardcover": the publisher is what
// comes before the year or the first comma.
QVariant PublisherOf(const QString& publication)
{
    // Matches from the first "(" or comma, with the blanks before it, to the end of the line.
    // "Some Press (2008), Hardcover" leaves "Some Press", and a cell of just "(2008)" leaves
    // nothing and so gives NULL. A publisher whose own name holds a comma is cut there too.
    static const QRegularExpression rest(QStringLiteral("\\s*(\\(|,).*$"));
    QString publisher = publication;
    publisher.remove(rest);
    return ValueConversion::Text(publisher);
}

// "The Hunger Games (1)": a series and its number; several series are
// separated by "|", of which the first is kept.
void FillSeries(const QString& value, BookValues& book)
{
    // The parentheses must close the text and hold no others. Given "Earthsea (2) | Other (5)",
    // the first part is trimmed to "Earthsea (2)", which gives the series "Earthsea" and the
    // number 2.
    static const QRegularExpression numbered(QStringLiteral("^(.*\\S)\\s*\\(([^()]+)\\)$"));
    const QString first = value.section(u'|', 0, 0).trimmed();
    const QRegularExpressionMatch match = numbered.match(first);
    book[Series] = ValueConversion::Text(match.hasMatch() ? match.captured(1) : first);
    // Without parentheses SeriesNumber is not touched. With a word in them, as in "Earthsea
    // (prequel)", the series loses the parentheses and the number is NULL.
    if (match.hasMatch())
        book[SeriesNumber] = ValueConversion::SeriesNumber(match.captured(2));
}

} // namespace

LibraryThingFormat::LibraryThingFormat()
    : MappedFormat(
        QStringLiteral("LibraryThing export"),
        {
            {QStringLiteral("Title"), QStringLiteral("BookName"),
             [](const QString& value, BookValues& book) { book[BookName] = ValueConversion::Text(value); }},
            // Written "Sanderson, Brandon"; stored first name first.
            {QStringLiteral("Primary Author"), QStringLiteral("Author"),
             [](const QString& value, BookValues& book) { book[Author] = AuthorNames::Joined({value}); }},
            {QStringLiteral("Series"), QStringLiteral("Series, SeriesNumber"), FillSeries},
            {QStringLiteral("ISBN"), QStringLiteral("ISBN"),
             [](const QString& value, BookValues& book) {
                 // The brackets are removed by Isbn, so an empty pair "[]" counts as no ISBN and
                 // does not refuse the row.
                 book[ISBN] = ValueConversion::Isbn(value, QStringLiteral("ISBN"));
             }},
            {QStringLiteral("Publication"), QStringLiteral("Publisher"),
             [](const QString& value, BookValues& book) { book[Publisher] = PublisherOf(value); }},
            {QStringLiteral("Page Count"), QStringLiteral("PagesHours"),
             [](const QString& value, BookValues& book) {
                 book[PagesHours] = ValueConversion::WholeNumber(value, QStringLiteral("Page Count"));
             }},
            {QStringLiteral("Media"), QStringLiteral("Format"),
             [](const QString& value, BookValues& book) { book[Format] = ValueConversion::Format(value); }},
            // The form holds one language: the first one listed.
            {QStringLiteral("Languages"), QStringLiteral("Language"),
             [](const QString& value, BookValues& book) {
                 // "English, French" gives "English"; a code such as "eng" in first place is
                 // turned into its name.
                 book[Language] = ValueConversion::Language(value.section(u',', 0, 0));
             }},
            {QStringLiteral("Rating"), QStringLiteral("PersonalRating"),
             [](const QString& value, BookValues& book) {
                 // Only whole stars are stored, so half stars round up: 3.5 becomes 4.
                 book[PersonalRating] = ValueConversion::Rating(value, 5, QStringLiteral("Rating"));
             }},
            {QStringLiteral("Review"), QStringLiteral("Review"),
             [](const QString& value, BookValues& book) { book[Review] = ValueConversion::ReviewText(value); }},
            {QStringLiteral("Lending Patron"), QStringLiteral("BorrowerName"),
             [](const QString& value, BookValues& book) { book[BorrowerName] = ValueConversion::Text(value); }},
            {QStringLiteral("Lending Start"), QStringLiteral("BorrowDate"),
             [](const QString& value, BookValues& book) {
                 // A loan date in a form that Date cannot read refuses the whole row, not just the
                 // loan.
                 book[BorrowDate] = ValueConversion::Date(value, QStringLiteral("Lending Start"));
             }},
            {QStringLiteral("Lending End"), QStringLiteral("ReturnDate"),
             [](const QString& value, BookValues& book) {
                 book[ReturnDate] = ValueConversion::Date(value, QStringLiteral("Lending End"));
             }},
        })
{
}

bool LibraryThingFormat::Recognizes(const FileHeader& header)
{
    // "Title" alone would fit other exports as well; "Primary Author" is what narrows it down.
    return header.Has(QStringLiteral("Title")) && header.Has(QStringLiteral("Primary Author"));
}
