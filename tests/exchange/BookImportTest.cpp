/*
 * Runs book files from other programs and from Tomekeep itself through preview and import, and
 * checks what reaches the library. A BookFile reads an open device; PreviewImport reports columns,
 * duplicates, shelves and refusals without storing anything, while ImportBooks stores the books
 * unless it is a dry run, is cancelled or meets a file it refuses whole. Both consume the file, so
 * a second pass needs the device rewound and a new BookFile. Rows are counted with the heading as
 * row 1.
 */
#include "exchange/BookImport.h"
#include "exchange/BookColumns.h"
#include "exchange/BookFile.h"
#include "exchange/ExchangeError.h"
#include "support/FailureOf.h"
#include "support/LibraryTest.h"

#include <QBuffer>
#include <QFile>
#include <gmock/gmock.h>

using testing::HasSubstr;

namespace {

// Built on the source folder, so the tests find their files from any working directory.
QString Fixture(const QString& name)
{
    return QStringLiteral(TOMEKEEP_SOURCE_DIR "/tests/exchange/fixtures/") + name;
}

// "NULL", "text 'x'" or "number 5": a NULL and an empty text read apart.
std::string Describe(const QVariant& value)
{
    // A column missing from an expected map comes out of QVariantMap::value as an invalid value,
    // so it reads as NULL here.
    if (!value.isValid())
        return "NULL";
    if (value.typeId() == QMetaType::QString)
        return "text '" + value.toString().toStdString() + "'";
    // Whatever is not text counts as a number, so integer types of different width compare equal
    // while the text '4' and the number 4 do not.
    return "number " + value.toString().toStdString();
}

// Gives the tests a library to import into, with the sample books by default, and helpers that
// take a fixture through a whole import or preview. The sample books are what the duplicate tests
// match against.
class BookImportTest : public LibraryTest
{
protected:
    explicit BookImportTest(bool withSampleBooks = true) : LibraryTest(withSampleBooks) {}

    ImportSummary Import(const QString& fixture, ImportOptions options = {})
    {
        QFile file(Fixture(fixture));
        // EXPECT rather than ASSERT, because ASSERT returns without a value and cannot be used in
        // a function that returns one.
        EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << fixture.toStdString();
        // The reader works on the open file, so the file is declared first and outlives it.
        BookFile books(file);
        return ImportBooks(*Database, books, options);
    }

    ImportPreview Preview(const QString& fixture)
    {
        QFile file(Fixture(fixture));
        EXPECT_TRUE(file.open(QIODevice::ReadOnly));
        BookFile books(file);
        return PreviewImport(*Database, books);
    }

    // The one stored book of this title holds the given values, read from
    // the file by a handle of its own, and NULL in every other column.
    void ExpectBook(const QString& title, const QVariantMap& values)
    {
        // The queries below pick the book by title alone, so the title must be unique. A failure
        // leaves only this helper; the calling test goes on.
        ASSERT_EQ(Library.QueryValue(QStringLiteral("SELECT COUNT(*) FROM Books WHERE BookName = ?"), {title}), 1)
            << title.toStdString();
        // Going through all columns, not just the listed ones, also catches a value that landed in
        // the wrong column.
        for (int column = 0; column < BookColumns::Count; ++column) {
            const QString& name = BookColumns::Name(column);
            const QVariant stored =
                Library.QueryValue(QStringLiteral("SELECT %1 FROM Books WHERE BookName = ?").arg(name), {title});
            // The title is the lookup key and is left out of the map, so its expected value is
            // filled in here.
            const QVariant expected = name == QStringLiteral("BookName") ? QVariant(title) : values.value(name);
            EXPECT_EQ(Describe(stored), Describe(expected)) << title.toStdString() << ", " << name.toStdString();
        }
    }
};

// The Goodreads fixture's books are on "read" and "to-read"; these take both.
ImportOptions EveryShelf()
{
    ImportOptions options;
    options.Shelves = QStringList{"read", "to-read"};
    return options;
}

// Starts without the sample books, so that counts and whole-table queries see the imported books
// alone.
class EmptyLibraryImportTest : public BookImportTest
{
protected:
    EmptyLibraryImportTest() : BookImportTest(false) {}
};

} // namespace

