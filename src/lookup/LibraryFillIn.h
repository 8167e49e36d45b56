#pragma once

#include "lookup/FillInStore.h"
#include "lookup/IsbnLookup.h"

#include <QHash>
#include <QObject>
#include <functional>
#include <memory>

class Database;

// What became of one book.
struct BookFillIn
{
    FillInStore::BookToFill Book;
    LookupOutcome::Kind Found = LookupOutcome::Failed;
    FillInStore::Filled Filled;
    // Why the look-up failed, why the cover was not added, or why the book
    // could not be written.
    QString Problem;
    bool WriteFailed = false;

    bool Failed() const { return WriteFailed || !Problem.isEmpty(); }
};

struct FillInSummary
{
    int LookedUp = 0;
    // Books given at least one detail.
    int Filled = 0;
    int CoversAdded = 0;
    int NotFound = 0;
    // Not looked up, not written, or left without the cover found.
    int Failed = 0;
};

// Fills in books from their ISBNs asynchronously: all of them are looked up
// at once (each ISBN once, however many books carry it), at the providers'
// pace, and each book is written in a transaction of its own as soon as its
// record comes, so that what was done stays when the rest is cancelled or
// fails.
class LibraryFillIn : public QObject
{
public:
    using BookDone = std::function<void(const BookFillIn&)>;

    LibraryFillIn(Database& library, const LookupSettings& settings, bool coversOnly, bool dryRun);
    ~LibraryFillIn() override;

    // Calls `bookDone` for each book from the event loop, then `finished`
    // once every book is done.
    void Start(const QList<FillInStore::BookToFill>& books, BookDone bookDone, std::function<void()> finished);
    // No book is looked up or written any more; nothing is called afterwards.
    void Cancel();

    const FillInSummary& Summary() const { return summary_; }

private:
    void LookedUp(const LookupOutcome& outcome);
    BookFillIn FillIn(const FillInStore::BookToFill& book, const LookupOutcome& outcome);
    void Count(const BookFillIn& done);

    Database& library_;
    std::unique_ptr<IsbnLookup> lookup_;
    bool coversOnly_;
    bool dryRun_;
    bool cancelled_ = false;
    QHash<QString, QList<FillInStore::BookToFill>> booksOf_;
    BookDone bookDone_;
    std::function<void()> finished_;
    FillInSummary summary_;
};

// The book's line for the user: "9780140328721 Fantastic Mr. Fox: filled
// author, pages; cover added", "... not found", "... could not be looked up:
// why".
QString FillInLine(const BookFillIn& done, bool dryRun);
