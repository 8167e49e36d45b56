#pragma once

#include "exchange/BookColumns.h"

#include <QSet>
#include <QString>

class Database;

// Tells whether a book looks like one the library already holds: the same
// ISBN, or the same title and author compared without regard to case and
// accents ("Les Misérables" by "victor hugo" is "Les miserables" by "Victor
// Hugo"). Holds a number per book, not the books: a library or file of a
// million books takes a few megabytes.
class DuplicateFinder
{
public:
    explicit DuplicateFinder(Database& database);

    bool IsDuplicate(const BookValues& book) const;
    // Counts a book as held from now on.
    void Add(const BookValues& book);

private:
    static size_t TitleAuthorKey(const QString& title, const QString& author);

    QSet<qint64> isbns_;
    // 64-bit hashes of the folded title and author: two books told apart only
    // by a hash collision are a chance far below one in a billion.
    QSet<size_t> titleAuthors_;
};