TEST_F(BookImportTest, GoodreadsExport)
{
    const int before = Library.BookCount();
    ImportOptions options = EveryShelf();
    options.SkipDuplicates = true;
    const ImportSummary summary = Import(QStringLiteral("goodreads_library_export.csv"), options);

    // The six books of the file split into 4 added, 1 skipped and 1 refused: a row with a bad
    // value is left out by itself and the others still go in.
    EXPECT_EQ(summary.Added, 4);
    EXPECT_EQ(summary.Skipped, 1); // Pride and Prejudice, by title and author
    ASSERT_EQ(summary.Refused.size(), 1u);
    EXPECT_EQ(summary.Refused[0].Row, 6);
    EXPECT_EQ(summary.Refused[0].Reason, QStringLiteral("Number of Pages \"many\" is not a whole number."));
    EXPECT_EQ(Library.BookCount(), before + 4);

    ExpectBook(QStringLiteral("The Hunger Games"), {{"Author", "Suzanne Collins"},
                                                    {"Series", "The Hunger Games"},
                                                    {"SeriesNumber", 1LL},
                                                    {"ISBN", 9780439023481LL},
                                                    {"PersonalRating", 4LL},
                                                    {"Publisher", "Scholastic Press"},
                                                    {"Format", "hardcover"},
                                                    {"PagesHours", 374LL},
                                                    {"Review", "Gripping.\n\nWould read again, twice."}});
    // ISBN13 empty: the ISBN-10 becomes its ISBN-13.
    ExpectBook(QStringLiteral("Catching Fire"), {{"Author", "Suzanne Collins"},
                                                 {"Series", "The Hunger Games"},
                                                 {"SeriesNumber", 2LL},
                                                 {"ISBN", 9780439023498LL},
                                                 {"PersonalRating", 5LL},
                                                 {"Publisher", "Scholastic Press"},
                                                 {"Format", "e-book"},
                                                 {"PagesHours", 391LL}});
    // A comma in the title, rating 0 (none), blanks around the publisher, a
    // line end inside the review, empty ISBNs and pages.
    // Additional Authors follow the author.
    ExpectBook(QStringLiteral("Good Omens: The Nice and Accurate Prophecies of Agnes Nutter, Witch"),
               {{"Author", "Terry Pratchett & Neil Gaiman"},
                {"Publisher", "Workman"},
                {"Format", "paperback"},
                {"Review", "First line\r\nsecond line"}});
    // A fractional number in the series has no whole-number home.
    ExpectBook(QStringLiteral("Dreamsong"), {{"Author", "Some Author"},
                                             {"Series", "The Series"},
                                             {"PersonalRating", 2LL},
                                             {"Format", "e-book"},
                                             {"PagesHours", 120LL}});
}

TEST_F(BookImportTest, DuplicatesAreAddedWhenNotSkippedAndNothingChangesOnADryRun)
{
    const int before = Library.BookCount();
    ImportOptions dryRun = EveryShelf();
    dryRun.DryRun = true;
    const ImportSummary tried = Import(QStringLiteral("goodreads_library_export.csv"), dryRun);
    // The four new books and the duplicate, which counts as added because SkipDuplicates is off. A
    // dry run reports what an import would add.
    EXPECT_EQ(tried.Added, 5);
    EXPECT_EQ(Library.BookCount(), before);

    Import(QStringLiteral("goodreads_library_export.csv"), EveryShelf());
    // One copy from the sample library and one from the file.
    EXPECT_EQ(Library.QueryValue(QStringLiteral("SELECT COUNT(*) FROM Books WHERE BookName = 'Pride and Prejudice'")),
              2);
    // Imported again, every book now has its like in the library.
    ImportOptions skip = EveryShelf();
    skip.SkipDuplicates = true;
    const ImportSummary again = Import(QStringLiteral("goodreads_library_export.csv"), skip);
    EXPECT_EQ(again.Added, 0);
    // All five are found again, including those that the first import brought in, while the
    // refused row counts in neither number.
    EXPECT_EQ(again.Skipped, 5);
}

