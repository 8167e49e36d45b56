/*
 * Checks how a looked-up record completes a book that is already in the library, and which books
 * are chosen for that. Each test adds rows with chosen gaps, runs FillInStore::Fill or
 * BooksToFillIn on them, and reads the columns and the cover back from the database. Fill takes
 * the book's key, the record, an optional cover and two switches, the first for covers only and
 * the second for a dry run. What the book already has must survive in each case.
 */
#include "lookup/FillInStore.h"

#include "library/CoverImage.h"
#include "library/CoverStore.h"
#include "support/ContractTest.h"
#include "support/TestPictures.h"

#include <gtest/gtest.h>

namespace {

// The record the tests offer as the look-up's find. It has a value for each detail Fill may write,
// so a column left alone was left because of the book or the switches, unless a test clears a
// field first.
FoundBook FoxRecord()
{
    FoundBook book;
    book.Isbn13 = QStringLiteral("9780140328721");
    book.Title = QStringLiteral("Fantastic Mr. Fox: A Puffin Book");
    book.Authors = QStringList{"Roald Dahl", "Quentin Blake"};
    book.Publisher = QStringLiteral("Puffin");
    book.Pages = 96;
    book.Language = QStringLiteral("English");
    return book;
}

// An empty library, so that the books to fill in are the test's own.
class FillInStoreTest : public ContractTest
{
protected:
    FillInStoreTest() : ContractTest(false) {}

    // Adds one book and returns its key for later calls. Only the columns named in the map are set
    // on the row, so a test makes a gap simply by leaving a column out.
    QVariant Add(const QVariantMap& columns)
    {
        DatabaseRow row;
        for (auto column = columns.begin(); column != columns.end(); ++column)
            row.Column(column.key()).SetValue(column.value());
        return Database->AddRow(QStringLiteral("Books"), row);
    }

    // The cover table is made before the cover is put, since the tests start without relying on
    // one. A test may call this several times, so making the table again must leave earlier covers
    // in place.
    void GiveCover(const QVariant& key, Qt::GlobalColor color)
    {
        CoverStore::MakeTable(*Database);
        CoverStore::Put(*Database, key, PictureCover(color));
    }

    // The column name is put into the SQL text because a placeholder can stand only for a value,
    // not for a name. The result becomes a string, so NULL and an empty text look alike here; a
    // test that must tell them apart queries the value itself.
    QString Stored(const char* column, const QVariant& key) const
    {
        return Library->QueryValue(QStringLiteral("SELECT %1 FROM Books WHERE BookID = ?").arg(column), {key})
            .toString();
    }

