#pragma once

#include <QString>
#include <QVariant>
#include <array>

// The 21 columns of a book in Books, in the order the form shows them and the
// CSV export writes them.
namespace BookColumns {

enum Column {
    BookName,
    Author,
    Series,
    SeriesNumber,
    ISBN,
    Publisher,
    Language,
    FictionNonfiction,
    Format,
    PagesHours,
    Genre,
    Subgenre,
    Condition,
    BorrowerName,
    BorrowDate,
    ReturnDate,
    OnlineLocation,
    Room,
    ShelfLocation,
    PersonalRating,
    Review
};
inline constexpr int Count = 21;

enum class Kind { Text, WholeNumber, Date };

// The column's name in Books.
const QString& Name(int column);
Kind KindOf(int column);
// The column named by a header: its name in Books, the label the form gives
// it, or the heading the spreadsheet export writes, compared without regard
// to case, blanks or a trailing colon. -1 for none.
int Find(const QString& header);

} // namespace BookColumns

// One book as it will be stored: a value per column, an invalid QVariant for
// NULL. Text columns hold QString, number columns qint64, dates their
// "2026-12-13" text.
using BookValues = std::array<QVariant, BookColumns::Count>;
