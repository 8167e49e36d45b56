/*
 * Looks up the books of a library by ISBN and writes what is found into them. Start groups the
 * books by ISBN in booksOf_ and hands the ISBNs to the look-up; each outcome comes back to
 * LookedUp, which takes that ISBN's books out, lets FillIn write each, counts it and reports it.
 * The run is finished when booksOf_ is empty. FillInLine puts a result into words and depends on
 * none of this state.
 */
#include "lookup/LibraryFillIn.h"

#include "platform/db/DatabaseException.h"

#include <QTimer>
#include <algorithm>

namespace {

QString DetailName(int column)
{
    switch (column) {
    case BookColumns::BookName: return QStringLiteral("title");
    case BookColumns::Author: return QStringLiteral("author");
    case BookColumns::Publisher: return QStringLiteral("publisher");
    case BookColumns::Language: return QStringLiteral("language");
    case BookColumns::PagesHours: return QStringLiteral("pages");
    default: return BookColumns::Name(column);
    }
}

QString FoundLine(const BookFillIn& done, bool dryRun)
{
    QStringList parts;
    if (!done.Filled.Columns.isEmpty()) {
        QStringList names;
        for (const int column : done.Filled.Columns)
            names << DetailName(column);
        parts << (dryRun ? QStringLiteral("would fill ") : QStringLiteral("filled "))
                     + names.join(QStringLiteral(", "));
    }
    if (done.Filled.CoverAdded)
        parts << (dryRun ? QStringLiteral("cover would be added") : QStringLiteral("cover added"));
    if (!done.Problem.isEmpty())
        parts << QStringLiteral("no cover: ") + done.Problem;
    return parts.isEmpty() ? QStringLiteral("nothing to fill in") : parts.join(QStringLiteral("; "));
}

QString OutcomeText(const BookFillIn& done, bool dryRun)
{
    // Tested first, because a book that could not be written still has Found as its look-up's
    // result.
    if (done.WriteFailed)
        return QStringLiteral("could not be written: ") + done.Problem;
    switch (done.Found) {
    case LookupOutcome::Found: return FoundLine(done, dryRun);
    case LookupOutcome::NotFound: return QStringLiteral("not found");
    case LookupOutcome::Offline: return QStringLiteral("offline: ") + done.Problem;
    case LookupOutcome::Failed: break;
    }
    return QStringLiteral("could not be looked up: ") + done.Problem;
}

} // namespace

LibraryFillIn::LibraryFillIn(Database& library, const LookupSettings& settings, bool coversOnly, bool dryRun)
    : library_(library), lookup_(std::make_unique<IsbnLookup>(settings)), coversOnly_(coversOnly), dryRun_(dryRun)
{
}

LibraryFillIn::~LibraryFillIn() = default;

void LibraryFillIn::Start(const QList<FillInStore::BookToFill>& books, BookDone bookDone,
                          std::function<void()> finished)
{
    bookDone_ = std::move(bookDone);
    finished_ = std::move(finished);
    // Two copies of one book share a key, so they cost one look-up and are both filled from its
    // outcome. The map has to be whole before the look-ups start, as its emptiness marks the end.
    for (const FillInStore::BookToFill& book : books)
        booksOf_[book.Isbn13].append(book);
    QStringList withCovers;
    QStringList withoutCovers;
    for (auto isbn = booksOf_.cbegin(); isbn != booksOf_.cend(); ++isbn) {
        // One copy without a cover is enough to have it fetched; FillIn keeps it from the copies
        // that have one.
        const bool coverWanted =
            std::any_of(isbn->begin(), isbn->end(), [](const FillInStore::BookToFill& book) { return !book.HasCover; });
        (coverWanted ? withCovers : withoutCovers) << isbn.key();
    }
    const auto lookedUp = [this](const LookupOutcome& outcome) { LookedUp(outcome); };
    if (!withCovers.isEmpty())
        lookup_->LookUp(withCovers, lookedUp);
    if (!withoutCovers.isEmpty())
        lookup_->LookUp(withoutCovers, lookedUp, IsbnLookup::Covers::Left);
    if (booksOf_.isEmpty())
        QTimer::singleShot(0, this, [this] { finished_(); });
}

// The look-up is deleted once back in the event loop, never from within one
// of its own calls, whatever called Cancel; or with this object, if sooner.
void LibraryFillIn::Cancel()
{
    cancelled_ = true;
    booksOf_.clear();
    QTimer::singleShot(0, this, [this] { lookup_.reset(); });
}

void LibraryFillIn::LookedUp(const LookupOutcome& outcome)
{
    // Outcomes can still arrive between Cancel and the deletion of the look-up.
    if (cancelled_)
        return;
    // take() moves the list out of the map, so a Cancel from within bookDone_, which clears the
    // map, leaves this loop's list intact.
    for (const FillInStore::BookToFill& book : booksOf_.take(outcome.Isbn13)) {
        const BookFillIn done = FillIn(book, outcome);
        // Counted before it is reported, so that Summary() already includes this book when
        // bookDone_ runs.
        Count(done);
        bookDone_(done);
        // bookDone_ may have called Cancel. Going on would write the other copies, and the emptied
        // map would then pass for a finished run.
        if (cancelled_)
            return;
    }
    if (booksOf_.isEmpty())
        finished_();
}

BookFillIn LibraryFillIn::FillIn(const FillInStore::BookToFill& book, const LookupOutcome& outcome)
{
    // Starts with the look-up's problem, which is empty for a book not found: that one does not
    // count as failed.
    BookFillIn done{book, outcome.Result, {}, outcome.Problem};
    if (outcome.Result != LookupOutcome::Found)
        return done;
    // A cover that could not be fetched matters only to a book without one.
    if (book.HasCover)
        done.Problem.clear();
    const std::optional<Cover> cover = book.HasCover ? std::nullopt : outcome.BookCover;
    try {
        done.Filled = FillInStore::Fill(library_, book.Key, outcome.Book, cover, coversOnly_, dryRun_);
    } catch (const DatabaseException& error) {
        // Only this book is marked as failed; the error goes no further, so the next ones are
        // still written.
        done.WriteFailed = true;
        done.Problem = error.Message();
    }
    return done;
}

void LibraryFillIn::Count(const BookFillIn& done)
{
    // Counts books, not ISBNs, and one book can raise several numbers: with its author filled but
    // its cover refused, it adds 1 to Filled and 1 to Failed.
    ++summary_.LookedUp;
    summary_.Filled += done.Filled.Columns.isEmpty() ? 0 : 1;
    summary_.CoversAdded += done.Filled.CoverAdded ? 1 : 0;
    summary_.NotFound += done.Found == LookupOutcome::NotFound ? 1 : 0;
    summary_.Failed += done.Failed() ? 1 : 0;
}

QString FillInLine(const BookFillIn& done, bool dryRun)
{
    const QString book =
        done.Book.Title.isEmpty() ? done.Book.Isbn13 : QStringLiteral("%1 %2").arg(done.Book.Isbn13, done.Book.Title);
    // Both texts go into one arg() call, which replaces in a single pass, so a "%2" within a title
    // stays as it is.
    return QStringLiteral("%1: %2").arg(book, OutcomeText(done, dryRun));
}