    // Reduces the chosen books to their ISBN-13s, in the order BooksToFillIn gives them, so that a
    // test can compare the whole choice, its order included, with one list.
    QStringList IsbnsToFillIn(const FillInStore::Choice& choice)
    {
        QStringList isbns;
        for (const FillInStore::BookToFill& book : FillInStore::BooksToFillIn(*Database, choice))
            isbns << book.Isbn13;
        return isbns;
    }
};
INSTANTIATE_CONTRACT_TESTS(FillInStoreTest);

TEST_P(FillInStoreTest, OnlyTheEmptyDetailsAreFilledAndTheCoverAdded)
{
    // Three kinds of gap count as empty here: a column left out (Author), a text of spaces only
    // (Publisher) and a page count of 0. The title and the language differ from the record's,
    // which shows that a value already there wins.
    const QVariant book = Add({{"BookName", "Mr Fox (my own title)"},
                               {"ISBN", 9780140328721LL},
                               {"Publisher", "   "},
                               {"Language", "French"},
                               {"PagesHours", 0}});
    const FillInStore::Filled filled =
        FillInStore::Fill(*Database, book, FoxRecord(), PictureCover(Qt::blue), false, false);

    // Columns names just what was written, so BookName and Language, which the book had, are
    // missing from it.
    EXPECT_EQ(filled.Columns, QList<int>({BookColumns::Author, BookColumns::Publisher, BookColumns::PagesHours}));
    EXPECT_TRUE(filled.CoverAdded);
    EXPECT_EQ(Stored("BookName", book), u"Mr Fox (my own title)");
    EXPECT_EQ(Stored("Author", book), u"Roald Dahl & Quentin Blake");
    EXPECT_EQ(Stored("Publisher", book), u"Puffin");
    EXPECT_EQ(Stored("Language", book), u"French");
    EXPECT_EQ(Stored("PagesHours", book), u"96");
    EXPECT_EQ(CoverStore::CoverOf(*Database, book)->Image, PictureCover(Qt::blue).Image);
}

TEST_P(FillInStoreTest, WhatTheRecordLacksOrTheBookHasStaysAsItIs)
{
    // An audio book's size counts hours: the pages of its printed edition
    // are no size of it.
    const QVariant audio = Add({{"BookName", "Fox"}, {"ISBN", 9780140328721LL}, {"Format", "Audio"}});
    const QVariant withCover = Add({{"BookName", "Fox"}, {"ISBN", 9780140328721LL}, {"Author", "R. Dahl"}});
    GiveCover(withCover, Qt::red);
    // With authors and publisher gone from the record and the pages ruled out by the audio format,
    // Language is the one detail left to fill.
    FoundBook withoutAuthors = FoxRecord();
    withoutAuthors.Authors.clear();
    withoutAuthors.Publisher.clear();

    const FillInStore::Filled audioFilled =
        FillInStore::Fill(*Database, audio, withoutAuthors, PictureCover(Qt::blue), false, false);
    EXPECT_EQ(audioFilled.Columns, QList<int>({BookColumns::Language}));
    // Compared with an empty QVariant and not through Stored, so that a 0 or an empty text written
    // in place of NULL would fail the test.
    EXPECT_EQ(Library->QueryValue(QStringLiteral("SELECT PagesHours FROM Books WHERE BookID = ?"), {audio}),
              QVariant());
    EXPECT_EQ(Library->QueryValue(QStringLiteral("SELECT Author FROM Books WHERE BookID = ?"), {audio}), QVariant());

    const FillInStore::Filled coverKept =
        FillInStore::Fill(*Database, withCover, FoxRecord(), PictureCover(Qt::blue), false, false);
    EXPECT_FALSE(coverKept.CoverAdded);
    EXPECT_EQ(CoverStore::CoverOf(*Database, withCover)->Image, PictureCover(Qt::red).Image);
    EXPECT_EQ(Stored("Author", withCover), u"R. Dahl");
}

TEST_P(FillInStoreTest, ADryRunAndCoversOnlyWriteNoDetail)
{
    // The same book serves both halves: the second call can add a cover only because the dry run
    // before it stored none.
    const QVariant book = Add({{"BookName", "Fox"}, {"ISBN", 9780140328721LL}});
    const FillInStore::Filled dry =
        FillInStore::Fill(*Database, book, FoxRecord(), PictureCover(Qt::blue), false, true);
    // A dry run reports what it would fill, in the same form as a real one, and the checks below
    // show that nothing reached the database.
    EXPECT_EQ(dry.Columns, QList<int>({BookColumns::Author, BookColumns::Publisher, BookColumns::Language,
                                       BookColumns::PagesHours}));
    EXPECT_TRUE(dry.CoverAdded);
    EXPECT_TRUE(Stored("Author", book).isEmpty());
    // HasTable is asked first, so CoverOf is not called when the dry run has left the database
    // without a cover table.
    EXPECT_FALSE(CoverStore::HasTable(*Database) && CoverStore::CoverOf(*Database, book));

    const FillInStore::Filled covers =
        FillInStore::Fill(*Database, book, FoxRecord(), PictureCover(Qt::blue), true, false);
    EXPECT_TRUE(covers.Columns.isEmpty());
    EXPECT_TRUE(covers.CoverAdded);
    EXPECT_TRUE(Stored("Author", book).isEmpty());
    EXPECT_TRUE(CoverStore::CoverOf(*Database, book).has_value());
}

TEST_P(FillInStoreTest, ADetailSomeoneElseFilledSinceTheBooksWereListedIsKept)
{
    const QVariant book = Add({{"BookName", "Fox"}, {"ISBN", 9780140328721LL}});
    // Shows that the book was listed while its author was still empty. The update that follows has
    // no WHERE, which is enough because this is the only book.
    ASSERT_EQ(FillInStore::BooksToFillIn(*Database, {}).size(), 1);
    Library->Execute(QStringLiteral("UPDATE Books SET Author = 'Typed Meanwhile'"));
    // Fill must look at the row as it is now and not as it was when listed: the author typed in
    // between stays, while the publisher, still empty, is filled.
    const FillInStore::Filled filled = FillInStore::Fill(*Database, book, FoxRecord(), std::nullopt, false, false);
    EXPECT_FALSE(filled.Columns.contains(BookColumns::Author));
    EXPECT_EQ(Stored("Author", book), u"Typed Meanwhile");
    EXPECT_EQ(Stored("Publisher", book), u"Puffin");
}

TEST_P(FillInStoreTest, TheBooksToFillInHaveAValidIsbnAndLackACoverOrADetail)
{
    // All the details a look-up could fill, so that a book built on it lacks at most its cover.
    // The books below then differ in one respect at a time.
    const QVariantMap complete{{"Author", "A"}, {"Publisher", "P"}, {"Language", "English"}, {"PagesHours", 10}};
    const auto completeWith = [&](const char* title, const QVariant& isbn) {
        QVariantMap columns = complete;
        columns.insert("BookName", title);
        columns.insert("ISBN", isbn);
        return Add(columns);
    };
    // Typed as an ISBN-10 into the number field, its leading 0 lost.
    completeWith("ISBN-10 as a number", 306406152LL);
    completeWith("A wrong check digit", 9780140328722LL);
    completeWith("Too short to be one", 12345LL);
    Add({{"BookName", "No ISBN"}});
    const QVariant covered = completeWith("Complete, with a cover", 9780553804577LL);
    GiveCover(covered, Qt::red);
    // Its hours are unknown, yet it is not to be listed: a printed edition's page count could not
    // fill them, and it has a cover already.
    QVariantMap audio = complete;
    audio.insert("BookName", "Audio book of unknown hours");
    audio.insert("ISBN", 9780553804577LL);
    audio.insert("Format", "Audio");
    audio.insert("PagesHours", QVariant());
    GiveCover(Add(audio), Qt::red);
    const QVariant lacking = Add({{"BookName", "Cover but no author"}, {"ISBN", 9780140328721LL}});
    GiveCover(lacking, Qt::red);

    // 306406152 gets its leading 0 back, giving 0306406152 and so 9780306406157; that book lacks
    // only a cover. The second book has a cover but no details.
    EXPECT_EQ(IsbnsToFillIn({}), QStringList({"9780306406157", "9780140328721"}));
    // The first field of Choice asks for missing covers only, which drops the book that has one.
    // The second limits the choice to one book's key, and a complete book gives an empty list even
    // when named.
    EXPECT_EQ(IsbnsToFillIn({true, {}}), QStringList({"9780306406157"}));
    EXPECT_EQ(IsbnsToFillIn({false, lacking}), QStringList({"9780140328721"}));
    EXPECT_TRUE(IsbnsToFillIn({false, covered}).isEmpty());
}

} // namespace
