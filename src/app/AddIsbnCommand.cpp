/*
 * Adds books to an existing library by ISBN in three passes. Each typed text is first sorted into
 * invalid, already held, or to be looked up; the look-ups then run together in a local event loop;
 * the books found are stored in one call. Printing comes last and walks the typed list again, so
 * the lines keep the user's order whatever order the answers arrive in.
 */
#include "app/AddIsbnCommand.h"

#include "app/LibraryCommands.h"
#include "library/LibraryConnection.h"
#include "lookup/FoundBookStore.h"
#include "lookup/Isbn.h"
#include "lookup/IsbnLookup.h"
#include "windows/AddByIsbnAction.h"

#include <QEventLoop>
#include <QHash>
#include <cstdio>

namespace {

void Print(const QString& line)
{
    std::fputs((line + u'\n').toUtf8().constData(), stdout);
}

// Waits in an event loop of its own, as the look-ups answer asynchronously.
QHash<QString, LookupOutcome> LookUp(const QStringList& isbns13)
{
    QHash<QString, LookupOutcome> outcomes;
    // With nothing to look up no answer would arrive, and nothing would end the loop below.
    if (isbns13.isEmpty())
        return outcomes;
    IsbnLookup lookup(ProgramLookupSettings());
    QEventLoop loop;
    lookup.LookUp(isbns13, [&](const LookupOutcome& outcome) {
        outcomes.insert(outcome.Isbn13, outcome);
        // Outcomes are keyed by ISBN, so the list must hold no ISBN twice: for two equal entries
        // the size would stay at 1, never reach 2, and the loop would not end. AddIsbns keeps
        // duplicates out.
        if (outcomes.size() == isbns13.size())
            loop.quit();
    });
    loop.exec();
    return outcomes;
}

QString OutcomeLine(const QString& typed, const LookupOutcome& outcome, bool dryRun)
{
    switch (outcome.Result) {
    case LookupOutcome::Found:
        return QStringLiteral("%1: %2 %3")
            .arg(typed, dryRun ? QStringLiteral("would be added:") : QStringLiteral("added:"), outcome.Book.Title);
    case LookupOutcome::NotFound: return typed + QStringLiteral(": not found");
    case LookupOutcome::Offline: return QStringLiteral("%1: offline: %2").arg(typed, outcome.Problem);
    case LookupOutcome::Failed: break;
    }
    return QStringLiteral("%1: could not be looked up: %2").arg(typed, outcome.Problem);
}

} // namespace

void RefuseWhileLookupsTurnedOff()
{
    if (!LookupsAllowed())
        throw LibraryCommands::CommandFailed(
            QStringLiteral("Looking books up online is turned off (Edit > Look Up Books Online in the window)."));
}

bool AddIsbns(const LibraryAddress& library, const QStringList& typed, bool dryRun)
{
    RefuseWhileLookupsTurnedOff();
    const DatabasePtr database = ConnectToExistingLibrary(library);
    if (!database)
        throw LibraryCommands::CommandFailed(QStringLiteral("There is no library at %1.").arg(library.Text()));
    QHash<QString, QString> isbnOf;
    QStringList toLookUp;
    for (const QString& text : typed) {
        const std::optional<QString> isbn = Isbn13Of(text);
        if (!isbn)
            continue;
        isbnOf.insert(text, *isbn);
        // Two texts that give the same ISBN-13 are looked up once, yet each gets its own line in
        // the report.
        if (!toLookUp.contains(*isbn) && !FoundBookStore::LibraryHolds(*database, *isbn))
            toLookUp << *isbn;
    }
    const QHash<QString, LookupOutcome> outcomes = LookUp(toLookUp);
    QList<FoundBookStore::BookWithCover> found;
    for (const LookupOutcome& outcome : outcomes)
        if (outcome.Result == LookupOutcome::Found)
            found.append({outcome.Book, outcome.BookCover});
    if (!dryRun)
        FoundBookStore::AddAll(*database, found);

    bool allThere = true;
    for (const QString& text : typed) {
        // A text without an entry in isbnOf is invalid. A valid one without an outcome was left
        // out of the look-up, which happens only when the library held it.
        if (!isbnOf.contains(text)) {
            Print(text + QStringLiteral(": not a valid ISBN"));
            allThere = false;
        } else if (!outcomes.contains(isbnOf.value(text))) {
            Print(text + QStringLiteral(": already in the library"));
        } else {
            const LookupOutcome& outcome = outcomes[isbnOf.value(text)];
            Print(OutcomeLine(text, outcome, dryRun));
            allThere = allThere && outcome.Result == LookupOutcome::Found;
        }
    }
    return allThere;
}
