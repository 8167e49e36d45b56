#pragma once

#include "lookup/BookProvider.h"

// Google Books' volume search, one ISBN a request (q=isbn:...). A search
// may answer volumes of other ISBNs besides: only a volume whose own
// identifiers hold the ISBN asked for is taken.
class GoogleBooksProvider : public BookProvider
{
public:
    explicit GoogleBooksProvider(QUrl base);

    QString Name() const override;
    int IsbnsPerRequest() const override;
    QUrl RequestFor(const QStringList& isbns13) const override;
    QHash<QString, FoundBook> BooksIn(const QByteArray& answer, const QStringList& isbns13) const override;

private:
    QUrl base_;
};

// A volume's volumeInfo.
FoundBook GoogleBooksBook(const QJsonObject& volumeInfo, const QString& isbn13);
