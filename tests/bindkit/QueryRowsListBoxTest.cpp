/*
 * Checks how a list box fills itself from a row set of books, tags each row with its key, turns
 * column values into cell text, and has the selected book loaded into the form through the
 * window's connection. The fixture stores three books and binds the window before each test, so
 * the list starts empty with its columns already tagged. A short fill is complete when QueryRows
 * returns, while a long one brings its later rows from the event loop. The long-fill tests settle
 * what emptying, sorting, refilling, adding a book or a failure does to rows still waiting.
 */
#include "bindkit/BookListWindow.h"

#include "platform/db/DatabaseException.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QSignalSpy>
#include <QTest>

namespace {

// Dune has no author, and Emma has neither series nor number, so null values turn up in the first,
// middle and last positions of joined columns. The books go in before Bind and in a fixed order,
// and tests count on their keys rising in that order.
class QueryRowsListBoxTest : public testing::Test
{
protected:
    QueryRowsListBoxTest()
    {
        hobbit = window.AddBook("The Hobbit", "Tolkien", "Middle-earth", 1);
        dune = window.AddBook("Dune", QVariant(), "Dune", 1);
        emma = window.AddBook("Emma", "Austen", QVariant(), QVariant());
        window.Bind();
    }

    // Runs a new statement at each call, so no two fills share a reading position. The condition
    // is appended as it stands and must begin with a space.
    RowSetPtr Select(const QString& where = {}) { return window.Database->SelectSQL("SELECT * FROM Books" + where); }

