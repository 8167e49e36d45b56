/*
 * Fills a fresh SQLite file with invented books. GenerateLibrary runs the seed scripts, empties
 * Books, then passes one prepared INSERT through InsertBook once per book, inside a single
 * transaction. The values come from one Generator with a fixed seed, so a book's content depends
 * on its place in the sequence of draws. Unreadable scripts, and SQLite errors seen by Check, end
 * the work with a runtime_error.
 */
#include "LibraryGenerator.h"

#include "CatalogueWords.h"

#include <QFile>
#include <QStringList>
#include <random>
#include <sqlite3.h>
#include <stdexcept>

namespace {

using namespace CatalogueWords;

class Generator
{
public:
    // One author for ten books, but at least one: 5 / 10 gives 0, which would leave Below no valid
    // range.
    explicit Generator(int bookCount) : random_(20261213u), authorCount_(std::max(1, bookCount / 10)) {}

    int Below(int bound) { return std::uniform_int_distribution<int>(0, bound - 1)(random_); }
    bool Chance(int percent) { return Below(100) < percent; }
    const QString& Pick(const QStringList& list) { return list[Below(static_cast<int>(list.size()))]; }

    // Words joined until the text reaches a length between min and max characters.
    QString Phrase(int minLength, int maxLength)
    {
        // Both ends are included: Phrase(5, 60) draws 5 plus 0 to 55.
        const int target = minLength + Below(maxLength - minLength + 1);
        QString text = Pick(kWords);
        text[0] = text[0].toUpper();
        while (text.size() < target)
            text += ' ' + Pick(kWords);
        // The cut may fall inside a word or just after a space; trimming that space leaves the
        // text one character short of the target.
        return text.left(target).trimmed();
    }

    // Author n is always the same name, so books share authors.
    QString Author()
    {
        const int n = Below(authorCount_);
        // First names change fastest: with 10 of them, n = 23 takes first name 3 and last name 2.
        // Once the pairs run out, n is appended to keep authors distinct.
        return kFirstNames[n % kFirstNames.size()] + ' ' + kLastNames[(n / kFirstNames.size()) % kLastNames.size()]
               + (n >= kFirstNames.size() * kLastNames.size() ? QString(" %1").arg(n) : QString());
    }

    QString Review()
    {
        const int length = Chance(2) ? 2000 + Below(6000) : 100 + Below(400);
        return Phrase(length, length);
    }

