/*
 * Runs the fill-in over an existing library from the command line, holding the call in a local
 * event loop until the work reports its end. Each book's line is printed as it is done, and the
 * summary gives the answer.
 */
#include "app/FillInCommand.h"

#include "app/AddIsbnCommand.h"
#include "app/LibraryCommands.h"
#include "library/LibraryConnection.h"
#include "lookup/LibraryFillIn.h"
#include "windows/AddByIsbnAction.h"

#include <QEventLoop>
#include <cstdio>

bool FillInLibrary(const LibraryAddress& library, bool coversOnly, bool dryRun)
{
    RefuseWhileLookupsTurnedOff();
    const DatabasePtr database = ConnectToExistingLibrary(library);
    if (!database)
        throw LibraryCommands::CommandFailed(QStringLiteral("There is no library at %1.").arg(library.Text()));
    const QList<FillInStore::BookToFill> books = FillInStore::BooksToFillIn(*database, {coversOnly, {}});
    LibraryFillIn fillIn(*database, ProgramLookupSettings(), coversOnly, dryRun);
    QEventLoop loop;
    fillIn.Start(
        books,
        [dryRun](const BookFillIn& done) {
            std::fputs((FillInLine(done, dryRun) + u'\n').toUtf8().constData(), stdout);
            // Output sent to a pipe or file is buffered; flushing shows progress during a long
            // run.
            std::fflush(stdout);
        },
        [&loop] { loop.quit(); });
    loop.exec();
    // Read only after the loop has ended, when the counts are final.
    const FillInSummary& summary = fillIn.Summary();
    return summary.Failed == 0 && summary.NotFound == 0;
}