    BookListWindow window;
    // Refers into window, so it must be declared after it.
    BindKit::QueryRowsListBox& list = *window.List;
    qint64 hobbit = 0;
    qint64 dune = 0;
    qint64 emma = 0;
};

TEST_F(QueryRowsListBoxTest, FillingShowsEveryRowWithItsKeyAndLoadsTheFirstOnce)
{
    list.QueryRows(Select());

    ASSERT_EQ(list.RowCount(), 3);
    EXPECT_EQ((QStringList{list.CellTextAt(0, 0), list.CellTextAt(0, 1), list.CellTextAt(0, 2), list.CellTextAt(0, 3)}),
              (QStringList{"The Hobbit", "Tolkien", "Middle-earth", "1"}));
    EXPECT_EQ((QVariantList{list.RowTagAt(0), list.RowTagAt(1), list.RowTagAt(2)}), (QVariantList{hobbit, dune, emma}));
    // The comparison of the tags would accept another numeric type of equal value, so the integer
    // type is checked separately.
    EXPECT_EQ(list.RowTagAt(0).typeId(), QMetaType::LongLong);
    EXPECT_EQ(list.SelectedRowIndex(), 0);
    // One entry only: selecting the first row and finishing the fill must not each load the book.
    EXPECT_EQ(window.Loaded, QVariantList{hobbit});
    EXPECT_EQ(window.BookName->text(), "The Hobbit");
}

TEST_F(QueryRowsListBoxTest, EmptyRowSetAddsSelectsAndLoadsNothingAndEmptiesTheForm)
{
    // In SQLite the condition 0 is false for every row, which gives a valid row set without rows.
    list.QueryRows(Select(" WHERE 0"));

    EXPECT_EQ(list.RowCount(), 0);
    EXPECT_EQ(list.SelectedRowIndex(), -1);
    EXPECT_TRUE(window.Loaded.isEmpty());
    // The form shows no book rather than what it held before the fill.
    EXPECT_EQ(window.StateChanges, 1);
    EXPECT_FALSE(window.BookName->isEnabled());
}

// The second fill finds row 0 selected already, so no selection change
// loads it: the list has to load it itself, and only once either way.
TEST_F(QueryRowsListBoxTest, SecondFillAppendsAndLoadsTheFirstRowAgain)
{
    list.QueryRows(Select());
    // Leaves out The Hobbit, so the five titles show that the two new rows were added behind the
    // three old ones. The book loaded again is still row 0, not the first of the new rows.
    list.QueryRows(Select(" WHERE BookID <> " + QString::number(hobbit)));

    EXPECT_EQ(window.ListedTitles(), (QStringList{"The Hobbit", "Dune", "Emma", "Dune", "Emma"}));
    EXPECT_EQ(list.SelectedRowIndex(), 0);
    EXPECT_EQ(window.Loaded, (QVariantList{hobbit, hobbit}));
}

// The rows read before an error are kept for the next fill's memory, never
// shown by it.
TEST_F(QueryRowsListBoxTest, FillThatFailsPartWayLeavesNoRowsForTheNextFill)
{
    // abs() of the smallest integer fails with an overflow once SQLite
    // reaches the third book, after the first two are read.
    RowSetPtr failing = Select(" WHERE abs(CASE WHEN BookID = " + QString::number(emma)
                               + " THEN -9223372036854775807 - 1 ELSE 1 END) > 0");
    // The failure comes while QueryRows is still running, so it reaches the caller as an
    // exception. The two books already read are not shown.
    EXPECT_THROW(list.QueryRows(failing), DatabaseException);
    EXPECT_EQ(list.RowCount(), 0);

    // Rows left over from the failed fill would appear here in front of The Hobbit.
    list.QueryRows(Select(" WHERE BookID = " + QString::number(hobbit)));
    EXPECT_EQ(window.ListedTitles(), QStringList{"The Hobbit"});
}

TEST_F(QueryRowsListBoxTest, NullValueShowsAsAnEmptyCell)
{
    list.QueryRows(Select());

    // Row 1 has no author and row 2 no series number. The neighbouring cells keep their own
    // columns, so a null value does not shift the rest.
    EXPECT_EQ(list.CellTextAt(1, 0), "Dune");
    EXPECT_EQ(list.CellTextAt(1, 1), "");
    EXPECT_EQ(list.CellTextAt(1, 2), "Dune");
    EXPECT_EQ(list.CellTextAt(2, 3), "");
}

TEST_F(QueryRowsListBoxTest, ColumnsSettingGrowsTheListAndLeavesUntaggedColumnsEmpty)
{
    // The fixture's list is bound already. A second window allows Columns to be set first, so that
    // Bind applies it.
    BookListWindow other;
    other.AddBook("Emma", "Austen", QVariant(), 3);
    BindKit::QueryRowsListBox& narrow = *other.List;
    narrow.SetColumnCount(2);
    narrow.SetColumnTagAt(1, "series");
    // Three entries for a list of two columns make it grow to three. The empty middle entry names
    // nothing, so column 1 keeps the tag given just before.
    narrow.Columns = "Author,,SeriesNumber";
    other.Bind();

    EXPECT_EQ(narrow.ColumnCount(), 3);
    EXPECT_EQ((QVariantList{narrow.ColumnTagAt(0), narrow.ColumnTagAt(1), narrow.ColumnTagAt(2)}),
              (QVariantList{"author", "series", "seriesnumber"}))
        << "an empty name keeps the tag the column had";

    // Without a tag the column shows nothing, yet it keeps its place: the number stays in column
    // 2.
    narrow.SetColumnTagAt(1, QString());
    narrow.QueryRows(other.Database->SelectSQL("SELECT * FROM Books"));
    EXPECT_EQ((QStringList{narrow.CellTextAt(0, 0), narrow.CellTextAt(0, 1), narrow.CellTextAt(0, 2)}),
              (QStringList{"Austen", "", "3"}));
}

TEST_F(QueryRowsListBoxTest, BindDatabaseColumnsTrimsAndLowersTheNames)
{
    // The position in the list decides the column, so the empty entry has to stay in it. Dropping
    // it would move "AUTHOR" to column 1.
    list.BindDatabaseColumns({" BookName ", "", "AUTHOR"});

    EXPECT_EQ(list.ColumnTagAt(0), "bookname");
    EXPECT_EQ(list.ColumnTagAt(1), "author") << "left as the Columns setting made it";
    EXPECT_EQ(list.ColumnTagAt(2), "author");
}

TEST_F(QueryRowsListBoxTest, ColumnShowingSeveralValuesJoinsThemWithASpaceByDefault)
{
    // One tag may name several columns, split by commas, and their values are joined in that
    // order.
    list.SetColumnTagAt(1, "author,series");
    list.QueryRows(Select());

    EXPECT_EQ(list.CellTextAt(0, 1), "Tolkien Middle-earth");
    EXPECT_EQ(list.CellTextAt(1, 1), "Dune") << "an empty value at an end leaves no separator";
    EXPECT_EQ(list.Concatenater, " ");
}

TEST_F(QueryRowsListBoxTest, ColumnValueOfARowAndOfARowSet)
{
    struct Case
    {
        QString Concatenater;
        // In the order of the tag used below. An invalid QVariant stands for a null value.
        QVariantList Values; // for BookName, Author, Series
        QString Expected;
    };
    // The values are joined first and separators at the ends removed afterwards. A null in the
    // middle therefore leaves both separators, "A /  / C", while nulls at the ends leave none.
    // With "-" the joined text "-A-B-C-" becomes "A-B-C", so a value's own sign at an end goes as
    // well.
    const std::vector<Case> cases{
        {" / ", {"A", QVariant(), "C"}, "A /  / C"},
        {" / ", {QVariant(), "B", QVariant()}, "B"},
        {"-", {"-A", "B", "C-"}, "A-B-C"},
        {"", {"One", "Two", "Three"}, "One Two Three"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Expected.toStdString());
        list.Concatenater = c.Concatenater;
        DatabaseRow row;
        row.Column("BookName").SetValue(c.Values[0]);
        row.Column("Author").SetValue(c.Values[1]);
        row.Column("Series").SetValue(c.Values[2]);
        // The tag is in lower case and the row's columns are not, so names must match regardless
        // of case.
        EXPECT_EQ(list.ColumnValue("bookname,author,series", row), c.Expected);
    }

    list.Concatenater = ", ";
    RowSetPtr rows = Select(" ORDER BY BookID");
    EXPECT_EQ(list.ColumnValue("bookname,series", *rows), "The Hobbit, Middle-earth");
    // The row set stands on its first row as soon as it is returned, so one move reaches Dune,
    // whose missing author leaves no separator.
    rows->MoveToNextRow();
    EXPECT_EQ(list.ColumnValue("author,bookname", *rows), "Dune");
}

TEST_F(QueryRowsListBoxTest, ListCellsAreTheColumnValuesOfTheirRows)
{
    // The texts begin and end with characters that the loop below also uses as separators, so
    // trimming at the ends has something to act on.
    window.Database->ExecuteSQL("INSERT INTO Books (BookName, Author, Series, SeriesNumber) VALUES (?, ?, ?, ?)",
                                {"-Zoë- ", QVariant(), "Ωμέγα 📚-", 2.5});
    // Bytes that are not all UTF-8, and byte-order marks leading and within,
    // as a blob holds them.
    window.Database->ExecuteSQL("INSERT INTO Books (BookName, Author, Series) VALUES (?, ?, ?)",
                                {QByteArray("caf\xc3\xa9\xff-x\xc3"),
                                 QByteArray("\xef\xbb\xbf"
                                            "Bom"),
                                 QByteArray("Mid\xef\xbb\xbf"
                                            "bom\xc3")});
    // ASCII separators are trimmed from the bytes, others from the text.
    for (const QString& concatenater :
         {QStringLiteral(" / "), QStringLiteral("-"), QString(), QStringLiteral(" · "), QStringLiteral("📚")}) {
        SCOPED_TRACE(concatenater.toStdString());
        list.Concatenater = concatenater;
        list.SetColumnCount(4);
        list.SetColumnTagAt(0, "bookname,author,series");
        list.SetColumnTagAt(1, "seriesnumber");
        // Includes a name that the statement does not return, to hold cells and ColumnValue to the
        // same treatment of it.
        list.SetColumnTagAt(2, "series,nosuchcolumn");
        list.SetColumnTagAt(3, "series");
        // Fills append, so the rows made with the previous separator have to go first.
        list.RemoveAllRows();
        list.QueryRows(Select(" ORDER BY BookID"));

        // A row set of its own for ColumnValue, since the fill reads through the other one. Both
        // are ordered by key, so row n of the list and the nth row here are the same book.
        RowSetPtr rows = Select(" ORDER BY BookID");
        ASSERT_EQ(list.RowCount(), rows->RowCount());
        for (int row = 0; row < list.RowCount(); ++row, rows->MoveToNextRow())
            for (int column = 0; column < 4; ++column)
                EXPECT_EQ(list.CellTextAt(row, column), list.ColumnValue(list.ColumnTagAt(column).toString(), *rows))
                    << row << "," << column;
    }
    // The book stored with 2.5 was added last but one, so it stands at index 3 of the five rows.
    EXPECT_EQ(list.CellTextAt(list.LastRowIndex() - 1, 1), "2.5");
}

// The list reads the columns its tags name wherever the statement puts
// them, the key included.
TEST_F(QueryRowsListBoxTest, StatementNotStartingWithTheKeyShowsEveryColumnFromTheFirst)
{
    // The key comes last here. A fill that took the first column for the key would tag the rows
    // with titles.
    list.QueryRows(window.Database->SelectSQL("SELECT BookName, Author, Series, SeriesNumber, BookID FROM Books "
                                              "ORDER BY BookID"));

    ASSERT_EQ(list.RowCount(), 3);
    EXPECT_EQ((QStringList{list.CellTextAt(0, 0), list.CellTextAt(0, 1), list.CellTextAt(0, 2), list.CellTextAt(0, 3)}),
              (QStringList{"The Hobbit", "Tolkien", "Middle-earth", "1"}));
    EXPECT_EQ((QVariantList{list.RowTagAt(0), list.RowTagAt(1), list.RowTagAt(2)}), (QVariantList{hobbit, dune, emma}));
}

// A cell shows the stored bytes as Qt reads UTF-8: a leading byte order
// mark goes, and every byte of a broken sequence becomes U+FFFD.
TEST_F(QueryRowsListBoxTest, CellsShowStoredBytesAsQtReadsUtf8)
{
    struct Case
    {
        const char* Name;
        QByteArray Stored;
        QString Shown;
    };
    // Some literals are split behind the mark because a hex escape takes in every hex digit that
    // follows, and the B of "Bom" is one.
    const std::vector<Case> cases{
        {"only a byte order mark", "\xEF\xBB\xBF", ""},
        {"a byte order mark before text",
         "\xEF\xBB\xBF"
         "Bom",
         "Bom"},
        {"a byte order mark within text", "Mid\xEF\xBB\xBF", QString::fromUtf8("Mid\xEF\xBB\xBF")},
        {"an encoded surrogate", "\xED\xBF\xBF", QString(3, QChar::ReplacementCharacter)},
        {"a Latin-1 letter", "Caf\xE9", QStringLiteral("Caf\uFFFD")},
        {"a sequence cut short at the end", "ab\xE2\x82", QStringLiteral("ab\uFFFD\uFFFD")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        // Leaves the new book as the only one, so each case finds it in row 0.
        window.Library.RemoveAllBooks();
        // A byte array is bound as a blob. The cast stores the same bytes as text, so the broken
        // sequences get into a text column unchanged.
        window.Database->ExecuteSQL("INSERT INTO Books (BookName, Author, Series) VALUES (CAST(? AS TEXT), ?, ?)",
                                    {c.Stored, QVariant(), "Saga"});
        list.SetColumnTagAt(1, "author,bookname");
        list.SetColumnTagAt(2, "bookname,series");
        list.RemoveAllRows();
        list.QueryRows(Select());

        ASSERT_EQ(list.RowCount(), 1);
        // Compares the expectation with Qt itself first, so a wrong entry in the table is not
        // mistaken for a wrong cell.
        EXPECT_EQ(c.Shown, QString::fromUtf8(c.Stored)) << "as QString::fromUtf8 reads it";
        EXPECT_EQ(list.CellTextAt(0, 0), c.Shown);
        EXPECT_EQ(list.CellTextAt(0, 1), c.Shown) << "an empty value joined before it";
        // A name that shows as nothing must not leave a separator in front of "Saga".
        EXPECT_EQ(list.CellTextAt(0, 2), c.Shown.isEmpty() ? QString("Saga") : c.Shown + " Saga");
    }
}

TEST_F(QueryRowsListBoxTest, MouseSelectionReachesTheWindowBeforeTheRowLoads)
{
    // The third row needs room to be visible, or there would be no cell to click.
    window.Window.resize(600, 400);
    list.resize(600, 400);
    window.Window.show();
    // The fill comes before the handlers are attached, so loading the first book does not get into
    // the order.
    list.QueryRows(Select());
    QStringList order;
    QObject::connect(&list, &BindKit::QueryRowsListBox::SelectionChanged, [&] { order << "window"; });
    window.Connection->LoadingRow = [&](RowSetPtr row) {
        order << "load " + row->Column("BookName").StringValue();
        return true;
    };

    // visualRect answers in the viewport's coordinates, which is why the click goes to the
    // viewport and not to the list.
    const QRect emmaCell = list.visualRect(list.model()->index(2, 0));
    QTest::mouseClick(list.viewport(), Qt::LeftButton, {}, emmaCell.center());

    // A window's own selection handler therefore runs before the form changes to the new book.
    EXPECT_EQ(order, (QStringList{"window", "load Emma"}));
    EXPECT_EQ(window.BookName->text(), "Emma");
}

TEST_F(QueryRowsListBoxTest, OpeningTagsTheColumnsAndTellsTheWindow)
{
    BookListWindow other;
    int openings = 0;
    other.List->OpeningProperty = [&] { ++openings; };
    other.List->Columns = "Series";
    // Bind is not called here: showing the window is enough to tag the columns. Hiding and showing
    // it again must not raise the opening a second time.
    other.Window.show();
    other.Window.hide();
    other.Window.show();

    EXPECT_EQ(other.List->ColumnTagAt(0), "series");
    EXPECT_EQ(openings, 1);
}

TEST_F(QueryRowsListBoxTest, BindsOnceToTheConnectionOfItsTable)
{
    BookListWindow other;
    auto* authors = new BindKit::TableConnection(&other.Window);
    authors->Table = "Authors";
    // Written in another case than the connection's table, which must not matter. The connection
    // that the window already had comes from another table and has to stay without a list.
    other.List->Table = "AUTHORS";
    other.Bind();
    EXPECT_EQ(other.List->Connector, authors);
    EXPECT_EQ(authors->BoundQueryRowsListBox(), other.List);
    EXPECT_FALSE(other.Connection->HasBoundListBox());

    other.List->Bind({other.Connection});
    EXPECT_EQ(other.List->Connector, authors) << "a bound list ignores later offers";

    auto* unnamed = new BindKit::QueryRowsListBox(&other.Window);
    // The order of the offered connections decides here, so the books connection wins over the
    // authors one.
    unnamed->Bind({other.Connection, authors});
    EXPECT_EQ(unnamed->Connector, other.Connection) << "a list naming no table takes the first connection";
}

// Books enough for several parts of a fill: the fixture's three, then
// "Book 1" ... "Book 2500" in key order.
class LongFillTest : public QueryRowsListBoxTest
{
protected:
    // The fixture's three books and 2500 generated ones. After the first part 1503 rows are still
    // to come.
    static constexpr int Rows = 2503;
    // How many rows are listed when QueryRows returns. It has to agree with the size the list
    // itself uses.
    static constexpr int FirstPart = 1000;

    // The base constructor has run by now, so the three named books have lower keys than the
    // generated ones.
    LongFillTest() { window.Library.AddGeneratedBooks(Rows - 3); }

    // Runs the event loop until the list has every row, as a window does.
    void LetTheRowsCome()
    {
        // The limit on the turns makes a fill that never ends fail the checks that follow instead
        // of hanging the test.
        for (int turn = 0; turn < 100 && list.RowsToCome(); ++turn)
            QCoreApplication::processEvents();
    }

    // Whether the list shows its first `count` books, each with its key, in key order.
    bool ListsBooksInOrder(int count) const
    {
        for (int row = 0; row < count; ++row) {
            // Row 3 is "Book 1" and row 2502 is "Book 2500". The key check expects keys without
            // gaps, counted up from The Hobbit's.
            const QString expected =
                row < 3 ? QStringList{"The Hobbit", "Dune", "Emma"}[row] : QStringLiteral("Book %1").arg(row - 2);
            if (list.CellTextAt(row, 0) != expected || list.RowTagAt(row) != QVariant(hobbit + row))
                return false;
        }
        return true;
    }
};

TEST_F(LongFillTest, ShowsTheFirstPartAtOnceAndTheRestInOrderFromTheEventLoop)
{
    list.QueryRows(Select());

    EXPECT_EQ(list.RowCount(), FirstPart);
    EXPECT_TRUE(list.RowsToCome());
    EXPECT_EQ(list.SelectedRowIndex(), 0);
    EXPECT_EQ(window.Loaded, QVariantList{hobbit}) << "the first book shows before the rest has come";

    LetTheRowsCome();
    ASSERT_EQ(list.RowCount(), Rows);
    EXPECT_FALSE(list.RowsToCome());
    EXPECT_TRUE(ListsBooksInOrder(Rows));
    EXPECT_EQ(list.SelectedRowIndex(), 0);
    // The rows that come later neither move the selection nor load the first book again.
    EXPECT_EQ(window.Loaded, QVariantList{hobbit});
}

TEST_F(LongFillTest, EmptyingGivesUpTheRowsToComeWhileSortingAndRefillingTakeThemFirst)
{
    list.QueryRows(Select());
    list.RemoveAllRows();
    EXPECT_FALSE(list.RowsToCome());
    LetTheRowsCome();
    // LetTheRowsCome returns at once when no rows are announced, so this turn gives a leftover
    // event the chance to add rows by mistake.
    QCoreApplication::processEvents();
    EXPECT_EQ(list.RowCount(), 0);

    list.QueryRows(Select());
    // Sorting only the first 1000 rows would put later ones in the wrong place, so the rest is
    // fetched first.
    list.SortByColumn(0, Qt::DescendingOrder);
    EXPECT_FALSE(list.RowsToCome());
    ASSERT_EQ(list.RowCount(), Rows);
    EXPECT_EQ(list.CellTextAt(0, 0), "The Hobbit");
    // "Book 1" is the beginning of "Book 10" and the like and sorts before them, so it comes last
    // in descending order.
    EXPECT_EQ(list.CellTextAt(Rows - 1, 0), "Book 1");

    list.RemoveAllRows();
    list.QueryRows(Select());
    // Asked for while rows of the first fill are waiting. Its one row must land at index 2503,
    // behind all of them.
    list.QueryRows(Select(" WHERE BookID = " + QString::number(hobbit)));
    LetTheRowsCome();
    ASSERT_EQ(list.RowCount(), Rows + 1);
    EXPECT_TRUE(ListsBooksInOrder(Rows));
    EXPECT_EQ(list.CellTextAt(Rows, 0), "The Hobbit") << "a second fill comes after the whole first one";
}

// The list keeps the rows it read before the failure and reports it once.
TEST_F(LongFillTest, AFailureInALaterPartEndsTheFillAndGoesToTheReport)
{
    // Row 1499 counted from 0, which lies beyond the first 1000 rows, so QueryRows returns
    // normally and the error appears only in a later part.
    const qint64 failing = hobbit + 1499;
    QStringList failures;
    list.QueryRows(Select(" WHERE abs(CASE WHEN BookID = " + QString::number(failing)
                          + " THEN -9223372036854775807 - 1 ELSE 1 END) > 0"),
                   [&](const DatabaseException& error) { failures << error.Message(); });
    ASSERT_EQ(list.RowCount(), FirstPart);

    LetTheRowsCome();
    EXPECT_EQ(failures.size(), 1);
    EXPECT_FALSE(list.RowsToCome());
    EXPECT_GE(list.RowCount(), FirstPart);
    // The test leaves open how many rows of the failing part are kept: any count from 1000 to 1499
    // will do, as long as they are in order.
    EXPECT_LE(list.RowCount(), failing - hobbit) << "nothing from the failing row on";
    EXPECT_TRUE(ListsBooksInOrder(list.RowCount()));
}

// The database may bring a book added meanwhile along with the rows still to
// come: it is listed once, and selected.
TEST_F(LongFillTest, ABookAddedWhileRowsAreToComeIsListedOnce)
{
    list.QueryRows(Select());
    // At this point 1503 rows are waiting and the new book is not among the listed ones.
    window.Connection->NewRow();
    window.BookName->setText("Added Midway");
    window.Connection->EditRow();

    // No event loop has run since the fill, so adding the book must itself have settled the
    // waiting rows.
    EXPECT_FALSE(list.RowsToCome());
    EXPECT_EQ(window.ListedTitles().count("Added Midway"), 1);
    // Stops the test when nothing is selected, since the next line uses the index to read a cell.
    ASSERT_GE(list.SelectedRowIndex(), 0);
    EXPECT_EQ(list.CellTextAt(list.SelectedRowIndex(), 0), "Added Midway");
}

} // namespace
