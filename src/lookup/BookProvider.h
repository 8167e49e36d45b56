#pragma once

#include "lookup/FoundBook.h"

#include <QByteArray>
#include <QHash>
#include <QStringList>
#include <QUrl>

// A service that finds books by their ISBN. A provider only builds its
// requests and reads its answers; the fetching, its time-out, size limit
// and pace are the same for every provider (IsbnLookup).
class BookProvider
{
public:
    virtual ~BookProvider() = default;

    // The provider's name in messages: "Open Library".
    virtual QString Name() const = 0;
    // How many ISBNs one request may ask for.
    virtual int IsbnsPerRequest() const = 0;
    virtual QUrl RequestFor(const QStringList& isbns13) const = 0;
    // The books of the answer by their ISBN-13; an ISBN it has no record of
    // is left out. Throws LookupFailure when the answer is not one.
    virtual QHash<QString, FoundBook> BooksIn(const QByteArray& answer, const QStringList& isbns13) const = 0;
};