TEST_F(BookImportTest, PreviewTellsWhatAnImportWouldDo)
{
    const int before = Library.BookCount();
    const ImportPreview preview = Preview(QStringLiteral("goodreads_library_export.csv"));

    EXPECT_EQ(preview.FormatName, QStringLiteral("Goodreads library export"));
    // Duplicates are included in this count and refused rows are not: five readable books, one of
    // them a duplicate, and one refusal beside them.
    EXPECT_EQ(preview.Books, 5);
    ASSERT_EQ(preview.Duplicates.size(), 1u);
    EXPECT_EQ(DescribeDuplicate(preview.Duplicates[0]),
              QStringLiteral("Row 5: Pride and Prejudice by Jane Austen is in the library already."));
    EXPECT_EQ(preview.Refused, 1);
    // Targets runs parallel to FileColumns, so a heading's position in one finds its target in the
    // other. A heading that is not there would give index -1, which is out of range for at().
    ASSERT_EQ(preview.FileColumns.size(), 24);
    // One file column can fill several: the series and its number are taken out of the title.
    EXPECT_EQ(preview.Targets.at(preview.FileColumns.indexOf("Title")),
              QStringLiteral("BookName, Series, SeriesNumber"));
    // An empty target marks a column that the import does not use.
    EXPECT_EQ(preview.Targets.at(preview.FileColumns.indexOf("Bookshelves")), QString());
    ASSERT_EQ(preview.FirstBooks.size(), 5u);
    EXPECT_EQ(preview.FirstBooks[0][BookColumns::Series], QStringLiteral("The Hunger Games"));
    // The ISBN-13 is made from 978 and the first nine digits of the ISBN-10, 043902349, with a new
    // check digit. Weighted 1 and 3 in turn, the twelve digits add up to 102, and 8 more reach the
    // next multiple of ten, giving 9780439023498.
    EXPECT_EQ(preview.FirstBooks[1][BookColumns::ISBN], 9780439023498LL);
    EXPECT_EQ(Library.BookCount(), before);
}

// A book like one in the library and a book repeated within the file are
// told apart and named with their rows; a third copy repeats the first.
TEST_F(BookImportTest, PreviewNamesEachDuplicateAndWhatItRepeats)
{
    QByteArray csv = "BookName,Author,ISBN\n"
                     "emma,JANE AUSTEN,\n" // like the library's Emma, by title and author
                     "Dune,Frank Herbert,9780441013593\n"
                     "Another Dune,Someone,9780441013593\n" // the same ISBN as row 3
                     "Dune,Frank Herbert,\n"                // row 3 again, by title and author
                     "Unique,Nobody,\n";
    // QBuffer reads the array through the pointer, so csv has to stay alive and unchanged while
    // the file is in use.
    QBuffer file(&csv);
    file.open(QIODevice::ReadOnly);
    BookFile books(file);
    const ImportPreview preview = PreviewImport(*Database, books);

    QStringList named;
    for (const DuplicateBook& duplicate : preview.Duplicates)
        named << DescribeDuplicate(duplicate);
    // Titles and authors match regardless of case, as row 2 shows. Row 5 has no ISBN, so only its
    // title and author can tie it to row 3.
    EXPECT_EQ(named, QStringList({"Row 2: emma by JANE AUSTEN is in the library already.",
                                  "Row 4: Another Dune by Someone repeats row 3.",
                                  "Row 5: Dune by Frank Herbert repeats row 3."}));
    EXPECT_EQ(preview.Books, 5);

    // The import skips the same books.
    file.seek(0);
    BookFile again(file);
    ImportOptions skip;
    skip.SkipDuplicates = true;
    skip.DryRun = true;
    const ImportSummary summary = ImportBooks(*Database, again, skip);
    // Row 3 and "Unique" are left as new; the other three are skipped. Repeats within the file are
    // recognized on a dry run too.
    EXPECT_EQ(summary.Added, 2);
    EXPECT_EQ(summary.Skipped, 3);
    QStringList skipped;
    for (const DuplicateBook& duplicate : summary.Duplicates)
        skipped << DescribeDuplicate(duplicate);
    EXPECT_EQ(skipped, named);
}

