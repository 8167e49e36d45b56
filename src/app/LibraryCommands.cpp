/*
 * Carries out the commands that need no online look-up, each as one function that opens the
 * library, does its work through the library, exchange or report code and prints the result.
 * Results go to stdout as lines, tab-separated where there are several values, while warnings go
 * to stderr. A failure is thrown as CommandFailed or passes through from the code called. Only
 * Init makes a library; the others refuse one that is not there.
 */
#include "app/LibraryCommands.h"

#include "exchange/BookImport.h"
#include "exchange/BookSource.h"
#include "exchange/SourceRecognition.h"
#include "library/BooksTableCheck.h"
#include "library/CollectionStatistics.h"
#include "library/LibraryBackup.h"
#include "library/LibraryConnection.h"
#include "library/LibraryFile.h"
#include "library/LibraryImport.h"
#include "library/Loans.h"
#include "library/OpenLibrary.h"
#include "library/SearchQuery.h"
#include "library/ServerLibrary.h"
#include "platform/files/RegularFile.h"
#include "reports/BooksCsvFile.h"
#include "reports/BooksWorkbookFile.h"
#include "reports/ExportAllBooksToPDF.h"
#include "reports/ReportLibrary.h"
#include "reports/SheetText.h"
#include "reports/WorkProgress.h"

#include <QFile>
#include <QFileInfo>
#include <cstdio>

