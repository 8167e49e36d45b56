/*
 * Takes books out of a library file into another library and checks what arrives, what is refused
 * and what stays untouched. AddBooks fills a library, WriteBackup turns it into a file, and Import
 * or Preview opens that file as a book source and runs it against the target. Books then renders a
 * library as sorted text, so two libraries compare as two string lists. The fixture's tests run on
 * the database their parameter names, the tests after the instantiation on SQLite library files.
 * An import that is cancelled or fails must leave the target's book count as it was.
 */
#include "exchange/BookColumns.h"
#include "exchange/BookImport.h"
#include "exchange/BookSource.h"
#include "exchange/ExchangeError.h"
#include "exchange/SourceRecognition.h"
#include "library/OpenLibrary.h"
#include "library/ServerBackup.h"
#include "platform/db/sqlite/SQLiteBackup.h"
#include "platform/db/sqlite/SQLiteDatabase.h"
#include "support/ContractTest.h"
#include "support/FailureOf.h"
#include "support/TempLibrary.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gmock/gmock.h>

using testing::HasSubstr;

namespace {

// Books whose values a backup or an import may get wrong: NULL beside an
// empty text, text beyond ASCII with line ends, quotes and blanks at its
// ends, whole numbers from below zero to an ISBN-13, an ISBN stored with
// fewer digits, dates.
const QList<QVariantMap> AwkwardBooks = {
    {{"BookName", "Ünïcödé 東京 🙂"},
     {"Author", "Ödön von Horváth"},
     {"Series", "Série noire"},
     {"SeriesNumber", 3LL},
     {"ISBN", 9780439023481LL},
     {"Publisher", " padded "},
     {"Language", "Deutsch"},
     {"FictionNonfiction", "Fiction"},
     {"Format", "paperback"},
     {"PagesHours", 374LL},
     {"Genre", "Drama"},
     {"Subgenre", "Volksstück"},
     {"Condition", "Good"},
     {"BorrowerName", "Zoë"},
     {"BorrowDate", "2024-01-05"},
     {"ReturnDate", "2026-12-13"},
     {"OnlineLocation", "https://example.org/ö"},
     {"Room", "Hall"},
     {"ShelfLocation", "A,3"},
     {"PersonalRating", 5LL},
     {"Review", "line\nbreak, \"quoted\"\r\nand a tab\there"}},
    {{"BookName", "Only a title"}},
    {{"BookName", "Empty texts"},
     {"Author", ""},
     {"Series", ""},
     {"Review", ""},
     {"SeriesNumber", 0LL},
     {"PagesHours", -3LL},
     {"PersonalRating", 0LL}},
    {{"BookName", "=\"0439023483\""}, {"Author", "Comma, Inc"}, {"ISBN", 439023483LL}},
};

// Names just the columns a book's map holds, so a column left out is not written at all: "Only a
// title" becomes INSERT INTO Books (BookName) VALUES (?).
void AddBooks(Database& library, const QList<QVariantMap>& books)
{
    for (const QVariantMap& book : books) {
        QStringList placeholders;
        QVariantList values;
        // The map iterates in the order of its keys, the same order keys() gives below, so each
        // bound value meets its own column.
        for (auto value = book.begin(); value != book.end(); ++value) {
            placeholders << QStringLiteral("?");
            values << value.value();
        }
        library.ExecuteSQL(QStringLiteral("INSERT INTO Books (%1) VALUES (%2)")
                               .arg(book.keys().join(QStringLiteral(", ")), placeholders.join(QStringLiteral(", "))),
                           values);
    }
}

// Every book, each value with its kind ("NULL", "text 'x'", "number 5"), in
// an order that does not depend on the keys.
QStringList Books(Database& library)
{
    QStringList books;
    const RowSetPtr rows = library.SelectSQL(QStringLiteral("SELECT * FROM Books"));
    for (; !rows->AfterLastRow(); rows->MoveToNextRow()) {
        QStringList values;
        for (int column = 0; column < BookColumns::Count; ++column) {
            // Columns are fetched by name, because SELECT * also returns BookID. The key is left
            // out of the text: another library numbers the same books in its own way.
            const DatabaseColumn& value = rows->Column(BookColumns::Name(column));
            // NULL is told apart before the type is looked at, so a missing value and an empty
            // text give "NULL" and "text ''" and cannot pass for each other.
            if (value.IsNull())
                values << QStringLiteral("NULL");
            else if (value.Value().typeId() == QMetaType::QString)
                values << QStringLiteral("text '%1'").arg(value.StringValue());
            else
                values << QStringLiteral("number %1").arg(value.StringValue());
        }
        books << values.join(QStringLiteral(" | "));
    }
    books.sort();
    return books;
}

QByteArray Contents(const QString& path)
{
    // A file that cannot be opened gives a marker text, so it does not compare equal to an empty
    // file.
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("(unreadable)");
}

// Opens the file as the window and the command line do, then imports it.
ImportSummary Import(Database& into, const QString& intoName, const QString& file, const ImportOptions& options = {})
{
    QFile in(file);
    // This is a plain runtime_error and no ExchangeError, so a file that cannot be opened does not
    // pass for a refusal that a test expects.
    if (!in.open(QIODevice::ReadOnly))
        throw std::runtime_error("cannot open " + file.toStdString());
    // The source reads from the open file, so both must last until ImportBooks returns: the
    // temporary source lives to the end of this statement, the file to the end of the function.
    // The target's own name goes along so that the library itself can be recognised as the file.
    return ImportBooks(into, *OpenBookSource(in, file, intoName), options);
}

// Opens the file just as Import does, so a preview meets the same refusals, but takes no options.
ImportPreview Preview(Database& into, const QString& intoName, const QString& file)
{
    QFile in(file);
    if (!in.open(QIODevice::ReadOnly))
        throw std::runtime_error("cannot open " + file.toStdString());
    return PreviewImport(into, *OpenBookSource(in, file, intoName));
}

// A library on either database, backed up as Backup Data does it: a server
// library into a library file of its own, a library file copied.
class LibraryFileImportTest : public ContractTest
{
protected:
    // A server library has no file to copy, so it is written out through its open connection.
    // Otherwise the library's address is the path of its file. The name is fixed, so one test
    // makes one backup in its folder.
    QString WriteBackup()
    {
        const QString backup = folder.filePath(QStringLiteral("backup.sqlite"));
        if (OnPostgreSQL())
            BackupServerLibrary(*Database, backup);
        else
            BackupDatabaseFile(Library->Address(), backup);
        return backup;
    }

