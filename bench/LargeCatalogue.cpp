/*
 * Makes a large catalogue, a million books unless told otherwise, as an SQLite file or as a schema
 * on a PostgreSQL server. The books are computed inside the database: BookSelect writes a single
 * INSERT ... SELECT in which each column is an expression of the book's number, worded for the
 * dialect. MakeFile runs it on a library without books; ServerSchema runs it in a schema of its
 * own, then adds the word indexes and gathers statistics. Each catalogue is made on the first call
 * that asks for it and kept for the rest of the run.
 */
#include "LargeCatalogue.h"

#include "BenchLibraries.h"
#include "CatalogueWords.h"
#include "LibraryGenerator.h"

#include "library/LibraryAddress.h"
#include "library/OpenLibrary.h"
#include "library/ServerWordIndexes.h"

#include <QFile>
#include <QUuid>
#include <algorithm>
#include <libpq-fe.h>
#include <memory>
#include <random>
#include <sqlite3.h>
#include <stdexcept>
#include <vector>

using namespace CatalogueWords;

namespace {

enum class Dialect { SQLite, PostgreSQL };

// The SQL both databases read alike: integer arithmetic on BIGINT, substr
// and rtrim counting characters, || and CASE. Values come from hashes of the
// book's number m, one per use: (m * a) % p for the prime p is a permutation
// of the numbers below p, a different one for every multiplier a.
class BookSelect
{
public:
    BookSelect(int books, Dialect dialect) : books_(books), dialect_(dialect) {}

    // The SELECT is the same for both databases except for dates and the source of the numbers 1
    // to books_: generate_series in PostgreSQL, a recursive WITH put before the INSERT in SQLite.
    QString Insert() const
    {
        const QString numbers = dialect_ == Dialect::SQLite
                                    ? QStringLiteral("numbers")
                                    : QStringLiteral("generate_series(1, %1) AS numbers(n)").arg(books_);
        const QString insert =
            QStringLiteral("INSERT INTO Books (BookName, Author, Series, SeriesNumber, ISBN, Publisher, Language, "
                           "FictionNonfiction, Format, PagesHours, Genre, Subgenre, Condition, BorrowerName, "
                           "BorrowDate, ReturnDate, OnlineLocation, Room, ShelfLocation, PersonalRating, Review) "
                           "SELECT ")
            + Columns().join(QStringLiteral(",\n")) + QStringLiteral("\nFROM (SELECT CAST(n AS BIGINT) AS m FROM ")
            + numbers + QStringLiteral(") AS b");
        if (dialect_ == Dialect::PostgreSQL)
            return insert;
        return QStringLiteral("WITH RECURSIVE numbers(n) AS (SELECT 1 UNION ALL SELECT n + 1 FROM numbers "
                              "WHERE n < %1) ")
                   .arg(books_)
               + insert;
    }

private:
    QStringList Columns() const
    {
        // One condition for borrower and both dates, so a book that is not lent has none of them;
        // of those lent, half have a return date.
        const QString lent = Hash(20) + " % 10 = 0";
        // In the order of the names in Insert(), one expression for each of its 21 columns; a
        // change to one list needs the same change in the other.
        return {
            Title(),
            When(Hash(4) + " % 100 >= 3", Author()),
            When(InSeries(), Word(kWords, 5, true) + " || ' ' || " + Word(kWords, 6)),
            When(InSeries(), "1 + " + Hash(7) + " % 25"),
            "9780000000000 + " + Hash(8) + " % 999999999",
            When(Hash(9) + " % 5 <> 0", Word(kWords, 10, true) + " || ' ' || " + Word(kWords, 11)),
            When(Hash(12) + " % 10 <> 0", Word(kLanguages, 13)),
            When(Hash(14) + " % 10 <> 0", "CASE WHEN " + Hash(15) + " % 10 < 7 THEN 'Fiction' ELSE 'Nonfiction' END"),
            When(Hash(16) + " % 10 <> 0", Word(kFormats, 17)),
            "40 + " + Hash(18) + " % 1200",
            When(Hash(19) + " % 10 <> 0", Word(kGenres, 21)),
            When(Hash(22) + " % 10 >= 4", Word(kWords, 23)),
            When(Hash(24) + " % 5 <> 0", Word(kConditions, 25)),
            When(lent, Word(kFirstNames, 26)),
            When(lent, Date(27)),
            When(lent + " AND " + Hash(28) + " % 2 = 0", Date(29)),
            When(Hash(30) + " % 5 = 0", "'Kindle'"),
            When(Hash(31) + " % 10 >= 3", Word(kWords, 32, true)),
            When(Hash(33) + " % 10 >= 3", Word(kWords, 34, true)),
            "1 + " + Hash(35) + " % 5",
            When(Hash(36) + " % 4 <> 0", Review()),
        };
    }

