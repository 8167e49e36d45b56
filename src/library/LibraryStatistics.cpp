/*
 * Builds the SELECT statements that count the Books table, runs them, and turns their rows into
 * totals and value counts. A breakdown is one row in a table of descriptions, and its key
 * expression, spelling and conditions all derive from that row. CountBooksBy groups by the same
 * key that BooksWithValue compares with, which is why a list opened from a count finds the same
 * books. A Statement carries its SQL and bound values together, so code that adds a "?" must add
 * its value at the matching place.
 */
#include "library/LibraryStatistics.h"

#include "library/CoverStore.h"
#include "library/Today.h"
#include "platform/db/Database.h"
#include "platform/db/DatabaseException.h"
#include "platform/db/SQLDateText.h"

// The SQL here is what SQLite and PostgreSQL both read alike: CAST to TEXT
// gives a date as "2026-12-13" on both (the server's DateStyle is ISO),
// window functions over a GROUP BY, SUBSTR, TRIM and LOWER (which SQLite's
// connection folds beyond ASCII, as the server does).
namespace LibraryStatistics {

namespace {

// How a breakdown's column is read.
enum class Reading {
    Text,   // folded: lower case, without blanks around it
    Number, // as it is
    Decade, // a date's first three digits of the year
};

// What one breakdown needs: the column of Books it reads, how that column becomes a key, and its
// two texts for the user, handed out by ValueName and Title.
struct Description
{
    const char* Column;
    Reading Kind;
    const char* Name;
    const char* Title;
    // Counted only where the column holds a value: no "(none)".
    bool ValuesOnly = false;
    // In the order of their values, not largest first.
    bool InValueOrder = false;
};

// The enumerator's number is the index into the array, so the rows must stand in the order of
// Breakdown. A new breakdown goes to the same place in both, or those after it would read
// another's column.
const Description& Describe(Breakdown breakdown)
{
    // clang-format off
    static const Description descriptions[]{
        {"Genre",             Reading::Text,   "genre",              "Genre"},
        {"Subgenre",          Reading::Text,   "subgenre",           "Subgenre"},
        {"Format",            Reading::Text,   "format",             "Format"},
        {"Language",          Reading::Text,   "language",           "Language"},
        {"FictionNonfiction", Reading::Text,   "fiction/nonfiction", "Fiction/Nonfiction"},
        {"Condition",         Reading::Text,   "condition",          "Condition"},
        {"Room",              Reading::Text,   "room",               "Room"},
        {"ShelfLocation",     Reading::Text,   "shelf",              "Shelf"},
        {"PersonalRating",    Reading::Number, "rating",             "Rating",      false, true},
        {"BorrowDate",        Reading::Decade, "decade lent",        "Decade lent", true,  true},
        {"Author",            Reading::Text,   "author",             "Top authors", true},
        {"Series",            Reading::Text,   "series",             "Top series",  true},
    };
    // clang-format on
    return descriptions[static_cast<int>(breakdown)];
}

QString Column(Database& library, const char* name)
{
    return library.QuotedName(QString::fromLatin1(name));
}

QString BooksTable(Database& library)
{
    return library.QuotedName(QStringLiteral("Books"));
}

// NULL, empty and blank are no value, whatever the column's type.
QString HasValue(const QString& column)
{
    // For NULL the comparison gives NULL, which WHERE and CASE WHEN both take as not true. The
    // CAST lets TRIM read date and number columns on a server too.
    return QStringLiteral("TRIM(CAST(%1 AS TEXT)) <> ''").arg(column);
}

// The value as compared and grouped: equal for the books counted together.
QString KeyOf(Database& library, Breakdown breakdown)
{
    const Description& description = Describe(breakdown);
    const QString column = Column(library, description.Column);
    switch (description.Kind) {
    // "Fantasy" and "fantasy " both become "fantasy"; NULL becomes '' and so joins the empty and
    // blank texts in one key.
    case Reading::Text: return QStringLiteral("COALESCE(LOWER(TRIM(%1)), '')").arg(column);
    // Cast to text because keys travel as QString, and so that NULL can share the empty key.
    case Reading::Number: return QStringLiteral("COALESCE(CAST(%1 AS TEXT), '')").arg(column);
    // "1987-05-02" gives "198". NULL needs no COALESCE here, as this breakdown is ValuesOnly.
    case Reading::Decade: return QStringLiteral("SUBSTR(CAST(%1 AS TEXT), 1, 3)").arg(column);
    }
    return {};
}

// What is grouped by: each spelling of a value on its own.
QString SpellingOf(Database& library, Breakdown breakdown)
{
    const Description& description = Describe(breakdown);
    // A decade has no spellings, so its key stands in and the dates of ten years fall into one
    // group; grouping by the column would make a group per day.
    return description.Kind == Reading::Decade ? KeyOf(library, breakdown) : Column(library, description.Column);
}

// The conditions that pick the books a breakdown counts.
Statement Conditions(Database& library, Breakdown breakdown, const std::optional<Within>& within)
{
    Statement conditions;
    QStringList terms;
    if (Describe(breakdown).ValuesOnly)
        terms << HasValue(Column(library, Describe(breakdown).Column));
    if (within) {
        // Compared through the other breakdown's key expression, so within->Key must be a key as
        // CountBooks gives it, not the spelling shown. An empty key picks the books that have no
        // value there.
        terms << KeyOf(library, within->Of) + QStringLiteral(" = ?");
        conditions.Values << within->Key;
    }
    conditions.SQL = terms.join(QStringLiteral(" AND "));
    return conditions;
}

QString Where(const Statement& conditions)
{
    return conditions.SQL.isEmpty() ? QString() : QStringLiteral(" WHERE ") + conditions.SQL;
}

// For aggregates without GROUP BY only: they give one row even on an empty table, so the first row
// is read without a check.
qint64 CountOf(Database& library, const Statement& statement)
{
    return library.SelectSQL(statement.SQL, statement.Values)->ColumnAt(0).IntegerValue();
}

QString Shown(Breakdown breakdown, const QString& key, const QString& spelling)
{
    if (key.isEmpty())
        return NoneShown;
    // "198" is shown as "1980s".
    if (Describe(breakdown).Kind == Reading::Decade)
        return key + QStringLiteral("0s");
    // Spellings are grouped with their blanks, so the most common one may still carry some.
    return spelling.trimmed();
}

} // namespace

QString ValueName(Breakdown breakdown)
{
    return QString::fromLatin1(Describe(breakdown).Name);
}

QString Title(Breakdown breakdown)
{
    return QString::fromLatin1(Describe(breakdown).Title);
}

std::optional<Breakdown> NarrowedBy(Breakdown breakdown)
{
    if (breakdown == Breakdown::Subgenre)
        return Breakdown::Genre;
    if (breakdown == Breakdown::Shelf)
        return Breakdown::Room;
    return std::nullopt;
}

Statement TotalsOfEachBook(Database& library, const QDate& today)
{
    const QString size = Column(library, "PagesHours");
    const QString audio = QStringLiteral("LOWER(TRIM(%1)) = 'audio'").arg(Column(library, "Format"));
    const QString lent = HasValue(Column(library, "BorrowerName"));
    const QString returnDate = Column(library, "ReturnDate");
    // SUM over no rows, or over NULLs alone, is NULL, hence the COALESCE. The CAST gives both
    // databases one integer type, where PostgreSQL would widen a sum of BIGINT to NUMERIC.
    const auto sum = [](const QString& value) {
        return QStringLiteral("CAST(COALESCE(SUM(%1), 0) AS BIGINT)").arg(value);
    };
    // CountTotals reads these by position, so the order here and there must change together. Pages
    // are written as "audio gives NULL, else the size" because a NULL Format makes the audio test
    // NULL: the ELSE still counts that book's pages, where a NOT around the test would lose them.
    // A loan due today is not overdue, as the comparison is strict.
    const QStringList totals{
        QStringLiteral("COUNT(*)"),
        sum(QStringLiteral("CASE WHEN %1 THEN NULL ELSE %2 END").arg(audio, size)),
        sum(QStringLiteral("CASE WHEN %1 THEN %2 END").arg(audio, size)),
        sum(QStringLiteral("CASE WHEN %1 THEN 1 ELSE 0 END").arg(lent)),
        sum(QStringLiteral("CASE WHEN %1 AND %2 AND %3 < ? THEN 1 ELSE 0 END")
                .arg(lent, HasValue(returnDate), returnDate)),
        sum(QStringLiteral("CASE WHEN %1 THEN 0 ELSE 1 END").arg(HasValue(Column(library, "ISBN")))),
    };
    // The one "?" is in the overdue total; another placed among the totals needs its value here,
    // in the same order.
    return {QStringLiteral("SELECT %1 FROM %2").arg(totals.join(QStringLiteral(", ")), BooksTable(library)),
            {SQLDate(today)}};
}

Statement CountDifferent(Database& library, Breakdown breakdown)
{
    const QString column = Column(library, Describe(breakdown).Column);
    // Without the condition, the books that have no value would add one more to the count, through
    // their shared key ''.
    return {QStringLiteral("SELECT COUNT(DISTINCT %1) FROM %2 WHERE %3")
                .arg(KeyOf(library, breakdown), BooksTable(library), HasValue(column)),
            {}};
}

Statement BooksWithoutCover(Database& library)
{
    const QString books = BooksTable(library);
    // Naming a missing table would make the statement fail, so without Covers the answer is simply
    // the number of books.
    if (!CoverStore::HasTable(library))
        return {QStringLiteral("SELECT COUNT(*) FROM %1").arg(books), {}};
    const QString covers = library.QuotedName(QStringLiteral("Covers"));
    const QString key = Column(library, "BookID");
    // NOT EXISTS looks at a book once, where a join could repeat it.
    return {QStringLiteral("SELECT COUNT(*) FROM %1 WHERE NOT EXISTS (SELECT 1 FROM %2 WHERE %2.%3 = %1.%3)")
                .arg(books, covers, key),
            {}};
}

// Each spelling is grouped apart, then the window functions add up the
// spellings of one value and keep the most common one: the database returns
// one row per value, whatever the number of books.
Statement CountBooksBy(Database& library, Breakdown breakdown, const std::optional<Within>& within, int limit)
{
    const QString key = KeyOf(library, breakdown);
    const QString spelling = SpellingOf(library, breakdown);
    const QString value = QStringLiteral("PARTITION BY ") + key;
    // Holds the bare conditions at first. Where(statement) reads them below before the assignment
    // replaces SQL, and their values stay in front.
    Statement statement = Conditions(library, breakdown, within);
    // With three books "Fantasy" and one "fantasy ", the inner SELECT has two groups in one
    // partition: Books is 3 + 1 = 4 on both rows, Spellings is 2, and "Fantasy" gets Place 1 and
    // is the row kept. Spellings equally common are ranked by their own order, so the choice does
    // not vary between runs.
    statement.SQL =
        QStringLiteral("SELECT Folded, Spelling, Books, Spellings FROM (SELECT %1 AS Folded, %2 AS Spelling, "
                       "CAST(SUM(COUNT(*)) OVER (%3) AS BIGINT) AS Books, COUNT(*) OVER (%3) AS Spellings, "
                       "ROW_NUMBER() OVER (%3 ORDER BY COUNT(*) DESC, %2) AS Place FROM %4%5 GROUP BY %2) AS Grouped "
                       "WHERE Place = 1 ORDER BY %6")
            .arg(key, spelling, value, BooksTable(library), Where(statement),
                 Describe(breakdown).InValueOrder ? QStringLiteral("Folded") : QStringLiteral("Books DESC, Folded"));
    // LIMIT comes last in the SQL, so its value follows those of the conditions. Zero or less
    // means no limit.
    if (limit > 0) {
        statement.SQL += QStringLiteral(" LIMIT ?");
        statement.Values << limit;
    }
    return statement;
}

CollectionTotals CountTotals(Database& library)
{
    CollectionTotals totals;
    const Statement each = TotalsOfEachBook(library, Today());
    const RowSetPtr row = library.SelectSQL(each.SQL, each.Values);
    // The positions are those of the list in TotalsOfEachBook.
    totals.Books = row->ColumnAt(0).IntegerValue();
    totals.Pages = row->ColumnAt(1).IntegerValue();
    totals.Hours = row->ColumnAt(2).IntegerValue();
    totals.LentOut = row->ColumnAt(3).IntegerValue();
    totals.Overdue = row->ColumnAt(4).IntegerValue();
    totals.WithoutISBN = row->ColumnAt(5).IntegerValue();
    // Different values need a DISTINCT over their keys, so authors and series are counted by
    // statements of their own.
    totals.Authors = CountOf(library, CountDifferent(library, Breakdown::Author));
    totals.Series = CountOf(library, CountDifferent(library, Breakdown::Series));
    totals.WithoutCover = CountOf(library, BooksWithoutCover(library));
    return totals;
}

std::vector<ValueCount> CountBooks(Database& library, Breakdown breakdown, const std::optional<Within>& within,
                                   int limit)
{
    const Statement statement = CountBooksBy(library, breakdown, within, limit);
    const RowSetPtr rows = library.SelectSQL(statement.SQL, statement.Values);
    std::vector<ValueCount> counts;
    // The columns come in the outer SELECT's order: Folded, Spelling, Books, Spellings.
    for (; !rows->AfterLastRow(); rows->MoveToNextRow()) {
        ValueCount count;
        count.Key = rows->ColumnAt(0).StringValue();
        count.Shown = Shown(breakdown, count.Key, rows->ColumnAt(1).StringValue());
        count.Books = rows->ColumnAt(2).IntegerValue();
        count.Spellings = static_cast<int>(rows->ColumnAt(3).IntegerValue());
        counts.push_back(count);
    }
    return counts;
}

Statement BooksWithValue(Database& library, Breakdown breakdown, const QString& key,
                         const std::optional<Within>& within)
{
    Statement condition = Conditions(library, breakdown, within);
    // The key must be the folded one: "Fantasy" would match nothing, since the column's side is in
    // lower case. For the subgenre "epic" within the genre "fantasy" the condition tests genre,
    // then subgenre, and the values are "fantasy", "epic" in that order.
    const QString match = KeyOf(library, breakdown) + QStringLiteral(" = ?");
    condition.SQL = condition.SQL.isEmpty() ? match : condition.SQL + QStringLiteral(" AND ") + match;
    condition.Values << key;
    return condition;
}

} // namespace LibraryStatistics
