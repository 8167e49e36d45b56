#pragma once

#include "library/Cover.h"
#include "lookup/FoundBook.h"
#include "lookup/LookupSettings.h"

#include <QNetworkAccessManager>
#include <QObject>
#include <QSet>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

class BookProvider;
class HttpFetcher;

struct LookupOutcome
{
    // Offline: no provider could be reached at all.
    enum Kind { Found, NotFound, Failed, Offline };
    QString Isbn13;
    Kind Result = Failed;
    FoundBook Book;
    // Found without a cover when none was found or it was refused.
    std::optional<Cover> BookCover;
    // Why it failed, or why a found book has no cover; for the user.
    QString Problem;
};

// Looks books up by their ISBN-13, asynchronously: Open Library first,
// several ISBNs a request, then Google Books for those Open Library has no
// record of or failed on, then each found book's cover.
class IsbnLookup : public QObject
{
public:
    using Done = std::function<void(const LookupOutcome&)>;

    explicit IsbnLookup(const LookupSettings& settings);
    ~IsbnLookup() override;

    // Whether the books found are given their covers: a book that has one
    // already needs no request for it.
    enum class Covers { Fetched, Left };

    // Calls `done` once for each ISBN, in any order, from the event loop.
    void LookUp(const QStringList& isbns13, Done done, Covers covers = Covers::Fetched);

private:
    struct Provider;
    // What went wrong with the providers asked so far.
    struct Failures
    {
        QStringList Reasons;
        bool NoneReached = true;
        Failures With(const QString& reason, bool reached) const;
        // After a provider answered.
        Failures Reached() const { return {Reasons, false}; }
    };

    void Ask(size_t provider, const QStringList& isbns13, const Failures& failures, const Done& done);
    void Answered(size_t provider, const QStringList& isbns13, const Failures& failures, const QByteArray& answer,
                  const Done& done);
    static LookupOutcome::Kind KindAfter(const Failures& failures);
    void FetchCover(LookupOutcome outcome, const Done& done);
    void CoverFetched(LookupOutcome outcome, const struct FetchResult& result, const Done& done);

    LookupSettings settings_;
    QNetworkAccessManager network_;
    std::vector<Provider> providers_;
    std::unique_ptr<HttpFetcher> recordCovers_;
    std::unique_ptr<HttpFetcher> isbnCovers_;
    // The ISBNs being looked up whose covers are left: an ISBN asked for
    // both ways at once may be told without it where it was wanted.
    QSet<QString> withoutCovers_;
};
