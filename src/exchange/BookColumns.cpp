/*
 * Describes the book columns in one table and answers lookups both ways: from a column number to
 * its name and kind, and from a header's text to its number. Find reduces the header with the same
 * HeaderKey that built the index, so different spellings meet on one key. Both tables are built on
 * first use and stay unchanged afterwards.
 */
#include "exchange/BookColumns.h"

#include <QHash>
#include <QStringList>

namespace BookColumns {

namespace {

struct ColumnInfo
{
    QString Name;
    Kind ColumnKind;
    QStringList OtherNames; // the form's label, the spreadsheet's heading
};

// Entries are found by position, so their order must match the Column enum. An entry missing at
// the end would still compile and leave a column with an empty name.
const std::array<ColumnInfo, Count>& Columns()
{
    static const std::array<ColumnInfo, Count> columns{{
        {QStringLiteral("BookName"), Kind::Text, {QStringLiteral("Book Name")}},
        {QStringLiteral("Author"), Kind::Text, {}},
        {QStringLiteral("Series"), Kind::Text, {}},
        {QStringLiteral("SeriesNumber"),
         Kind::WholeNumber,
         {QStringLiteral("Series Number"), QStringLiteral("Series Num")}},
        {QStringLiteral("ISBN"), Kind::WholeNumber, {}},
        {QStringLiteral("Publisher"), Kind::Text, {}},
        {QStringLiteral("Language"), Kind::Text, {}},
        {QStringLiteral("FictionNonfiction"), Kind::Text, {QStringLiteral("Fiction / Nonfiction")}},
        {QStringLiteral("Format"), Kind::Text, {}},
        {QStringLiteral("PagesHours"),
         Kind::WholeNumber,
         {QStringLiteral("Size (Pages/Hours)"), QStringLiteral("Pages / Hours")}},
        {QStringLiteral("Genre"), Kind::Text, {}},
        {QStringLiteral("Subgenre"), Kind::Text, {}},
        {QStringLiteral("Condition"), Kind::Text, {}},
        {QStringLiteral("BorrowerName"), Kind::Text, {QStringLiteral("Borrower Name")}},
        {QStringLiteral("BorrowDate"), Kind::Date, {QStringLiteral("Borrow Date")}},
        {QStringLiteral("ReturnDate"), Kind::Date, {QStringLiteral("Return Date")}},
        {QStringLiteral("OnlineLocation"), Kind::Text, {QStringLiteral("Online Location")}},
        {QStringLiteral("Room"), Kind::Text, {QStringLiteral("Room Location")}},
        {QStringLiteral("ShelfLocation"), Kind::Text, {QStringLiteral("Shelf Location")}},
        {QStringLiteral("PersonalRating"),
         Kind::WholeNumber,
         {QStringLiteral("Personal Rating"), QStringLiteral("Rating")}},
        {QStringLiteral("Review"), Kind::Text, {QStringLiteral("Review / Thought's")}},
    }};
    return columns;
}

// "Book Name:", "book name" and "BookName" all become "bookname".
QString HeaderKey(const QString& header)
{
    // Trimming comes first so that a colon followed by blanks is still the last character. "Series
    // Num : " becomes "series num :", then "series num ", then "seriesnum". Only one colon is
    // removed.
    QString key = header.trimmed().toLower();
    if (key.endsWith(u':'))
        key.chop(1);
    key.remove(u' ');
    return key;
}

const QHash<QString, int>& ColumnsByKey()
{
    static const QHash<QString, int> byKey = [] {
        QHash<QString, int> keys;
        for (int column = 0; column < Count; ++column) {
            // A name and its label may share a key, as BookName and "Book Name" do; the second
            // insert then stores the same number again.
            keys.insert(HeaderKey(Columns()[column].Name), column);
            for (const QString& other : Columns()[column].OtherNames)
                keys.insert(HeaderKey(other), column);
        }
        return keys;
    }();
    return byKey;
}

} // namespace

const QString& Name(int column)
{
    // at() throws std::out_of_range for a number outside 0 to 20, so the -1 from Find must be
    // checked before it gets here.
    return Columns().at(column).Name;
}

Kind KindOf(int column)
{
    return Columns().at(column).ColumnKind;
}

int Find(const QString& header)
{
    return ColumnsByKey().value(HeaderKey(header), -1);
}

} // namespace BookColumns
