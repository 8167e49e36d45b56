/*
 * Maps the columns of a calibre catalogue to the columns of Books. The constructor hands
 * MappedFormat a table whose entries name a file column, name the Books column it fills and give a
 * function that converts the text and stores it in the book. Recognizes looks at the header alone,
 * so it can be asked before any row is read.
 */
#include "exchange/CalibreFormat.h"

#include "exchange/AuthorNames.h"
#include "exchange/FileRow.h"
#include "exchange/ValueConversion.h"

using namespace BookColumns;

CalibreFormat::CalibreFormat()
    : MappedFormat(
        QStringLiteral("calibre CSV catalogue"),
        {
            {QStringLiteral("title"), QStringLiteral("BookName"),
             [](const QString& value, BookValues& book) { book[BookName] = ValueConversion::Text(value); }},
            // "Terry Pratchett & Neil Gaiman"; a name written "Pratchett, Terry" is turned round.
            {QStringLiteral("authors"), QStringLiteral("Author"),
             [](const QString& value, BookValues& book) { book[Author] = AuthorNames::Joined(value.split(u'&')); }},
            {QStringLiteral("series"), QStringLiteral("Series"),
             [](const QString& value, BookValues& book) { book[Series] = ValueConversion::Text(value); }},
            // calibre gives every book a series index, 1.0 for a book in no series.
            {QStringLiteral("series_index"), QStringLiteral("SeriesNumber"),
             [](const QString& value, BookValues& book) {
                 // This reads what the series entry stored, so that entry has to be applied first
                 // and stands above this one. A row with index 1.0 and no valid Series gets no
                 // number.
                 if (book[Series].isValid())
                     book[SeriesNumber] = ValueConversion::SeriesNumber(value);
             }},
            {QStringLiteral("isbn"), QStringLiteral("ISBN"),
             [](const QString& value, BookValues& book) {
                 book[ISBN] = ValueConversion::Isbn(value, QStringLiteral("isbn"));
             }},
            {QStringLiteral("publisher"), QStringLiteral("Publisher"),
             [](const QString& value, BookValues& book) { book[Publisher] = ValueConversion::Text(value); }},
            {QStringLiteral("languages"), QStringLiteral("Language"),
             [](const QString& value, BookValues& book) {
                 // Books takes one language, so only the part before the first comma counts: "eng,
                 // fra" gives "eng", and a value without a comma is taken whole.
                 book[Language] = ValueConversion::Language(value.section(u',', 0, 0));
             }},
            {QStringLiteral("rating"), QStringLiteral("PersonalRating"),
             [](const QString& value, BookValues& book) {
                 book[PersonalRating] = ValueConversion::Rating(value, 5, QStringLiteral("rating"));
             }},
            {QStringLiteral("comments"), QStringLiteral("Review"),
             [](const QString& value, BookValues& book) { book[Review] = ValueConversion::ReviewText(value); }},
        })
{
}

bool CalibreFormat::Recognizes(const FileHeader& header)
{
    // Both names are required, in any letter case; the other mapped columns may be missing.
    return header.Has(QStringLiteral("title")) && header.Has(QStringLiteral("authors"));
}
