/*
 * Checks that text put into a search field becomes a statement with bound values and that its rows
 * reach the book list. The fixture adds five books and binds the window, so a test mostly just
 * sets the text; the rows are listed as soon as setText returns. The window records prepared
 * statements, plain selects, beeps and message boxes, and the tests compare those records. Where
 * binding or a missing part is tested, the test makes its own field and connections.
 */
#include "bindkit/BookListWindow.h"
#include "support/SearchExamples.h"

#include <gtest/gtest.h>

#include <QTest>

namespace {

using namespace SearchExamples;

class SearchFieldTest : public testing::Test
{
protected:
    // Later tests count on these rows and their order: Dune has no author, Emma has neither series
    // nor number, and a row added here changes the counts of 5 further down.
    SearchFieldTest()
    {
        window.AddBook("The Hobbit", "Tolkien", "Middle-earth", 1);
        window.AddBook("3 Body Problem", "Liu", "Remembrance", 1);
        window.AddBook("Dune", QVariant(), "Dune", 4);
        window.AddBook("Emma", "Austen", QVariant(), QVariant());
        window.AddBook("Children of Dune", "Herbert", "Dune", 3);
        window.Bind();
    }

    // What the statement selects, counted by the library's own handle.
    int IndependentCount(const RecordingDatabase::Statement& statement) const
    {
        QVariantList values;
        for (const BoundValue& value : statement.Values)
            values << value.Value;
        // The statement runs whole as a subquery with the same values, so the count comes from the
        // database and not from the list being checked.
        return window.Library.QueryValue("SELECT COUNT(*) FROM (" + statement.SQL + ")", values).toInt();
    }