// Goodreads' to-read shelf holds books wished for: unless chosen, its books
// stay out, and the import says so. A file without shelves is taken whole.
TEST_F(EmptyLibraryImportTest, GoodreadsShelvesChooseTheBooksImported)
{
    QByteArray csv = "Book Id,Title,Author,Exclusive Shelf\n"
                     "1,Owned,Ann,read\n"
                     "2,Wished,Bea,to-read\n"
                     "3,Reading Now,Cy,currently-reading\n"
                     "4,Wished Too,Di,to-read\n"
                     "5,Owned Too,Ed,read\n"
                     "6,No Shelf,Flo,\n";
    QBuffer file(&csv);
    file.open(QIODevice::ReadOnly);
    // Rewinds the shared buffer and makes a new reader for each pass. The readers share one
    // position, so an earlier one must be finished before the next call; used as *books(), each
    // lives just until the end of its statement.
    const auto books = [&] {
        file.seek(0);
        return std::make_unique<BookFile>(file);
    };

    const ImportPreview preview = PreviewImport(*Database, *books());
    ASSERT_EQ(preview.Shelves.size(), 3u);
    const std::vector<std::pair<QString, qint64>> shelves = {
        {preview.Shelves[0].Shelf, preview.Shelves[0].Books},
        {preview.Shelves[1].Shelf, preview.Shelves[1].Books},
        {preview.Shelves[2].Shelf, preview.Shelves[2].Books},
    };
    // The counts add up to five of the six books: the one without a shelf is not listed.
    EXPECT_EQ(shelves,
              (std::vector<std::pair<QString, qint64>>{{"read", 2}, {"to-read", 2}, {"currently-reading", 1}}));
    // The column is stored nowhere, but its target says that it steers the import and is not
    // simply ignored.
    EXPECT_EQ(preview.Targets.at(preview.FileColumns.indexOf("Exclusive Shelf")),
              QStringLiteral("(chooses the books imported, by shelf)"));

    const struct
    {
        // No value and an empty list differ. No value means the default, which leaves out to-read
        // alone: 6 - 2 = 4. An empty list chooses no shelf, so just the book without one is left:
        // 1. That book goes in whatever is chosen, hence 2 + 1 = 3 for to-read. Shelf names match
        // regardless of case.
        std::optional<QStringList> Shelves;
        qint64 Added;
        const char* LeftOut;
    } cases[] = {
        {std::nullopt, 4, "Left out 2 books on shelves not imported: to-read (2)."},
        {QStringList{"to-read"}, 3, "Left out 3 books on shelves not imported: read (2), currently-reading (1)."},
        {QStringList{"READ", "To-Read", "currently-reading"}, 6, ""},
        {QStringList{}, 1, "Left out 5 books on shelves not imported: read (2), to-read (2), currently-reading (1)."},
    };
    for (const auto& test : cases) {
        ImportOptions options;
        options.Shelves = test.Shelves;
        // Keeps the library empty, so the cases do not affect one another or the real import
        // below.
        options.DryRun = true;
        const ImportSummary summary = ImportBooks(*Database, *books(), options);
        EXPECT_EQ(summary.Added, test.Added) << test.LeftOut;
        EXPECT_EQ(DescribeLeftOut(summary), QString::fromUtf8(test.LeftOut));
    }

    // Default options and no dry run: the stored titles must be the four that the first case
    // counted.
    ImportBooks(*Database, *books(), {});
    // The inner query sorts the titles first, so that the joined text has a predictable order.
    EXPECT_EQ(Library.QueryValue(QStringLiteral("SELECT group_concat(BookName, '|') FROM "
                                                "(SELECT BookName FROM Books ORDER BY BookName)")),
              QStringLiteral("No Shelf|Owned|Owned Too|Reading Now"));

    // A file without shelves: a shelf chosen leaves none of its books out.
    QByteArray plain = "BookName,Author\nUnshelved,Gus\n";
    QBuffer plainFile(&plain);
    plainFile.open(QIODevice::ReadOnly);
    BookFile plainBooks(plainFile);
    // No shelves to offer, which tells a caller that there is nothing to choose.
    EXPECT_TRUE(PreviewImport(*Database, plainBooks).Shelves.empty());
    plainFile.seek(0);
    BookFile again(plainFile);
    ImportOptions readOnly;
    readOnly.Shelves = QStringList{"read"};
    EXPECT_EQ(ImportBooks(*Database, again, readOnly).Added, 1);
}

