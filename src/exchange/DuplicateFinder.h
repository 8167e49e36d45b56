#pragma once

#include "exchange/BookColumns.h"

#include <QSet>
#include <QString>

class Database;

// Tells whether a book looks like one the library already holds: the same
// ISBN, or the same title and author compared without regard to case and
// accents ("Les Misérables" by "victor hugo" is "Les miserables" by "Victor
// Hugo"). Holds a key per library book, not the books.
class DuplicateFinder
{
public:
    explicit DuplicateFinder(Database& database);

    bool IsDuplicate(const BookValues& book) const;
    // Counts a book as held from now on.
    void Add(const BookValues& book);

private:
    static QString TitleAuthorKey(const QString& title, const QString& author);

    QSet<qint64> isbns_;
    QSet<QString> titleAuthors_;
};