namespace LibraryCommands {

namespace {

void Print(const QString& line)
{
    std::fputs((line + u'\n').toUtf8().constData(), stdout);
}

// Kept off stdout, so that output piped to another program holds results only.
void Warn(const QString& line)
{
    std::fputs(QStringLiteral("Tomekeep: %1\n").arg(line).toUtf8().constData(), stderr);
}

// A library that is not there is never created: the command would work on
// an empty file of the user's making.
DatabasePtr Open(const LibraryAddress& library)
{
    DatabasePtr database = ConnectToExistingLibrary(library);
    if (!database)
        throw CommandFailed(QStringLiteral("There is no library at %1.").arg(library.Text()));
    return database;
}

// A value for one tab-separated line.
QString OneLine(QString text)
{
    // Each tab or line break becomes one space, so a title holding a tab cannot shift the columns
    // after it or split its line in two.
    text.replace(u'\t', u' ').replace(u'\n', u' ').replace(u'\r', u' ');
    return text;
}

QString OneLine(const DatabaseColumn& column)
{
    return OneLine(column.StringValue());
}

// Gives five fields for each loan: the last is the days overdue, or empty when the loan is not
// overdue, so the number of columns stays the same.
QString LoanLine(const Loans::Loan& loan)
{
    const QString day = QStringLiteral("yyyy-MM-dd");
    return QStringList{OneLine(loan.BookName), OneLine(loan.Borrower), loan.Lent.toString(day), loan.Due.toString(day),
                       loan.Overdue() ? QString::number(loan.DaysOverdue) : QString()}
        .join(u'\t');
}

// The book report as the window's PDF export writes it.
void ExportReport(const LibraryAddress& library, const QString& file)
{
    QString refusal;
    const std::unique_ptr<ReportLibrary> books = ReportLibrary::Open(library, refusal);
    if (!books)
        throw CommandFailed(refusal);
    UnshownProgress progress;
    WriteBooksReportPDF(*books, file, progress);
}

} // namespace

// Prints the refused rows first and the totals last, where they stay in sight after a long list.
void Import(const LibraryAddress& library, const QString& file, const ImportOptions& options)
{
    const DatabasePtr database = Open(library);
    // Declared before the book source, so the file stays open until the import is over and the
    // source is gone.
    QFile in(file);
    QString reason;
    if (!OpenRegularFile(in, reason))
        throw CommandFailed(QStringLiteral("Cannot read %1: %2").arg(file, reason));
    const std::unique_ptr<BookSource> books = OpenBookSource(in, file, library.Text());
    const ImportSummary summary = ImportIntoLibrary(*database, *books, options);
    for (const RefusedRow& refused : summary.Refused)
        Print(DescribeRefusal(refused));
    // A dry run is the command line's preview: it names the duplicates too.
    if (options.DryRun) {
        for (const DuplicateBook& duplicate : summary.Duplicates)
            Print(DescribeDuplicate(duplicate));
    }
    if (!summary.LeftOut.empty())
        Print(DescribeLeftOut(summary) + QStringLiteral(" --shelf NAME chooses the shelves to import."));
    // Printed on every import, even one that met no duplicates, so the user learns which rule was
    // applied.
    Print(options.SkipDuplicates ? QStringLiteral("Duplicates: skipped, the default (--add-duplicates adds them).")
                                 : QStringLiteral("Duplicates: added, as --add-duplicates asks."));
    Print(DescribeImport(summary, options.DryRun));
}

void Export(const LibraryAddress& library, const QString& file)
{
    // The last suffix decides, in either case: "Books.CSV" gives "csv", and a name without a
    // suffix gives an empty text, which is refused. The check comes before the library is opened,
    // so a mistyped name costs no connection.
    const QString extension = QFileInfo(file).suffix().toLower();
    // The report opens the library by itself, hence the return before Open below.
    if (extension == QStringLiteral("pdf"))
        return ExportReport(library, file);
    if (extension != QStringLiteral("csv") && extension != QStringLiteral("xlsx"))
        throw CommandFailed(QStringLiteral("Cannot export to %1: name a .csv, .xlsx or .pdf file.").arg(file));
    const DatabasePtr database = Open(library);
    if (extension == QStringLiteral("csv")) {
        WriteAllBooksToCsvFile(*database, file, {});
        return;
    }
    // The export succeeded, and says on stderr, as the window does, which
    // texts no longer hold all they hold in the library.
    const std::optional<WrittenSheet> written = WriteAllBooksToWorkbook(*database, file, {});
    // Without a written sheet an empty list stands in, and the loop warns of nothing.
    for (const CutText& cut : written ? written->CutTexts : std::vector<CutText>{})
        Warn(QStringLiteral("%1 was cut at %2 characters, as much as a spreadsheet cell holds.")
                 .arg(DescribeCutText(cut))
                 .arg(MaxCellCharacters));
}

void Backup(const LibraryAddress& library, const QString& file)
{
    if (!library.MayBeThere())
        throw CommandFailed(QStringLiteral("There is no library at %1.").arg(library.Text()));
    // Both tests come before anything is written, since a backup saved over its own source would
    // overwrite what it is meant to preserve.
    if (library.IsSameFileAs(LibraryAddress::OfFile(file)))
        throw CommandFailed(QStringLiteral("The backup cannot be saved over the library itself (%1).").arg(file));
    BackupLibrary(library, file);
}

void List(const LibraryAddress& library, const QString& searchText)
{
    const DatabasePtr database = Open(library);
    // The search field's own query over the list's columns.
    const QStringList columns{QStringLiteral("BookName"), QStringLiteral("Author"), QStringLiteral("Series"),
                              QStringLiteral("SeriesNumber")};
    // The same list names the columns to fetch and sets their order in the printed line, so adding
    // one to it changes both.
    const RowSetPtr books = SearchBooks(*database, columns, searchText);
    // The end is tested before the first row is read, so a search that finds nothing prints
    // nothing.
    for (; !books->AfterLastRow(); books->MoveToNextRow()) {
        QStringList line;
        for (const QString& column : columns)
            line << OneLine(books->Column(column));
        Print(line.join(u'\t'));
    }
}

void ListLoans(const LibraryAddress& library, bool overdueOnly)
{
    const DatabasePtr database = Open(library);
    // The order of the lines is the one these calls return; nothing is sorted here.
    for (const Loans::Loan& loan : overdueOnly ? Loans::OverdueLoans(*database) : Loans::CurrentLoans(*database))
        Print(LoanLine(loan));
}

void Stats(const LibraryAddress& library)
{
    const DatabasePtr database = Open(library);
    for (const LibraryStatistics::StatisticsLine& line :
         LibraryStatistics::Lines(LibraryStatistics::CountEverything(*database))) {
        QString text = QStringLiteral("%1\t%2\t%3").arg(line.Section, line.Value).arg(line.Books);
        // The fourth field appears only for a value written in more than one way, so readers of
        // this output must expect three or four fields.
        if (line.Spellings > 1)
            text += QStringLiteral("\tspelled %1 ways").arg(line.Spellings);
        Print(text);
    }
}

// Goes from the file to the table to its rows: the count at the end relies on a readable file and
// a table Books. Only missing columns make the check fail here.
void Check(const LibraryAddress& library)
{
    const DatabasePtr database = Open(library);
    // A server keeps its own pages whole; a file's are checked here.
    if (library.IsFile()) {
        // SQLite answers a single row "ok" for a sound file and otherwise a row for each problem,
        // of which the first is reported.
        const RowSetPtr integrity = database->SelectSQL(QStringLiteral("PRAGMA integrity_check"));
        const QString verdict = integrity->ColumnAt(0).StringValue();
        if (verdict != QStringLiteral("ok"))
            throw CommandFailed(QStringLiteral("The library file %1 is damaged: %2").arg(library.Text(), verdict));
    }
    const QStringList missing = CompareWithTomekeepsBooks(*database).Missing;
    if (!missing.isEmpty())
        throw CommandFailed(QStringLiteral("The table Books of %1 lacks the columns %2.")
                                .arg(library.Text(), missing.join(QStringLiteral(", "))));
    const RowSetPtr count = database->SelectSQL(QStringLiteral("SELECT COUNT(*) FROM Books"));
    Print(QStringLiteral("The library is sound: %1 books, every column in place.")
              .arg(count->ColumnAt(0).IntegerValue()));
}

void Init(const LibraryAddress& library)
{
    if (library.IsFile()) {
        // False is taken to mean that a file is there already; it is reported as a failure, so
        // running init twice on one path gives exit code 1 the second time.
        if (!MakeEmptyLibraryFile(library.Text()))
            throw CommandFailed(
                QStringLiteral("There is a file at %1 already: it is left as it is.").arg(library.Text()));
        Print(QStringLiteral("The library %1 is made, without books.").arg(library.Text()));
        return;
    }
    // Open() would refuse a library that is not there yet, which is just what this command is to
    // set up.
    const DatabasePtr database = OpenLibraryDatabase(library);
    const ServerLibrary::SetUpOutcome setUp = ServerLibrary::Make(*database);
    switch (setUp.Outcome) {
    case ServerLibrary::SetUp::Made:
        Print(QStringLiteral("The library is set up: Books, its search indexes and its change notices are made."));
        break;
    case ServerLibrary::SetUp::AlreadyThere:
        // Running init again can still add word indexes that were lacking, so the message depends
        // on them and not on the table alone.
        Print(setUp.WordIndexes == ServerWordIndexes::Outcome::Made
                  ? QStringLiteral("The library was set up already: the word search's missing indexes are made.")
                  : QStringLiteral("The library was set up already: nothing is changed."));
        break;
    case ServerLibrary::SetUp::NotTomekeeps:
        // Throwing here leaves the function, so the note on indexes below follows only the other
        // two outcomes.
        throw CommandFailed(QStringLiteral("The database already has a table Books that is not Tomekeep's (%1); it "
                                           "is left as it is.")
                                .arg(setUp.Difference.Description()));
    }
    // A note, not a failure: the library works without these indexes and the command still ends
    // with exit code 0.
    if (setUp.WordIndexes == ServerWordIndexes::Outcome::NoRight)
        Print(QStringLiteral("The word search reads every book here: its indexes need the extension pg_trgm, which "
                             "the database's owner can create, and the owner of Books to run init again."));
}

} // namespace LibraryCommands