TEST_F(EmptyLibraryImportTest, LibraryThingTabSeparated)
{
    const ImportSummary summary = Import(QStringLiteral("librarything_export.tsv"));

    // Of the three books in rows 2 to 4, the last is refused because of a single bad date; nothing
    // of it is stored, not even its good values.
    EXPECT_EQ(summary.Added, 2);
    ASSERT_EQ(summary.Refused.size(), 1u);
    EXPECT_EQ(summary.Refused[0].Row, 4);
    EXPECT_EQ(summary.Refused[0].Reason,
              QStringLiteral("Lending Start \"last tuesday\" is not a date (write it as 2026-12-13)."));
    // Authors are stored first name first, as Goodreads writes them.
    ExpectBook(QStringLiteral("Mistborn: The Final Empire"), {{"Author", "Brandon Sanderson"},
                                                              {"Publisher", "Tor"},
                                                              {"ISBN", 9780765311788LL},
                                                              {"Series", "Mistborn"},
                                                              {"SeriesNumber", 1LL},
                                                              {"Review", "A heist with magic."},
                                                              {"PersonalRating", 5LL},
                                                              {"Format", "hardcover"},
                                                              {"PagesHours", 541LL},
                                                              {"Language", "English"},
                                                              {"BorrowerName", "Margaret"},
                                                              {"BorrowDate", "2024-02-01"},
                                                              {"ReturnDate", "2024-03-01"}});
    // This book has no series and was never lent, so those columns are left out here and must be
    // NULL. "Paper Book" is none of the form's choices and stays as written.
    ExpectBook(QStringLiteral("Das Parfum"), {{"Author", "Patrick Süskind"},
                                              {"Publisher", "Diogenes"},
                                              {"ISBN", 9783257228007LL},
                                              {"PersonalRating", 1LL},
                                              {"Format", "Paper Book"},
                                              {"PagesHours", 320LL},
                                              {"Language", "German"}});
}

TEST_F(EmptyLibraryImportTest, CalibreCatalogue)
{
    const ImportSummary summary = Import(QStringLiteral("calibre_catalog.csv"));

    // All three books go in, though they differ in what they carry: the checks below tell a
    // missing series, number, rating or ISBN from a stored one.
    EXPECT_EQ(summary.Added, 3);
    EXPECT_TRUE(summary.Refused.empty());
    // No series: calibre's index 1.0 for it is not a series number.
    ExpectBook(QStringLiteral("Good Omens"), {{"Author", "Terry Pratchett & Neil Gaiman"},
                                              {"ISBN", 9780060853983LL},
                                              {"Language", "English"},
                                              {"Publisher", "HarperTorch"},
                                              {"PersonalRating", 5LL},
                                              {"Review", "Funny; the end of the world, & a baby.\nSecond paragraph."}});
    // The counterpart of the book above: here there is a series, so the index is kept and stored
    // as the whole number 1.
    ExpectBook(QStringLiteral("Harry Potter and the Philosopher's Stone"), {{"Author", "J. K. Rowling"},
                                                                            {"ISBN", 9780747532699LL},
                                                                            {"Language", "English"},
                                                                            {"Publisher", "Bloomsbury"},
                                                                            {"PersonalRating", 5LL},
                                                                            {"Series", "Harry Potter"},
                                                                            {"SeriesNumber", 1LL}});
    // Written "Rowling, J. K." in the file.
    ExpectBook(QStringLiteral("Hogwarts Extra"), {{"Author", "J. K. Rowling"},
                                                  {"Language", "English"},
                                                  {"Publisher", "Bloomsbury"},
                                                  {"Series", "Harry Potter"}});
}

TEST_F(EmptyLibraryImportTest, AFileHeadedWithTheFormsLabels)
{
    const ImportPreview preview = Preview(QStringLiteral("form_labels.csv"));
    EXPECT_EQ(preview.FormatName, QStringLiteral("CSV with Tomekeep's columns"));
    // The targets follow the order of the file's columns. The fourth heading is not recognized,
    // yet the file is accepted, since the others are.
    EXPECT_EQ(preview.Targets, QStringList({"Author", "BookName", "SeriesNumber", "", "BorrowDate", "PersonalRating"}));

    EXPECT_EQ(Import(QStringLiteral("form_labels.csv")).Added, 2);
    ExpectBook(QStringLiteral("A Wizard of Earthsea"), {{"Author", "Ursula K. Le Guin"},
                                                        {"SeriesNumber", 1LL},
                                                        {"BorrowDate", "2024-05-06"},
                                                        {"PersonalRating", 5LL}});
    // A title is enough for a book; the empty map demands NULL in all its other columns.
    ExpectBook(QStringLiteral("Untitled, Author Unknown"), {});
}

