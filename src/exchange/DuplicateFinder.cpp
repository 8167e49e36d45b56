/*
 * Keeps two hash tables of books already held, one by ISBN and one by a hash of title and author.
 * The constructor fills both from the library, HeldBy looks a book up, and Add records an accepted
 * one. Ask HeldBy before adding a book, or it will find itself.
 */
#include "exchange/DuplicateFinder.h"

#include "platform/db/Database.h"

namespace {

// Case folded, accents (combining marks after decomposition) dropped.
QString Folded(const QString& text)
{
    const QString decomposed = text.trimmed().normalized(QString::NormalizationForm_KD);
    QString folded;
    folded.reserve(decomposed.size());
    for (const QChar character : decomposed) {
        // An é has been split into e and a combining accent by now; only the accent is dropped.
        if (character.category() != QChar::Mark_NonSpacing)
            folded += character;
    }
    return folded.toCaseFolded();
}

} // namespace

DuplicateFinder::DuplicateFinder(Database& database)
{
    const RowSetPtr books = database.SelectSQLInParts(QStringLiteral("SELECT ISBN, BookName, Author FROM Books"));
    books->ReadRemainingRows([this](const RowValues& row) {
        const QVariant isbn = row.Value(0);
        if (!isbn.isNull())
            isbns_.insert(isbn.toLongLong(), 0);
        titleAuthors_.insert(TitleAuthorKey(row.Value(1).toString(), row.Value(2).toString()), 0);
    });
}

size_t DuplicateFinder::TitleAuthorKey(const QString& title, const QString& author)
{
    // The separator keeps the pair "ab", "c" apart from "a", "bc".
    return qHash(Folded(title) + u'\x1f' + Folded(author));
}

qint64 DuplicateFinder::HeldBy(const BookValues& book) const
{
    using namespace BookColumns;
    if (book[ISBN].isValid()) {
        const auto held = isbns_.constFind(book[ISBN].toLongLong());
        if (held != isbns_.cend())
            return *held;
    }
    // An unknown ISBN does not settle it: another edition with the same title and author still
    // counts as held.
    return titleAuthors_.value(TitleAuthorKey(book[BookName].toString(), book[Author].toString()), -1);
}

// The first holder stays: a third copy repeats the first row, not the second.
void DuplicateFinder::Add(const BookValues& book, qint64 row)
{
    using namespace BookColumns;
    if (book[ISBN].isValid() && !isbns_.contains(book[ISBN].toLongLong()))
        isbns_.insert(book[ISBN].toLongLong(), row);
    const size_t titleAuthor = TitleAuthorKey(book[BookName].toString(), book[Author].toString());
    if (!titleAuthors_.contains(titleAuthor))
        titleAuthors_.insert(titleAuthor, row);
}
