#pragma once

#include <QDate>
#include <QString>
#include <QVariantList>
#include <optional>
#include <vector>

class Database;

// What the library holds, counted by the database itself (aggregates and
// GROUP BY), never by reading the books. Texts that differ only in letter
// case or in blanks around them are one value: a genre typed "Fantasy" and
// "fantasy " is counted once, under the spelling most books have. A text
// that is NULL, empty or blank is no value, "(none)".
//
// Every function throws DatabaseException.
namespace LibraryStatistics {

struct CollectionTotals
{
    qint64 Books = 0;
    // Different authors and series, told apart as the values are.
    qint64 Authors = 0;
    qint64 Series = 0;
    // The sizes of the books in print and of the audio books (Format "Audio").
    qint64 Pages = 0;
    qint64 Hours = 0;
    // Books with a borrower; of those, the ones whose return date has passed.
    qint64 LentOut = 0;
    qint64 Overdue = 0;
    qint64 WithoutISBN = 0;
    // Books with no cover stored for them (all of them while the library
    // has no table Covers).
    qint64 WithoutCover = 0;
};

// The columns and measures the books are broken down by.
enum class Breakdown {
    Genre,
    Subgenre,
    Format,
    Language,
    FictionNonfiction,
    Condition,
    Room,
    Shelf,
    Rating,
    DecadeLent, // of the borrow date, for the books that have one
    Author,     // only books with an author
    Series,     // only books in a series
};
inline constexpr Breakdown AllBreakdowns[]{
    Breakdown::Genre,     Breakdown::Subgenre, Breakdown::Format, Breakdown::Language, Breakdown::FictionNonfiction,
    Breakdown::Condition, Breakdown::Room,     Breakdown::Shelf,  Breakdown::Rating,   Breakdown::DecadeLent,
    Breakdown::Author,    Breakdown::Series,
};

// The books of one value.
struct ValueCount
{
    // The value as compared: lower case, without the blanks around it;
    // empty for the books without a value.
    QString Key;
    // The spelling most of these books have, without the blanks around it;
    // "(none)" for the books without a value.
    QString Shown;
    qint64 Books = 0;
    // How many different spellings were counted together (1 for none).
    int Spellings = 1;

    bool IsNone() const { return Key.isEmpty(); }
    bool HasVariants() const { return Spellings > 1 && !IsNone(); }
};

// A breakdown narrowed to the books of one value of another (the subgenres
// within a genre, the shelves within a room).
struct Within
{
    Breakdown Of;
    QString Key;
};

inline const QString NoneShown = QStringLiteral("(none)");

// The breakdown's name for the user ("Genre", "Top authors").
QString Title(Breakdown breakdown);
// What its values are, in lower case ("genre", "author").
QString ValueName(Breakdown breakdown);
// The breakdown a breakdown may be narrowed by (Genre for Subgenre, Room
// for Shelf); nothing for the others.
std::optional<Breakdown> NarrowedBy(Breakdown breakdown);

// A statement with its values for the "?" in order.
struct Statement
{
    QString SQL;
    QVariantList Values;
};

// The statements below, for whoever runs them bare (a benchmark).
Statement TotalsOfEachBook(Database& library, const QDate& today);
Statement CountDifferent(Database& library, Breakdown breakdown);
Statement BooksWithoutCover(Database& library);
// Largest first (Rating and DecadeLent in their own order); `limit` > 0
// keeps that many values at most.
Statement CountBooksBy(Database& library, Breakdown breakdown, const std::optional<Within>& within = {}, int limit = 0);

// The totals, today (for the overdue loans) read from Today().
CollectionTotals CountTotals(Database& library);
std::vector<ValueCount> CountBooks(Database& library, Breakdown breakdown, const std::optional<Within>& within = {},
                                   int limit = 0);
// The condition ("WHERE" left out) that finds exactly the books counted for
// the value `key` of the breakdown, so a list can show them.
Statement BooksWithValue(Database& library, Breakdown breakdown, const QString& key,
                         const std::optional<Within>& within = {});

} // namespace LibraryStatistics
