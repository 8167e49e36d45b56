/*
 * Sends each ISBN along a chain of providers until one has its book, then sees to the cover.
 * LookUp starts Ask at provider 0; Answered passes the ISBNs still missing back to Ask with the
 * next index, until the index runs past the last provider. Failures travels along by value and
 * decides at the end how a book without a record is reported. A found book goes on through
 * FetchCover and CoverFetched, unless withoutCovers_ holds its ISBN.
 */
#include "lookup/IsbnLookup.h"

#include "library/CoverImage.h"
#include "lookup/GoogleBooksProvider.h"
#include "lookup/HttpFetcher.h"
#include "lookup/LookupFailure.h"
#include "lookup/OpenLibraryProvider.h"
#include "lookup/ProviderAnswers.h"

struct IsbnLookup::Provider
{
    std::unique_ptr<BookProvider> Books;
    std::unique_ptr<HttpFetcher> Fetcher;
};

namespace {

std::unique_ptr<HttpFetcher> Fetcher(QNetworkAccessManager& network, const QString& service,
                                     const LookupSettings& settings, int interval, qint64 maxBytes)
{
    return std::make_unique<HttpFetcher>(network, service,
                                         HttpFetcher::Limits{settings.UserAgent, settings.TimeoutMilliseconds, interval,
                                                             maxBytes, settings.TrustedCertificates});
}

} // namespace

// Open Library allows about 100 covers by ISBN in 5 minutes from one address
// (covers by their own address are not limited): one each 3 seconds.
IsbnLookup::IsbnLookup(const LookupSettings& settings) : settings_(settings)
{
    std::unique_ptr<BookProvider> openLibrary = std::make_unique<OpenLibraryProvider>(settings.OpenLibrary);
    std::unique_ptr<BookProvider> googleBooks = std::make_unique<GoogleBooksProvider>(settings.GoogleBooks);
    // The order of this list is the order of asking, as Ask goes by index. Each provider has a
    // fetcher of its own, so that neither waits in the other's queue.
    for (auto* books : {&openLibrary, &googleBooks}) {
        auto fetcher = Fetcher(network_, (*books)->Name(), settings, settings.RequestIntervalMilliseconds,
                               settings.MaxAnswerBytes);
        providers_.push_back({std::move(*books), std::move(fetcher)});
    }
    const QString covers = QStringLiteral("The cover's address");
    recordCovers_ = Fetcher(network_, covers, settings, settings.RequestIntervalMilliseconds, settings.MaxImageBytes);
    // With the default interval of 1'000 ms this one waits 3'000 ms, and 300 s / 3 s gives 100
    // covers in 5 minutes. Covers with a recorded address go through recordCovers_ and are not
    // slowed by it.
    isbnCovers_ = Fetcher(network_, QStringLiteral("Open Library Covers"), settings,
                          3 * settings.RequestIntervalMilliseconds, settings.MaxImageBytes);
}

// Defaulted here, where Provider and HttpFetcher are complete types, as deleting the members
// needs.
IsbnLookup::~IsbnLookup() = default;

void IsbnLookup::LookUp(const QStringList& isbns13, Done done, Covers covers)
{
    if (covers == Covers::Left)
        withoutCovers_.unite(QSet<QString>(isbns13.begin(), isbns13.end()));
    Ask(0, isbns13, Failures{}, done);
}

IsbnLookup::Failures IsbnLookup::Failures::With(const QString& reason, bool reached) const
{
    // NoneReached can only go from true to false. If the first provider is unreachable and the
    // second answers without a record, one reason is left and NoneReached is false, so KindAfter
    // says Failed and not Offline.
    return {Reasons + QStringList{reason}, NoneReached && !reached};
}

// The ISBNs that no provider had a record of are not found; where a
// provider failed they may still be found later.
LookupOutcome::Kind IsbnLookup::KindAfter(const Failures& failures)
{
    if (failures.Reasons.isEmpty())
        return LookupOutcome::NotFound;
    return failures.NoneReached ? LookupOutcome::Offline : LookupOutcome::Failed;
}