    QString Date()
    {
        // Days stop at 28 so that every month has them; padding turns 3 into 03.
        return QString("20%1-%2-%3")
            .arg(10 + Below(17))
            .arg(1 + Below(12), 2, 10, QChar('0'))
            .arg(1 + Below(28), 2, 10, QChar('0'));
    }

private:
    std::mt19937 random_;
    int authorCount_;
};

void Check(int result, sqlite3* db, const char* what)
{
    if (result != SQLITE_OK && result != SQLITE_DONE && result != SQLITE_ROW)
        throw std::runtime_error(std::string(what) + ": " + sqlite3_errmsg(db));
}

void BindText(sqlite3_stmt* statement, int index, const QString& text)
{
    const QByteArray bytes = text.toUtf8();
    // The bytes die with this function, before the statement is stepped, so SQLite has to take its
    // own copy.
    sqlite3_bind_text(statement, index, bytes.constData(), static_cast<int>(bytes.size()), SQLITE_TRANSIENT);
}

// A percentage of 0 always binds the text and 100 always binds NULL. The text is drawn before the
// call, so a value that ends as NULL still uses up random numbers.
void BindOptionalText(Generator& g, sqlite3_stmt* statement, int index, int percentNull, const QString& text)
{
    if (g.Chance(percentNull))
        sqlite3_bind_null(statement, index);
    else
        BindText(statement, index, text);
}

// Adding, removing or moving a draw here changes the content of the books that follow.
void InsertBook(Generator& g, sqlite3_stmt* insert)
{
    const bool inSeries = g.Chance(50);
    BindText(insert, 1, g.Phrase(5, 60));
    BindOptionalText(g, insert, 2, 3, g.Author());
    if (inSeries) {
        BindText(insert, 3, g.Phrase(5, 60));
        sqlite3_bind_int(insert, 4, 1 + g.Below(25));
    } else {
        sqlite3_bind_null(insert, 3);
        sqlite3_bind_null(insert, 4);
    }
    sqlite3_bind_int64(insert, 5, 9780000000000LL + g.Below(999999999));
    BindOptionalText(g, insert, 6, 20, g.Phrase(5, 30));
    BindOptionalText(g, insert, 7, 10, g.Pick(kLanguages));
    BindOptionalText(g, insert, 8, 10, g.Chance(70) ? "Fiction" : "Nonfiction");
    BindOptionalText(g, insert, 9, 10, g.Pick(kFormats));
    sqlite3_bind_int(insert, 10, 40 + g.Below(1200));
    BindOptionalText(g, insert, 11, 10, g.Pick(kGenres));
    BindOptionalText(g, insert, 12, 40, g.Phrase(5, 20));
    BindOptionalText(g, insert, 13, 20, g.Pick(kConditions));
    // One book in ten is lent: it always has a borrower and a borrow date, and a return date half
    // the time. The others have NULL in all three.
    const bool lent = g.Chance(10);
    BindOptionalText(g, insert, 14, lent ? 0 : 100, g.Pick(kFirstNames));
    BindOptionalText(g, insert, 15, lent ? 0 : 100, g.Date());
    BindOptionalText(g, insert, 16, lent ? 50 : 100, g.Date());
    BindOptionalText(g, insert, 17, 80, "Kindle");
    BindOptionalText(g, insert, 18, 30, g.Phrase(4, 12));
    BindOptionalText(g, insert, 19, 30, g.Phrase(4, 12));
    sqlite3_bind_int(insert, 20, 1 + g.Below(5));
    BindOptionalText(g, insert, 21, 25, g.Review());
}

QByteArray SeedSchema()
{
    QByteArray schema;
    for (const char* path :
         {TOMEKEEP_SOURCE_DIR "/resources/books-sqlite.sql", TOMEKEEP_SOURCE_DIR "/resources/seed.sql"}) {
        QFile part(path);
        if (!part.open(QIODevice::ReadOnly))
            throw std::runtime_error(std::string("cannot read ") + path);
        schema += part.readAll();
    }
    return schema;
}

} // namespace

void GenerateLibrary(const QString& path, int bookCount)
{
    // An existing file would be opened as it is, and the schema would run on top of its old
    // tables.
    QFile::remove(path);
    sqlite3* db = nullptr;
    Check(sqlite3_open(path.toUtf8().constData(), &db), db, "open");
    std::unique_ptr<sqlite3, decltype(&sqlite3_close)> owner(db, &sqlite3_close);
    Check(sqlite3_exec(db, SeedSchema().constData(), nullptr, nullptr, nullptr), db, "schema");
    Check(sqlite3_exec(db, "DELETE FROM Books; BEGIN;", nullptr, nullptr, nullptr), db, "begin");

    sqlite3_stmt* insert = nullptr;
    Check(sqlite3_prepare_v2(
              db,
              "INSERT INTO Books (BookName, Author, Series, SeriesNumber, ISBN, Publisher, Language, "
              "FictionNonfiction, Format, PagesHours, Genre, Subgenre, Condition, BorrowerName, BorrowDate, "
              "ReturnDate, OnlineLocation, Room, ShelfLocation, PersonalRating, Review) "
              "VALUES (?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?)",
              -1, &insert, nullptr),
          db, "prepare");
    // Declared after the connection's owner, so it is finalized first; sqlite3_close refuses a
    // connection that still has statements.
    std::unique_ptr<sqlite3_stmt, decltype(&sqlite3_finalize)> statement(insert, &sqlite3_finalize);

    Generator generator(bookCount);
    for (int i = 0; i < bookCount; ++i) {
        InsertBook(generator, insert);
        Check(sqlite3_step(insert), db, "insert");
        // A stepped statement must be reset before it accepts new bindings.
        sqlite3_reset(insert);
        sqlite3_clear_bindings(insert);
    }
    // VACUUM cannot run inside a transaction, so it follows COMMIT.
    Check(sqlite3_exec(db, "COMMIT; VACUUM;", nullptr, nullptr, nullptr), db, "commit");
}
