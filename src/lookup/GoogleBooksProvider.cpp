/*
 * Turns an ISBN-13 into a search address, and the JSON answer to that search into a FoundBook.
 * RequestFor builds the address; once the answer has come, BooksIn goes through its volumes, lets
 * HasIsbn pick the right one and hands its volumeInfo to GoogleBooksBook for the fields. An ISBN
 * without an acceptable volume is left out of the hash, which IsbnLookup takes as the sign to ask
 * the next provider.
 */
#include "lookup/GoogleBooksProvider.h"

#include "lookup/Isbn.h"
#include "lookup/ProviderAnswers.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QUrlQuery>

namespace {

// Identifiers are ISBN_10, ISBN_13 or others (ISSN, OTHER): the ISBNs are
// compared as their ISBN-13.
bool HasIsbn(const QJsonObject& volumeInfo, const QString& isbn13)
{
    for (const QJsonValue& identifier : volumeInfo.value(QStringLiteral("industryIdentifiers")).toArray()) {
        const QJsonObject id = identifier.toObject();
        if (!id.value(QStringLiteral("type")).toString().startsWith(QStringLiteral("ISBN")))
            continue;
        // Isbn13Of gives nothing for a malformed identifier, and an empty optional equals no
        // string, so such an identifier is passed over. An ISBN_10 of 0140328726 becomes
        // 9780140328721 and matches that.
        if (Isbn13Of(id.value(QStringLiteral("identifier")).toString()) == isbn13)
            return true;
    }
    return false;
}

// Google Books gives its covers' addresses as http, though its image server
// answers https as well: asked for securely, no one on the way sees which
// book's cover is fetched.
FoundBook WithCoverAsSecureAs(const QUrl& base, FoundBook book)
{
    if (base.scheme() == u"https" && book.CoverUrl.scheme() == u"http")
        book.CoverUrl.setScheme(QStringLiteral("https"));
    return book;
}

} // namespace

GoogleBooksProvider::GoogleBooksProvider(QUrl base) : base_(std::move(base)) {}

QString GoogleBooksProvider::Name() const
{
    return QStringLiteral("Google Books");
}

int GoogleBooksProvider::IsbnsPerRequest() const
{
    // Has to agree with RequestFor, which puts only the first ISBN of its list into the query.
    return 1;
}

QUrl GoogleBooksProvider::RequestFor(const QStringList& isbns13) const
{
    QUrlQuery query;
    query.addQueryItem(QStringLiteral("q"), QStringLiteral("isbn:") + isbns13.value(0));
    return ProviderAnswers::Address(base_, QStringLiteral("/books/v1/volumes"), query);
}

QHash<QString, FoundBook> GoogleBooksProvider::BooksIn(const QByteArray& answer, const QStringList& isbns13) const
{
    const QJsonObject volumes = ProviderAnswers::ObjectOf(answer, Name());
    QHash<QString, FoundBook> books;
    for (const QString& isbn : isbns13) {
        for (const QJsonValue& item : volumes.value(QStringLiteral("items")).toArray()) {
            const QJsonObject info = item.toObject().value(QStringLiteral("volumeInfo")).toObject();
            // A volume without a title is passed over like one of another ISBN, so that a later
            // volume can still give the book.
            if (HasIsbn(info, isbn) && !info.value(QStringLiteral("title")).toString().trimmed().isEmpty()) {
                books.insert(isbn, WithCoverAsSecureAs(base_, GoogleBooksBook(info, isbn)));
                break;
            }
        }
    }
    return books;
}

FoundBook GoogleBooksBook(const QJsonObject& volumeInfo, const QString& isbn13)
{
    FoundBook book;
    // The ISBN asked for, not one read from the record, so that the book carries the caller's key.
    book.Isbn13 = isbn13;
    book.Title = TitleWithSubtitle(volumeInfo.value(QStringLiteral("title")).toString(),
                                   volumeInfo.value(QStringLiteral("subtitle")).toString());
    book.Authors = ProviderAnswers::Strings(volumeInfo.value(QStringLiteral("authors")));
    book.Publisher = volumeInfo.value(QStringLiteral("publisher")).toString().trimmed();
    // 0 when the count is missing or is no whole number.
    book.Pages = volumeInfo.value(QStringLiteral("pageCount")).toInt();
    book.Language = FormLanguageOfCode(volumeInfo.value(QStringLiteral("language")).toString());
    const QJsonObject images = volumeInfo.value(QStringLiteral("imageLinks")).toObject();
    book.CoverUrl = ProviderAnswers::CoverAddress(images.value(QStringLiteral("thumbnail")).toString());
    return book;
}