// Formats coming from other programs take the form's choices; Tomekeep's own
// export, headed with the column's name, comes back exactly as stored.
TEST_F(EmptyLibraryImportTest, ImportedFormatsTakeTheFormsChoices)
{
    // The heading decides. Under the label "Format:" the text is matched to a choice regardless of
    // case, so "PAPERBACK" becomes "paperback", and a text without a match stays. Under the column
    // name "Format" nothing is changed, so "Paperback" keeps its capital.
    const struct
    {
        const char* Heading;
        const char* Written;
        const char* Stored;
    } cases[] = {
        {"Format:", "Hardback", "hardcover"},    {"Format:", "PAPERBACK", "paperback"},
        {"Format:", "eBook", "e-book"},          {"Format:", "Audiobook", "Audio"},
        {"Format:", "Paper Book", "Paper Book"}, {"Format", "Paperback", "Paperback"},
    };
    for (const auto& test : cases) {
        // One heading row and one book, so FirstBooks holds exactly the value under test.
        QByteArray csv = QByteArray("BookName,") + test.Heading + "\nA Book," + test.Written + "\n";
        QBuffer file(&csv);
        file.open(QIODevice::ReadOnly);
        BookFile books(file);
        // A preview already shows the converted value, so no case needs to store anything.
        const ImportPreview preview = PreviewImport(*Database, books);
        ASSERT_EQ(preview.FirstBooks.size(), 1u) << test.Written;
        EXPECT_EQ(Describe(preview.FirstBooks[0][BookColumns::Format]), Describe(QString::fromUtf8(test.Stored)))
            << test.Heading << " " << test.Written;
    }
}

TEST_F(BookImportTest, BadFilesAreRefusedWholeAndChangeNothing)
{
    const int before = Library.BookCount();
    const struct
    {
        const char* File;
        const char* Message;
    } cases[] = {
        // Its first book is fine, but the file is not: nothing goes in.
        {"unclosed_quote.csv", "Row 3: the quote opened on line 3 never closes."},
        {"too_many_columns.csv", "Row 3 has 3 values, but the first row names only 2 columns."},
        {"latin1.csv", "Row 2: the text is not UTF-8"},
        {"unknown_header.csv", "The file's first row names no columns Tomekeep knows"},
    };
    // Import and preview must refuse a file with the same message, so that a preview never
    // promises what the import then rejects. The library is counted after both.
    for (const auto& test : cases) {
        const QString file = QString::fromLatin1(test.File);
        // Some of the expected texts are only the start of the message, so a part is matched, not
        // the whole.
        EXPECT_THAT(FailureOf<ExchangeError>([&] { Import(file); }).toStdString(), HasSubstr(test.Message))
            << test.File;
        EXPECT_THAT(FailureOf<ExchangeError>([&] { Preview(file); }).toStdString(), HasSubstr(test.Message))
            << test.File;
        EXPECT_EQ(Library.BookCount(), before) << test.File;
    }
    QBuffer empty;
    empty.open(QIODevice::ReadOnly);
    // Here the reader's constructor itself throws: without a first row there are no columns to
    // work with, and no import is even begun.
    EXPECT_EQ(FailureOf<ExchangeError>([&] { BookFile{empty}; }), QStringLiteral("The file is empty."));
}

TEST_F(BookImportTest, CancellingLeavesTheLibraryAsItWas)
{
    const int before = Library.BookCount();
    QByteArray csv = "BookName,Author\n";
    // Long enough for the progress callback to be called at least three times before the end.
    for (int book = 1; book <= 2000; ++book)
        csv += "Book " + QByteArray::number(book) + ",Author\n";
    QBuffer file(&csv);
    file.open(QIODevice::ReadOnly);
    ImportOptions options;
    int calls = 0;
    double lastShare = 0;
    // The share has to grow with each call and stay strictly between 0 and 1. The result says
    // whether to go on: true for calls 1 and 2, false for the third, which cancels.
    options.Progress = [&](double shareRead) {
        EXPECT_GT(shareRead, lastShare);
        EXPECT_LT(shareRead, 1);
        lastShare = shareRead;
        return ++calls < 3;
    };
    BookFile books(file);
    const ImportSummary summary = ImportBooks(*Database, books, options);

    EXPECT_TRUE(summary.Cancelled);
    // Books read before the cancellation do not count as added, and none of them stays in the
    // library.
    EXPECT_EQ(summary.Added, 0);
    EXPECT_EQ(Library.BookCount(), before);

    // The preview reads the whole file too, and stops as soon.
    file.seek(0);
    // The callback holds both variables by reference. With the old share left in place, the first
    // call of the new pass would fail its check for growth, and with the old count it would cancel
    // at once.
    calls = 0;
    lastShare = 0;
    BookFile again(file);
    EXPECT_TRUE(PreviewImport(*Database, again, 5, options.Progress).Cancelled);
    // Exactly three calls: once the callback has answered false, it is not asked again.
    EXPECT_EQ(calls, 3);
}