    // Multipliers drawn once, far apart, so that no two hashes move together.
    static QString Hash(int use)
    {
        // The fixed seed gives the same books on every run. Each multiplier lies below the prime
        // 1000003 and above 0, so none turns every hash to 0. A use must be below 64, or at()
        // throws.
        static const std::vector<qint64> multipliers = [] {
            std::mt19937 random(20261213u);
            std::vector<qint64> drawn;
            for (int i = 0; i < 64; ++i)
                drawn.push_back(std::uniform_int_distribution<qint64>(100000, 1000002)(random));
            return drawn;
        }();
        // With multiplier 500000, book 3 gives 1500000 % 1000003 = 499997. The product can pass 32
        // bits, which is why m is a BIGINT. Past 1,000,003 books the hashes repeat.
        return "((m * " + QString::number(multipliers.at(static_cast<size_t>(use))) + ") % 1000003)";
    }

    // Without an ELSE the column is NULL wherever the condition fails.
    static QString When(const QString& condition, const QString& value)
    {
        return "CASE WHEN " + condition + " THEN " + value + " END";
    }

    // Both the series and its number ask this, so a book has both or neither.
    QString InSeries() const { return Hash(3) + " % 2 = 0"; }

    // The word of `list` at the index; each word padded to the longest, so
    // that substr finds it by its place.
    static QString WordAt(const QStringList& list, const QString& index, bool capital = false)
    {
        qsizetype width = 0;
        for (const QString& word : list)
            width = std::max(width, word.size());
        QString padded;
        for (QString word : list) {
            if (capital)
                word[0] = word[0].toUpper();
            padded += word.leftJustified(width);
        }
        // For "red" and "green" the width is 5 and the padded text "red  green": index 1 starts at
        // 1 + 5 * 1 = 6 and reads "green", index 2 wraps round to "red", its padding trimmed.
        // PostgreSQL's substr wants INTEGER, hence the cast. The modulo signs inside the index
        // keep a space after them, so that arg() does not take them for place markers.
        return QStringLiteral("rtrim(substr('%1', CAST(1 + %2 * ((%3) % %4) AS INTEGER), %2))")
            .arg(padded)
            .arg(width)
            .arg(index)
            .arg(list.size());
    }

    static QString Word(const QStringList& list, int use, bool capital = false)
    {
        return WordAt(list, Hash(use), capital);
    }

    // Two or three words; every (count / 100)th of the first hundred books
    // begins with the search benchmark's prefix.
    QString Title() const
    {
        const QString words = Word(kWords, 0, true) + " || ' ' || " + Word(kWords, 1) + " || CASE WHEN " + Hash(2)
                              + " % 3 = 0 THEN '' ELSE ' ' || " + Word(kWords, 37) + " END";
        // For 1,000,000 books the stride is 10,000, and books 10,000, 20,000 up to 1,000,000 get
        // the prefix. For 1,050 it is 10, and the bound of 1,000 keeps the number at 100 rather
        // than 105.
        const int stride = std::max(1, books_ / 100);
        QString prefix = LargeCataloguePrefix;
        prefix[0] = prefix[0].toUpper();
        return QStringLiteral("CASE WHEN m % %1 = 0 AND m <= %2 THEN '%3 ' || %4 ELSE %4 END")
            .arg(stride)
            .arg(100LL * stride)
            .arg(prefix, words);
    }

    // Author a is always the same name, so books share authors.
    QString Author() const
    {
        // One author number for every ten books: 1,000,000 books draw on 100,000 authors.
        const QString a = "(" + Hash(38) + " % " + QString::number(std::max(1, books_ / 10)) + ")";
        // Author 1234 takes first name 1234 and last name 1234 / 20 = 61, each wrapped to its
        // list, and ends in " 1234". The number keeps authors from 500 up apart when their names
        // coincide.
        return WordAt(kFirstNames, a) + " || ' ' || " + WordAt(kLastNames, a + " / 20") + " || CASE WHEN " + a
               + " >= 500 THEN ' ' || " + a + " ELSE '' END";
    }

    QString Date(int use) const
    {
        const QString h = Hash(use);
        // The number is passed in parentheses because SQLite binds || tighter than + while
        // PostgreSQL binds it looser.
        const auto twoDigits = [](const QString& number) {
            return "CASE WHEN " + number + " < 10 THEN '0' ELSE '' END || " + number;
        };
        // Year, month and day come from one hash: 1000 gives 10 + 14, 1 + 58 % 12 = 11 and 1 + 4,
        // so 2024-11-05. Days stop at 28, which every month has.
        const QString text = "'20' || (10 + " + h + " % 17) || '-' || " + twoDigits("(1 + " + h + " / 17 % 12)")
                             + " || '-' || " + twoDigits("(1 + " + h + " / 204 % 28)");
        return dialect_ == Dialect::PostgreSQL ? "CAST(" + text + " AS DATE)" : text;
    }

