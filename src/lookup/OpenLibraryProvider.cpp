/*
 * Builds the address that asks for a batch of books and turns the JSON that comes back into
 * FoundBook records keyed by ISBN. RequestFor and BooksIn are the two halves of one exchange: both
 * form their keys with BibKey, so BooksIn has to be given the ISBNs that the request named.
 * Neither touches the network, and the base address is the only state they share.
 */
#include "lookup/OpenLibraryProvider.h"

#include "lookup/ProviderAnswers.h"

#include <QJsonObject>
#include <QUrlQuery>

namespace {

QString BibKey(const QString& isbn13)
{
    return QStringLiteral("ISBN:") + isbn13;
}

} // namespace

OpenLibraryProvider::OpenLibraryProvider(QUrl base) : base_(std::move(base)) {}

QString OpenLibraryProvider::Name() const
{
    return QStringLiteral("Open Library");
}

// Keeps a request's address well below what servers take in one line.
int OpenLibraryProvider::IsbnsPerRequest() const
{
    return 50;
}

QUrl OpenLibraryProvider::RequestFor(const QStringList& isbns13) const
{
    QStringList keys;
    for (const QString& isbn : isbns13)
        keys << BibKey(isbn);
    QUrlQuery query;
    query.addQueryItem(QStringLiteral("bibkeys"), keys.join(u','));
    query.addQueryItem(QStringLiteral("format"), QStringLiteral("json"));
    query.addQueryItem(QStringLiteral("jscmd"), QStringLiteral("data"));
    return ProviderAnswers::Address(base_, QStringLiteral("/api/books"), query);
}

QHash<QString, FoundBook> OpenLibraryProvider::BooksIn(const QByteArray& answer, const QStringList& isbns13) const
{
    const QJsonObject editions = ProviderAnswers::ObjectOf(answer, Name());
    QHash<QString, FoundBook> books;
    // Walks the ISBNs asked for, not the answer's members, so an entry nobody requested is
    // ignored. A missing entry or one that is not an object reads as an empty object, whose blank
    // title keeps it out of the result.
    for (const QString& isbn : isbns13) {
        const QJsonObject edition = editions.value(BibKey(isbn)).toObject();
        if (!edition.value(QStringLiteral("title")).toString().trimmed().isEmpty())
            books.insert(isbn, OpenLibraryBook(edition, isbn));
    }
    return books;
}

FoundBook OpenLibraryBook(const QJsonObject& edition, const QString& isbn13)
{
    FoundBook book;
    book.Isbn13 = isbn13;
    book.Title = TitleWithSubtitle(edition.value(QStringLiteral("title")).toString(),
                                   edition.value(QStringLiteral("subtitle")).toString());
    book.Authors = ProviderAnswers::Strings(edition.value(QStringLiteral("authors")), QStringLiteral("name"));
    // Only the first publisher is kept; value(0) gives an empty string when the list is empty,
    // where an unchecked index would fail.
    book.Publisher =
        ProviderAnswers::Strings(edition.value(QStringLiteral("publishers")), QStringLiteral("name")).value(0);
    book.Pages = edition.value(QStringLiteral("number_of_pages")).toInt();
    const QJsonObject cover = edition.value(QStringLiteral("cover")).toObject();
    book.CoverUrl = ProviderAnswers::CoverAddress(cover.value(QStringLiteral("large")).toString());
    return book;
}