    BookListWindow window;
    // Refers to the window's own field, so window has to be declared first: members are
    // initialized in the order of their declaration.
    BindKit::SearchField& field = *window.Search;
};

class SearchFieldExamples : public SearchFieldTest, public testing::WithParamInterface<WorkedExample>
{
};

TEST_P(SearchFieldExamples, SendTheStatementAndTypedValuesToTheDatabase)
{
    const WorkedExample& example = GetParam();
    field.setText(example.Typed);

    ASSERT_EQ(window.Database->Prepared.size(), 1u);
    const RecordingDatabase::Statement& statement = window.Database->Prepared.back();
    EXPECT_EQ(statement.SQL, "SELECT * FROM \"Books\" " + example.Rest);
    ExpectSameValues(statement.Values, example.Values);
    EXPECT_EQ(window.List->RowCount(), IndependentCount(statement));
    EXPECT_TRUE(window.Services.Messages().isEmpty()) << window.Services.Messages().join("; ").toStdString();
}

INSTANTIATE_TEST_SUITE_P(SearchField, SearchFieldExamples, testing::ValuesIn(SearchExamples::Table));

TEST_F(SearchFieldTest, ClearingTheTextListsEveryRowUnfilteredInTableOrder)
{
    field.setText("Dune");
    ASSERT_EQ(window.ListedTitles(), (QStringList{"Dune", "Children of Dune"}));

    field.clear();

    // Plain selects are recorded apart from prepared ones: the single one here comes from the
    // clearing, while Prepared still holds the search for Dune.
    EXPECT_EQ(window.Database->SelectedSQL.count("SELECT * FROM \"Books\""), 1);
    EXPECT_EQ(window.Database->Prepared.size(), 1u) << "the empty text prepares nothing";
    EXPECT_EQ(window.ListedTitles(), (QStringList{"The Hobbit", "3 Body Problem", "Dune", "Emma", "Children of Dune"}));
}

TEST_F(SearchFieldTest, TypedTextFindsWhatItShould)
{
    // A prequel numbered 0 begins with none of the words searched for.
    window.AddBook("Prelude to Foundation", "Asimov", "Foundation", 0);
    // C++ halves the doubled backslash, so the author holds one. The same goes for the texts typed
    // below: the case ending in two types one, the case ending in four types two.
    window.AddBook("100% Pure_Fiction", "Anon\\ymous", "", 0);
    struct Case
    {
        QString Typed;
        QStringList Titles;
    };
    // A text matches only at the beginning of a column: Dune finds Children of Dune through its
    // series, and % finds nothing although one title contains it. For <2 the numbers 1, 1, 0 and 0
    // qualify, but Emma's missing number does not. The range 3...4 includes both ends.
    const std::vector<Case> cases{
        {"Tol", {"The Hobbit"}},
        {"tOL", {"The Hobbit"}},
        // LIKE's own characters stand for themselves
        {"_olk", {}},
        {"%earth", {}},
        {"%", {}},
        {"100%", {"100% Pure_Fiction"}},
        {"100% pure_", {"100% Pure_Fiction"}},
        {"100_", {}},
        {"anon\\y", {"100% Pure_Fiction"}},
        {"anon\\", {"100% Pure_Fiction"}},
        {"anon\\\\", {}},
        {"Tolkien ", {}},                   // a trailing blank is part of the pattern
        {">3", {"3 Body Problem", "Dune"}}, // numbers above 3, and texts beginning with 3
        {"<2", {"The Hobbit", "3 Body Problem", "Prelude to Foundation", "100% Pure_Fiction"}},
        {"0", {"Prelude to Foundation", "100% Pure_Fiction"}},
        {"3...4", {"Dune", "Children of Dune"}},
        {"1...2...3", {}}, // no range, no comparison: the text alone
        {"Dune", {"Dune", "Children of Dune"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Typed.toStdString());
        field.setText(c.Typed);
        EXPECT_EQ(window.ListedTitles(), c.Titles);
    }
    EXPECT_TRUE(window.Services.Messages().isEmpty()) << window.Services.Messages().join("; ").toStdString();
}

TEST_F(SearchFieldTest, FieldWithoutColumnsSearchesTheListsColumns)
{
    window.List->Columns = "BookName, Author";
    field.Columns.clear();
    field.setText("x");

    EXPECT_EQ(window.Database->Prepared.back().SQL, "SELECT * FROM \"Books\" WHERE " + SearchExamples::Like("BookName")
                                                        + " OR " + SearchExamples::Like("Author"));
}

TEST_F(SearchFieldTest, TextChangedReachesTheWindowAfterTheSearch)
{
    QList<int> rowsSeen;
    // Reads the list while the text is being set. Were it called before the search, the second
    // reading would still be Dune's 2 rows instead of Emma's 1.
    field.TextChanged = [&] { rowsSeen << window.List->RowCount(); };
    field.setText("Dune");
    field.setText("Emma");

    EXPECT_EQ(rowsSeen, (QList<int>{2, 1}));
}

TEST_F(SearchFieldTest, HintNamesTheSearchedColumns)
{
    field.UpdateHint();
    EXPECT_EQ(field.placeholderText(), "Search: BookName, Author, Series, SeriesNumber");

    field.Columns.clear();
    field.HintPrefix = "Find";
    window.List->Columns = "BookName , Author";
    field.UpdateHint();
    EXPECT_EQ(field.placeholderText(), "Find: BookName, Author");

    BindKit::SearchField unbound;
    unbound.setPlaceholderText("as it was");
    unbound.UpdateHint();
    EXPECT_EQ(unbound.placeholderText(), "as it was") << "without columns to name, the hint stays";
}

TEST_F(SearchFieldTest, DatabaseErrorIsReportedAndLeavesTheListEmpty)
{
    field.Search();
    ASSERT_EQ(window.List->RowCount(), 5);
    field.Columns = "SeriesNumber"; // "a...b" gives it no condition: the WHERE stays empty
    window.Services.Clear();

    field.setText("a...b");

    EXPECT_EQ(window.List->RowCount(), 0);
    ASSERT_EQ(window.Services.Calls().size(), 2);
    EXPECT_EQ(window.Services.Calls()[0], "Beep");
    EXPECT_TRUE(window.Services.Calls()[1].startsWith("MessageBox: Database Error: "))
        << window.Services.Calls()[1].toStdString();
}

TEST_F(SearchFieldTest, MissingConnectorOrListIsReportedThroughTheErrorEvent)
{
    struct Case
    {
        bool Bound;
        std::function<QString(int)> Handler;
        QStringList Calls;
        int CodeSeen;
    };
    // Code 1 means no connector, code 2 a connector without a list. With no handler the standard
    // message is shown; a handler's text replaces it, and an empty text silences the beep as well
    // as the box. A CodeSeen of -1 stands for no handler called.
    const std::vector<Case> cases{
        {false, nullptr, {"Beep", "MessageBox: The Connector is nil."}, -1},
        {false, [](int) { return QString(); }, {}, 1},
        {false, [](int) { return QString("Pick a table first."); }, {"Beep", "MessageBox: Pick a table first."}, 1},
        {true, nullptr, {"Beep", "MessageBox: The BoundQueryRowsListBox is nil."}, -1},
        {true, [](int) { return QString(); }, {}, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Calls.join("; ").toStdString());
        RecordingServices services;
        ScopedServices scope(services);
        QWidget other;
        auto* connection = new BindKit::TableConnection(&other);
        connection->Table = "Books";
        BindKit::SearchField lone(&other);
        lone.Table = "Books";
        if (c.Bound)
            lone.Bind({connection});
        int codeSeen = -1;
        if (c.Handler)
            lone.Error = [&](int code) {
                codeSeen = code;
                return c.Handler(code);
            };
        services.Clear();

        lone.Search();

        EXPECT_EQ(services.Calls(), c.Calls);
        EXPECT_EQ(codeSeen, c.CodeSeen);
    }
}

TEST_F(SearchFieldTest, ConnectionWithoutADatabaseOnlyBeeps)
{
    field.Search();
    ASSERT_EQ(window.List->RowCount(), 5);
    // The search before has listed five rows, so the 0 at the end shows that they are removed even
    // though no statement can run.
    window.Connection->Connection = nullptr;
    window.Services.Clear();

    field.Search();

    EXPECT_EQ(window.Services.Calls(), QStringList{"Beep"});
    EXPECT_EQ(window.List->RowCount(), 0);
}

TEST_F(SearchFieldTest, WindowOpeningNamesTheColumnsAndListsEveryBook)
{
    BookListWindow opening;
    opening.AddBook("Emma", "Austen", QVariant(), QVariant());
    opening.AddBook("Dune", "Herbert", "Dune", 1);
    // Has to be set before the deferred calls run, because the opening search takes place in them;
    // the test itself calls neither Bind nor Search.
    opening.Search->ShowAllRowsByDefault = true;

    opening.Services.RunDeferredCalls();

    EXPECT_EQ(opening.Search->placeholderText(), "Search: BookName, Author, Series, SeriesNumber");
    EXPECT_EQ(opening.ListedTitles(), (QStringList{"Emma", "Dune"}));
    EXPECT_EQ(opening.BookName->text(), "Emma");
}

TEST_F(SearchFieldTest, KeyFilterRefusesComparisonsInRangesAndSecondDecimalPoints)
{
    struct Case
    {
        QString Text;
        char Key;
        bool Accepted;
    };
    // A second point is refused only behind a comparison: 1.5 takes one more, since a range such
    // as 3...4 needs several. 1..5 already has the points of a range and so takes no comparison
    // sign.
    const std::vector<Case> cases{
        {"1..5", '>', false}, {"1..5", '<', false}, {"1.5", '>', true}, {">1.5", '.', false},
        {"<1.5", '.', false}, {"1.5", '.', true},   {">1", '.', true},  {"Dune", 'x', true},
    };
    BindKit::SearchField lone;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Text.toStdString() + " + " + c.Key);
        RecordingServices services;
        ScopedServices scope(services);
        lone.setText(c.Text);
        QTest::keyClick(&lone, c.Key);
        EXPECT_EQ(lone.text(), c.Accepted ? c.Text + c.Key : c.Text);
        EXPECT_EQ(services.BeepCount(), c.Accepted ? 0 : 1);
    }
}