    QTemporaryDir folder;
};

} // namespace

TEST_P(LibraryFileImportTest, ABackupImportedIntoAnEmptyLibraryGivesTheSameBooks)
{
    AddBooks(*Database, AwkwardBooks);
    const QString backup = WriteBackup();
    const QByteArray backedUp = Contents(backup);
    // The target is of the same kind as the source library and starts without books, so whatever
    // Books finds in it afterwards came from the backup.
    const std::unique_ptr<ContractLibrary> empty = ContractLibrary::Make(GetParam(), false);
    const DatabasePtr restored = OpenLibraryDatabase(LibraryAddress::Parse(empty->Address()));

    const ImportSummary summary = Import(*restored, empty->Address(), backup);

    // The refusal is described only when the check fails, so front() is not called on an empty
    // list.
    EXPECT_TRUE(summary.Refused.empty()) << DescribeRefusal(summary.Refused.front()).toStdString();
    EXPECT_EQ(summary.Added, Library->BookCount());
    const QStringList original = Books(*Database);
    EXPECT_EQ(Books(*restored), original);
    // Equal lists alone would not show that every book was listed, so the length is held against
    // the library's own count.
    EXPECT_EQ(original.size(), Library->BookCount());
    // Read without the program's classes: an empty text stays apart from NULL.
    EXPECT_EQ(empty->QueryValue(QStringLiteral("SELECT COUNT(*) FROM Books WHERE Series = ''")).toInt(), 1);
    EXPECT_EQ(
        empty->QueryValue(QStringLiteral("SELECT Author FROM Books WHERE BookName = ?"), {"Ünïcödé 東京 🙂"}),
        QStringLiteral("Ödön von Horváth"));
    // The nine-digit number comes back as it was stored, neither padded with zeros nor turned into
    // a longer ISBN.
    EXPECT_EQ(empty->QueryValue(QStringLiteral("SELECT ISBN FROM Books WHERE Author = 'Comma, Inc'")).toLongLong(),
              439023483LL);
    // The backup is only read: not a byte of it changes, no journal is left.
    EXPECT_EQ(Contents(backup), backedUp);
    EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files), QStringList{QStringLiteral("backup.sqlite")});
}