    static QString Review()
    {
        QString text;
        // At least 9,000 characters, because a review may start at character 1,000 and run for
        // 7,999, ending at 8,998.
        for (int i = 0; text.size() < 9000; ++i)
            text += kWords[(i * 7) % kWords.size()] + (i % 11 == 10 ? QStringLiteral(". ") : QStringLiteral(" "));
        // One review in 50 is long, 2,000 to 7,999 characters; the others have 100 to 499 before
        // trimming.
        const QString length = "CASE WHEN " + Hash(39) + " % 50 = 0 THEN 2000 + " + Hash(40) + " % 6000 ELSE 100 + "
                               + Hash(40) + " % 400 END";
        return QStringLiteral("rtrim(substr('%1', CAST(1 + %2 % 1000 AS INTEGER), CAST(%3 AS INTEGER)))")
            .arg(text, Hash(41), length);
    }

    int books_;
    Dialect dialect_;
};

void Check(int result, sqlite3* db)
{
    if (result != SQLITE_OK)
        throw std::runtime_error(std::string("large catalogue: ") + sqlite3_errmsg(db));
}

QString MakeFile()
{
    const QString path = BenchScratchFolder() + QStringLiteral("/large-%1.sqlite").arg(LargeCatalogueBooks());
    GenerateLibrary(path, 0); // the seed's schema, without books
    sqlite3* db = nullptr;
    Check(sqlite3_open(path.toUtf8().constData(), &db), db);
    // Closes the file as the function returns or throws, so the path is handed on with no
    // connection left open here.
    std::unique_ptr<sqlite3, decltype(&sqlite3_close)> owner(db, &sqlite3_close);
    Check(sqlite3_exec(db, BookSelect(LargeCatalogueBooks(), Dialect::SQLite).Insert().toUtf8().constData(), nullptr,
                       nullptr, nullptr),
          db);
    return path;
}

// The server's schema of this run; dropped as the program ends.
class ServerSchema
{
public:
    explicit ServerSchema(const QString& server)
        : server_(server), name_(QStringLiteral("tomekeep_bench_") + QUuid::createUuid().toString(QUuid::Id128))
    {
        QFile schema(QStringLiteral(TOMEKEEP_SOURCE_DIR "/resources/books-postgres.sql"));
        if (!schema.open(QIODevice::ReadOnly))
            throw std::runtime_error("large catalogue: cannot read books-postgres.sql");
        // Run() connects anew each time, so the search path set here holds for this text alone and
        // is set again before ANALYZE.
        Run(QStringLiteral("CREATE SCHEMA %1; SET search_path TO %1; ").arg(name_) + QString::fromUtf8(schema.readAll())
            + QStringLiteral("; ") + BookSelect(LargeCatalogueBooks(), Dialect::PostgreSQL).Insert());
        // The schema travels in the address, "%3D" being an encoded equals sign, so that whoever
        // connects with it finds this run's tables without naming the schema.
        const QString separator = server.contains(QLatin1Char('?')) ? QStringLiteral("&") : QStringLiteral("?");
        address_ = server + separator + QStringLiteral("options=-csearch_path%3D") + name_;
        // The word indexes as `init` makes them, built over the books at once.
        ServerWordIndexes::Make(*OpenLibraryDatabase(LibraryAddress::Parse(address_)));
        // Comes after the books are in, so that the planner knows the table's real size and
        // values.
        Run(QStringLiteral("SET search_path TO %1; ANALYZE Books;").arg(name_));
    }

    ~ServerSchema()
    {
        // An exception leaving a destructor would end the program.
        try {
            Run(QStringLiteral("DROP SCHEMA %1 CASCADE").arg(name_));
        } catch (const std::runtime_error&) {
            // The server may be gone already at the end of the run.
        }
    }

    const QString& Address() const { return address_; }

private:
    void Run(const QString& sql) const
    {
        PGconn* connection = PQconnectdb(server_.toUtf8().constData());
        std::unique_ptr<PGconn, decltype(&PQfinish)> owner(connection, &PQfinish);
        // Keeps notices off the benchmark's output, such as the one a CASCADE gives about what
        // else it drops.
        PQsetNoticeProcessor(
            connection, [](void*, const char*) {}, nullptr);
        PGresult* result = PQexec(connection, sql.toUtf8().constData());
        // PQexec gives the result of the last statement, or of the one that failed. A text that
        // ends in a query returning rows would count as failed here.
        const bool succeeded = PQresultStatus(result) == PGRES_COMMAND_OK;
        PQclear(result);
        if (!succeeded)
            throw std::runtime_error(std::string("large catalogue: ") + PQerrorMessage(connection));
    }

    QString server_;
    QString name_;
    QString address_;
};

} // namespace

int LargeCatalogueBooks()
{
    const QByteArray count = qgetenv("TOMEKEEP_BENCH_LARGE_BOOKS");
    // An empty variable counts as unset.
    return count.isEmpty() ? 1000000 : count.toInt();
}

QString LargeCatalogueFile()
{
    // Should MakeFile throw, the path stays unset and the next call tries again.
    static const QString path = MakeFile();
    return path;
}

QString LargeCatalogueServer()
{
    const QString server = qEnvironmentVariable("TOMEKEEP_PG_URL");
    // An empty address tells the caller that there is no server to measure.
    if (server.isEmpty())
        return {};
    static const ServerSchema schema(server);
    return schema.Address();
}