void IsbnLookup::Ask(size_t provider, const QStringList& isbns13, const Failures& failures, const Done& done)
{
    if (provider == providers_.size()) {
        for (const QString& isbn : isbns13) {
            // Forgotten before `done` is called, so that a new look-up of this ISBN started from
            // there is not mistaken for one without its cover.
            withoutCovers_.remove(isbn);
            done({isbn, KindAfter(failures), {}, {}, failures.Reasons.join(u' ')});
        }
        return;
    }
    const BookProvider& books = *providers_[provider].Books;
    for (qsizetype first = 0; first < isbns13.size(); first += books.IsbnsPerRequest()) {
        const QStringList part = isbns13.mid(first, books.IsbnsPerRequest());
        // The callback runs after this call has returned, so it holds copies of the part, the
        // failures and `done`. A 404 counts as an answer without a record: it adds no reason.
        providers_[provider].Fetcher->Get(books.RequestFor(part), [=, this](const FetchResult& result) {
            if (result.Result == FetchResult::Answered)
                Answered(provider, part, failures, result.Body, done);
            else if (result.Result == FetchResult::Missing)
                Ask(provider + 1, part, failures.Reached(), done);
            else
                Ask(provider + 1, part, failures.With(result.Problem, result.Result != FetchResult::Unreachable), done);
        });
    }
}

void IsbnLookup::Answered(size_t provider, const QStringList& isbns13, const Failures& failures,
                          const QByteArray& answer, const Done& done)
{
    QHash<QString, FoundBook> found;
    try {
        found = providers_[provider].Books->BooksIn(answer, isbns13);
    } catch (const LookupFailure& failure) {
        // An answer that cannot be used still shows that the provider was reached. None of the
        // request's ISBNs has been told yet, so all of them go on together.
        Ask(provider + 1, isbns13, failures.With(failure.Reason, true), done);
        return;
    }
    QStringList missing;
    for (const QString& isbn : isbns13) {
        // remove() tells whether the ISBN was in the set, so the test also clears the entry.
        if (!found.contains(isbn))
            missing << isbn;
        else if (withoutCovers_.remove(isbn))
            done({isbn, LookupOutcome::Found, found.value(isbn), {}, {}});
        else
            FetchCover({isbn, LookupOutcome::Found, found.value(isbn), {}, {}}, done);
    }
    if (!missing.isEmpty())
        Ask(provider + 1, missing, failures.Reached(), done);
}

void IsbnLookup::FetchCover(LookupOutcome outcome, const Done& done)
{
    const QUrl recorded = outcome.Book.CoverUrl;
    HttpFetcher& fetcher = recorded.isEmpty() ? *isbnCovers_ : *recordCovers_;
    QUrlQuery query;
    // Makes the covers service answer 404 for a cover it does not have, instead of sending a blank
    // image.
    query.addQueryItem(QStringLiteral("default"), QStringLiteral("false"));
    const QUrl url = !recorded.isEmpty()
                         ? recorded
                         : ProviderAnswers::Address(settings_.OpenLibraryCovers,
                                                    QStringLiteral("/b/isbn/%1-L.jpg").arg(outcome.Isbn13), query);
    fetcher.Get(url, [=, this](const FetchResult& result) { CoverFetched(outcome, result, done); });
}

// A book found keeps being found when its cover is not: the problem is told.
void IsbnLookup::CoverFetched(LookupOutcome outcome, const FetchResult& result, const Done& done)
{
    // A Missing cover sets no problem: the book is told as found, simply without one.
    if (result.Result == FetchResult::Failed || result.Result == FetchResult::Unreachable)
        outcome.Problem = result.Problem;
    if (result.Result == FetchResult::Answered) {
        try {
            outcome.BookCover = CoverFromBytes(result.Body, QStringLiteral("The cover of %1").arg(outcome.Isbn13));
        } catch (const CoverRefused& refused) {
            outcome.Problem = refused.Reason;
        }
    }
    done(outcome);
}