TEST_F(SearchFieldTest, WindowsKeyDownDecidesOnTheOtherKeys)
{
    QStringList keysSeen;
    // Returning true swallows the key, so the exclamation mark is seen here but never gets into
    // the text. The point is refused earlier, by the field, as >1.5 already has one.
    field.KeyDown = [&](const QString& key) {
        keysSeen << key;
        return key == "!";
    };
    field.setText(">1.5");
    QTest::keyClicks(&field, ".!a");

    EXPECT_EQ(field.text(), ">1.5a");
    EXPECT_EQ(keysSeen, (QStringList{"!", "a"})) << "a key the field refuses never reaches the window";
}

TEST_F(SearchFieldTest, BindsOnceAndTakesTheTableOfAConnectionItWasNotNamedFor)
{
    QWidget other;
    auto* first = new BindKit::TableConnection(&other);
    first->Table = "Authors";
    auto* second = new BindKit::TableConnection(&other);
    second->Table = "Books";

    BindKit::SearchField unnamed(&other);
    unnamed.Bind({first, second});
    EXPECT_EQ(unnamed.Connector, first);
    EXPECT_EQ(unnamed.Table, "Authors");
    EXPECT_EQ(first->SearchField, &unnamed);

    BindKit::SearchField named(&other);
    named.Table = "books";
    // The table's name is compared without regard to case, so books picks the second connection.
    // The next Bind changes nothing, because the field already has its connector.
    named.Bind({first, second});
    named.Bind({first});
    EXPECT_EQ(named.Connector, second);
    EXPECT_EQ(second->SearchField, &named);
}

} // namespace
