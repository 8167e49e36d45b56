#pragma once

#include "exchange/BookColumns.h"

#include <QHash>
#include <QString>

class Database;

// Tells whether a book looks like one the library already holds: the same
// ISBN, or the same title and author compared without regard to case and
// accents ("Les Misérables" by "victor hugo" is "Les miserables" by "Victor
// Hugo"), and who holds it: the library, or an earlier row of the file. Holds
// two numbers per book, not the books: a library or file of a million books
// takes some tens of megabytes.
class DuplicateFinder
{
public:
    explicit DuplicateFinder(Database& database);

    // Who holds a book like it: -1 nobody, 0 the library, otherwise the row
    // of the file it was added from.
    qint64 HeldBy(const BookValues& book) const;
    // Counts a book as held from now on, by the file's row (0: the library).
    void Add(const BookValues& book, qint64 row = 0);

private:
    static size_t TitleAuthorKey(const QString& title, const QString& author);

    // Each key maps to the first holder; the library's books are held by 0.
    QHash<qint64, qint64> isbns_;
    // 64-bit hashes of the folded title and author: two books told apart only
    // by a hash collision are a chance far below one in a billion.
    QHash<size_t, qint64> titleAuthors_;
};