TEST_P(LibraryFileImportTest, BackInTheLibraryItCameFromEveryBookIsADuplicate)
{
    const int books = Library->BookCount();
    const QString backup = WriteBackup();

    const ImportPreview preview = Preview(*Database, Library->Address(), backup);
    EXPECT_EQ(preview.FormatName, QStringLiteral("Tomekeep library"));
    ASSERT_EQ(preview.FileColumns.size(), BookColumns::Count + 1);
    // The key is the library's own to give.
    EXPECT_EQ(preview.FileColumns.front(), QStringLiteral("BookID"));
    EXPECT_EQ(preview.Targets.front(), QString());
    // The file's columns are those of BookColumns shifted by one, since BookID stands first:
    // column 0 of the program is column 1 of the file.
    for (int column = 0; column < BookColumns::Count; ++column)
        EXPECT_EQ(preview.Targets.at(column + 1), BookColumns::Name(column));
    EXPECT_EQ(preview.Books, books);
    EXPECT_EQ(int(preview.Duplicates.size()), books);
    EXPECT_EQ(preview.Refused, 0);

    ImportOptions dryRun;
    dryRun.DryRun = true;
    // A dry run reports the number it would add while the count below stays the same. Duplicates
    // are part of that number, because SkipDuplicates is off here.
    EXPECT_EQ(Import(*Database, Library->Address(), backup, dryRun).Added, books);
    EXPECT_EQ(Library->BookCount(), books);

    ImportOptions skip;
    skip.SkipDuplicates = true;
    const ImportSummary skipped = Import(*Database, Library->Address(), backup, skip);
    EXPECT_EQ(skipped.Added, 0);
    EXPECT_EQ(skipped.Skipped, books);
    EXPECT_EQ(Library->BookCount(), books);

    // Without options duplicates are added like any other book, so this import doubles the
    // library. It has to come last, as the checks above count on the original number.
    EXPECT_EQ(Import(*Database, Library->Address(), backup).Added, books);
    EXPECT_EQ(Library->BookCount(), 2 * books);
}

TEST_P(LibraryFileImportTest, CancellingLeavesTheLibraryAsItWas)
{
    // Progress is reported every 256 books, so the third call needs at least 768 of them; a
    // thousand leave some unread when the import is cancelled.
    Library->AddGeneratedBooks(1000);
    const QString backup = WriteBackup();
    const int books = Library->BookCount();
    std::vector<double> shares;
    ImportOptions options;
    options.Progress = [&shares](double shareRead) {
        shares.push_back(shareRead);
        // The answer says whether to go on: with one and two shares noted it is true, with three
        // it is false and the import stops.
        return shares.size() < 3;
    };

    const ImportSummary summary = Import(*Database, Library->Address(), backup, options);

    EXPECT_TRUE(summary.Cancelled);
    EXPECT_EQ(summary.Added, 0);
    EXPECT_EQ(Library->BookCount(), books);
    // Exactly three calls show that progress is not reported again after the answer false. The
    // last share below 1 shows that the import stopped before the end of the file.
    ASSERT_EQ(shares.size(), 3u);
    EXPECT_GT(shares[0], 0);
    EXPECT_LT(shares[0], shares[1]);
    EXPECT_LT(shares[2], 1);
}

// Runs the TEST_P tests above. Those that follow damage or link files directly, so they need no
// parameter and use TempLibrary.
INSTANTIATE_CONTRACT_TESTS(LibraryFileImportTest);

TEST(LibraryFileImport, TheLibraryItselfIsRefusedWhateverPathLeadsThere)
{
    TempLibrary library;
    const int books = library.BookCount();
    const QString link = library.Folder() + QStringLiteral("/link.sqlite");
    ASSERT_TRUE(QFile::link(library.Path(), link));
    SQLiteDatabase database(library.Path());

    // The same file is reached by its plain path, through a symbolic link and through a detour
    // over the parent folder. Comparing the paths as texts would catch the first alone.
    for (const QString& path : {library.Path(), link,
                                library.Folder() + QStringLiteral("/../") + QDir(library.Folder()).dirName()
                                    + QStringLiteral("/Tomekeep.sqlite")}) {
        // The message repeats the path as the user gave it, not the file it leads to.
        EXPECT_EQ(FailureOf<ExchangeError>([&] { Import(database, library.Path(), path); }),
                  QStringLiteral("%1 is the library itself: its books cannot be imported into it.")
                      .arg(QDir::toNativeSeparators(path)));
        EXPECT_EQ(library.BookCount(), books) << path.toStdString();
    }
}

