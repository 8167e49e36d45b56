#pragma once

#include "lookup/BookProvider.h"

// Open Library's Books API: several ISBNs in one request, answered by one
// object keyed by the bibkeys asked for ("ISBN:9780140328721"), each an
// edition's data (jscmd=data); an ISBN it has no edition of is missing.
class OpenLibraryProvider : public BookProvider
{
public:
    explicit OpenLibraryProvider(QUrl base);

    QString Name() const override;
    int IsbnsPerRequest() const override;
    QUrl RequestFor(const QStringList& isbns13) const override;
    QHash<QString, FoundBook> BooksIn(const QByteArray& answer, const QStringList& isbns13) const override;

private:
    QUrl base_;
};

// An edition of the Books API's answer.
FoundBook OpenLibraryBook(const QJsonObject& edition, const QString& isbn13);