TEST(LibraryFileImport, AFileThatIsNoTomekeepLibraryIsRefusedAndChangesNothing)
{
    TempLibrary library;
    const int books = library.BookCount();
    SQLiteDatabase database(library.Path());
    QTemporaryDir folder;

    const QString garbage = folder.filePath(QStringLiteral("garbage.sqlite"));
    QFile file(garbage);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // Fifteen characters and the literal's closing NUL make the 16 bytes that begin an SQLite
    // file, and 4080 more fill it up to 4096. The file looks like a database by its start and
    // proves to be none when SQLite reads on.
    file.write(QByteArray("SQLite format 3", 16) + QByteArray(4080, 'x'));
    file.close();

    TempLibrary noBooks;
    // Both libraries below stay sound SQLite files. They fail on what they hold: one has no table
    // Books, the other has the table without its title column.
    noBooks.Execute(QStringLiteral("DROP TABLE Books; CREATE TABLE Shelves (Name TEXT)"));
    TempLibrary noTitles;
    noTitles.Execute(QStringLiteral("ALTER TABLE Books RENAME COLUMN BookName TO Title"));

    const struct
    {
        QString File;
        QString Message;
    } cases[] = {
        {garbage, QStringLiteral("The library file %1 cannot be read: file is not a database").arg(garbage)},
        {noBooks.Path(), QStringLiteral("%1 is not a Tomekeep library: it has no table Books.").arg(noBooks.Path())},
        {noTitles.Path(),
         QStringLiteral("%1 is not a Tomekeep library: its table Books has no column BookName.").arg(noTitles.Path())},
    };
    for (const auto& test : cases) {
        EXPECT_THAT(FailureOf<ExchangeError>([&] { Import(database, library.Path(), test.File); }).toStdString(),
                    HasSubstr(test.Message.toStdString()));
        // The preview must refuse with the same words, so that the user learns of the fault before
        // any import.
        EXPECT_THAT(FailureOf<ExchangeError>([&] { Preview(database, library.Path(), test.File); }).toStdString(),
                    HasSubstr(test.Message.toStdString()));
        EXPECT_EQ(library.BookCount(), books) << test.File.toStdString();
    }
}

// The damage shows only when the last book is read, long after the first
// ones went into the library: they go out again.
TEST(LibraryFileImport, DamageFoundHalfwayAddsNothing)
{
    TempLibrary library;
    const int books = library.BookCount();
    SQLiteDatabase database(library.Path());
    TempLibrary damaged(false);
    damaged.AddGeneratedBooks(600);
    // Its review runs over a chain of pages of its own at the end of the
    // file; counting the books never reads them.
    damaged.AddBook({{"BookName", "The last book"}, {"Review", QString(200000, u'r')}});
    const qint64 pageSize = damaged.QueryValue(QStringLiteral("PRAGMA page_size")).toLongLong();
    QFile file(damaged.Path());
    ASSERT_TRUE(file.open(QIODevice::ReadWrite));
    // Zeroes ten pages, from the twentieth to the eleventh before the end. With pages of 4096
    // bytes the review takes about 49, so the hole falls inside its chain and spares the generated
    // books.
    ASSERT_TRUE(file.seek(file.size() - 20 * pageSize));
    ASSERT_EQ(file.write(QByteArray(10 * pageSize, '\0')), 10 * pageSize);
    file.close();
    int progressCalls = 0;
    ImportOptions options;
    // The count is above zero after each call, so the answer is true every time: the damage ends
    // this import, not a cancellation.
    options.Progress = [&progressCalls](double) { return ++progressCalls > 0; };

    EXPECT_EQ(
        FailureOf<ExchangeError>([&] { Import(database, library.Path(), damaged.Path(), options); }),
        QStringLiteral("The library file %1 cannot be read: database disk image is malformed").arg(damaged.Path()));
    // The file holds 601 books, too few for a third report at 768. Two calls prove that over 500
    // books were read before the failure.
    EXPECT_EQ(progressCalls, 2); // after 256 and 512 books
    EXPECT_EQ(library.BookCount(), books);
}
