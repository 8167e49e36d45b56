/*
 * Checks how BindAllControls pairs the controls of a window with the TableConnection for their
 * table, what it fills in where a control leaves its table or column empty, and which control it
 * picks for the focus. The binding tests need no rows: connections and controls are placed in a
 * bare widget, and the results are read from Connector, BoundControls and the lookup by column.
 * The remaining tests cover free functions that fill message placeholders, decode bytes and find a
 * caption or a column by name.
 */
#include "bindkit/BindKit.h"
#include "bindkit/NumberField.h"
#include "bindkit/RadioGroup.h"
#include "bindkit/TableConnection.h"
#include "bindkit/TextArea.h"
#include "bindkit/TextField.h"
#include "platform/db/DatabaseException.h"
#include "platform/db/sqlite/SQLiteDatabase.h"
#include "support/RecordingServices.h"
#include "support/TempLibrary.h"

#include <QGroupBox>
#include <QRadioButton>
#include <gtest/gtest.h>

using namespace BindKit;

namespace {

// The window becomes the parent, so it deletes the connection. The order of these calls matters
// where a test relies on the first connection.
TableConnection* ConnectionFor(QWidget& window, const QString& table)
{
    auto* connection = new TableConnection(&window);
    connection->Table = table;
    return connection;
}

// An empty table or column is passed on as it is, for binding to fill in.
template <typename Control>
Control* Place(QWidget& parent, const QString& name, const QString& table, const QString& column)
{
    auto* control = new Control(&parent);
    control->setObjectName(name);
    control->Table = table;
    control->Column = column;
    return control;
}

class BindingTest : public ::testing::Test
{
protected:
    RecordingServices Services;
    ScopedServices Scope{Services};
    // Declared after Scope, so the window and its children are destroyed while the recording
    // services are still in place.
    QWidget Window;
};

} // namespace

TEST_F(BindingTest, ControlsAreFoundByColumnWhateverTheCase)
{
    TableConnection* books = ConnectionFor(Window, QStringLiteral("Books"));
    auto* title =
        Place<TextField>(Window, QStringLiteral("txtBookName"), QStringLiteral("Books"), QStringLiteral("BookName"));
    auto* author =
        Place<TextField>(Window, QStringLiteral("txtAuthor"), QStringLiteral("Books"), QStringLiteral("Author"));
    books->BindAllControls(&Window);

    EXPECT_EQ(books->ControlForColumnDesktop(QStringLiteral("bookname")), title);
    EXPECT_EQ(books->ControlForColumnDesktop(QStringLiteral("BookName")), title);
    EXPECT_EQ(books->ControlForColumnDesktop(QStringLiteral("AUTHOR")), author);
    EXPECT_EQ(books->ControlForColumnDesktop(QStringLiteral("Review")), nullptr);
    ASSERT_EQ(books->BoundControls.size(), 2u);
    // The entry holds the column in lower case although the control was given BookName, and the
    // lookups above succeed in any spelling.
    EXPECT_EQ(books->BoundControls[0].Column, QStringLiteral("bookname"));
    EXPECT_EQ(title->Connector, books);
}

TEST_F(BindingTest, EmptyColumnAndTableTakeTheControlsNameAndTheFirstConnection)
{
    TableConnection* first = ConnectionFor(Window, QStringLiteral("Books"));
    // A second connection, made later, shows that a control without a table goes to the one made
    // first.
    ConnectionFor(Window, QStringLiteral("Loans"));
    auto* review = Place<TextArea>(Window, QStringLiteral("Review"), QString(), QString());
    first->BindAllControls(&Window);

    EXPECT_EQ(review->Connector, first);
    // Binding writes the table and column it worked out back into the control, so later code finds
    // them filled.
    EXPECT_EQ(review->Table, QStringLiteral("Books"));
    EXPECT_EQ(review->Column, QStringLiteral("Review"));
    EXPECT_EQ(first->ControlForColumnDesktop(QStringLiteral("review")), review);
}

TEST_F(BindingTest, SchemaPrefixIsDroppedFromTheControlsTable)
{
    // Loans is made first on purpose. Falling back to the first connection would give the wrong
    // one, so the control can reach Books only if "main." is dropped before the names are
    // compared.
    ConnectionFor(Window, QStringLiteral("Loans"));
    TableConnection* books = ConnectionFor(Window, QStringLiteral("Books"));
    auto* title = Place<TextField>(Window, QStringLiteral("txtBookName"), QStringLiteral("main.Books"),
                                   QStringLiteral("BookName"));
    books->BindAllControls(&Window);
    EXPECT_EQ(title->Connector, books);
    EXPECT_EQ(title->Table, QStringLiteral("Books"));
}

TEST_F(BindingTest, TwoConnectionsBindEachControlOnceToItsOwnTable)
{
    TableConnection* books = ConnectionFor(Window, QStringLiteral("Books"));
    // Written in lower case while the control below says Loans: table names match whatever their
    // case.
    TableConnection* loans = ConnectionFor(Window, QStringLiteral("loans"));
    // Controls inside a group box belong to the window as well.
    auto* group = new QGroupBox(&Window);
    auto* title =
        Place<TextField>(*group, QStringLiteral("txtBookName"), QStringLiteral("Books"), QStringLiteral("BookName"));
    auto* borrower =
        Place<TextField>(Window, QStringLiteral("txtBorrower"), QStringLiteral("Loans"), QStringLiteral("Borrower"));

    books->BindAllControls(&Window);
    loans->BindAllControls(&Window);
    // Binding again must add no second entry, so both lists still hold one control at the end.
    books->BindAllControls(&Window);

    EXPECT_EQ(title->Connector, books);
    EXPECT_EQ(borrower->Connector, loans);
    EXPECT_EQ(books->BoundControls.size(), 1u);
    EXPECT_EQ(loans->BoundControls.size(), 1u);
    EXPECT_EQ(loans->ControlForColumnDesktop(QStringLiteral("borrower")), borrower);
}

TEST_F(BindingTest, ControlNamingNoConnectionsTableStaysUnbound)
{
    TableConnection* books = ConnectionFor(Window, QStringLiteral("Books"));
    auto* stray =
        Place<TextField>(Window, QStringLiteral("txtStray"), QStringLiteral("Authors"), QStringLiteral("Name"));
    books->BindAllControls(&Window);
    EXPECT_EQ(stray->Connector, nullptr);
    EXPECT_TRUE(books->BoundControls.empty());
    // A control that finds no connection is reported once in the debug log, and binding goes on
    // without an exception.
    EXPECT_EQ(Services.Calls().filter(QStringLiteral("DebugLog")).size(), 1);
}

TEST_F(BindingTest, FocusCandidateIsTheTextControlWithTheLowestTabIndexListedFirst)
{
    TableConnection* books = ConnectionFor(Window, QStringLiteral("Books"));
    auto* field = Place<TextField>(Window, QStringLiteral("txtA"), QStringLiteral("Books"), QStringLiteral("A"));
    auto* area = Place<TextArea>(Window, QStringLiteral("txaB"), QStringLiteral("Books"), QStringLiteral("B"));
    auto* number = Place<NumberField>(Window, QStringLiteral("numC"), QStringLiteral("Books"), QStringLiteral("C"));
    // The area and the number field share the lowest index, 3, and the area wins because it was
    // placed first. The field was placed before both but loses with 5.
    field->TabIndex = 5;
    area->TabIndex = 3;
    number->TabIndex = 3;
    books->BindAllControls(&Window);
    EXPECT_EQ(books->firstBindKitDesktopControlInTabOrder, area);
}

TEST_F(BindingTest, FocusCandidateWithoutTabIndexesFollowsTheWindowsTabOrder)
{
    TableConnection* books = ConnectionFor(Window, QStringLiteral("Books"));
    auto* first = Place<TextField>(Window, QStringLiteral("txtA"), QStringLiteral("Books"), QStringLiteral("A"));
    auto* second = Place<TextField>(Window, QStringLiteral("txtB"), QStringLiteral("Books"), QStringLiteral("B"));
    Place<TextField>(Window, QStringLiteral("txtC"), QStringLiteral("Books"), QStringLiteral("C"));
    // Moves the first field behind the second, so the tab order is B, A, C while the order of
    // creation stays A, B, C. With the tab indexes left unset, the tab order decides.
    QWidget::setTabOrder(second, first);
    books->BindAllControls(&Window);
    EXPECT_EQ(books->firstBindKitDesktopControlInTabOrder, second);
}

TEST_F(BindingTest, ConnectionWithoutTableRefusesToBind)
{
    TableConnection* nameless = ConnectionFor(Window, QString());
    auto* title = Place<TextField>(Window, QStringLiteral("txtBookName"), QString(), QString());
    try {
        nameless->BindAllControls(&Window);
        // Reached only if binding returns normally, which would otherwise let the test pass
        // without checking the message.
        FAIL() << "no exception";
    } catch (const DatabaseException& error) {
        EXPECT_EQ(error.Message(),
                  QStringLiteral("The Table property for an instance of BindKit.Connector cannot be nil."));
    }
    // The refusal comes before any control is touched.
    EXPECT_EQ(title->Connector, nullptr);
}

TEST_F(BindingTest, ParentWindowIsTheWindowHoldingTheConnection)
{
    auto* group = new QGroupBox(&Window);
    auto* inside = new TableConnection(group);
    // A connection without a parent has no window and must answer null, while the one inside the
    // group box answers the window and not the box.
    TableConnection loose;
    EXPECT_EQ(inside->ParentWindow(), &Window);
    EXPECT_EQ(loose.ParentWindow(), nullptr);
}

TEST(LocalizedMessage, FillsEveryPlaceholderInTurn)
{
    struct Case
    {
        const char* Template;
        QStringList Values;
        const char* Expected;
    };
    // Values are put in one after another, and each step works on the text filled so far. With the
    // values "<$2>" and "filled", "<$1>" first becomes "<$2>" and then "filled". A placeholder
    // without a value stays, and "<$10>" is not taken for "<$1>" because the closing bracket is
    // part of the match.
    const Case cases[] = {
        {"The value of <$1> cannot be less than <$2>.", {"Rating", "1"}, "The value of Rating cannot be less than 1."},
        {"<$1> and <$1>", {"A"}, "A and A"},
        {"<$1> stays", {}, "<$1> stays"},
        {"<$1> <$2>", {"x"}, "x <$2>"},
        {"<$1>", {"<$2>", "filled"}, "filled"},
        {"<$10>", {"a"}, "<$10>"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(LocalizedMessage(QString::fromUtf8(c.Template), c.Values), QString::fromUtf8(c.Expected))
            << c.Template;
}

// Stored data is shown as it is, whatever it holds.
TEST(MessageWithData, FillsEachPlaceholderOnceAndNeverReadsAValueAsATemplate)
{
    struct Case
    {
        const char* Template;
        QStringList Values;
        const char* Expected;
    };
    // In the first case a stored value itself contains "<$3>", which must come out unchanged.
    // Filled in turn, as LocalizedMessage does it, that value would read "see mine".
    const Case cases[] = {
        {"<$1>: theirs \"<$2>\", yours \"<$3>\"",
         {"Review", "see <$3>", "mine"},
         "Review: theirs \"see <$3>\", yours \"mine\""},
        {"<$1> and <$1>", {"A"}, "A and A"},
        {"<$1> <$2>", {"x"}, "x <$2>"},
        {"<$10>", {"a"}, "<$10>"},
        {"no placeholder", {"a"}, "no placeholder"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(MessageWithData(QString::fromUtf8(c.Template), c.Values), QString::fromUtf8(c.Expected))
            << c.Template;
}

TEST(EncodeUTF8, DecodesUTF8AndKeepsEveryByteOfOtherText)
{
    // The bytes C3 9C are the UTF-8 form of Ü. The literal is split after them because a hex
    // escape runs on over any hex digits, and the b and e of "ber" are hex digits.
    EXPECT_EQ(EncodeUTF8(QByteArray("\xC3\x9C"
                                    "ber")),
              QStringLiteral("Über"));
    // Latin-1 bytes are not UTF-8: none of them may vanish.
    const QString latin = EncodeUTF8(QByteArray("caf\xE9 \xFF"));
    // E9 would have to be followed by continuation bytes, and FF never occurs in UTF-8. The whole
    // text is therefore read as Latin-1, where each byte is one character.
    EXPECT_EQ(latin, QString::fromLatin1("caf\xE9 \xFF"));
    EXPECT_EQ(EncodeUTF8(QStringLiteral("Tolkien")), QStringLiteral("Tolkien"));
}

TEST(IndexOf, FindsRadioCaptionsAndRowSetColumnsOrAnswersMinusOne)
{
    RadioGroup group;
    for (const char* caption : {"Fiction", "Nonfiction"})
        group.Add(new QRadioButton(QString::fromLatin1(caption)));
    EXPECT_EQ(IndexOf(group, QStringLiteral("Nonfiction")), 1);
    EXPECT_EQ(IndexOf(group, QStringLiteral("Poetry")), -1);

    TempLibrary library;
    SQLiteDatabase database(library.Path());
    RowSetPtr rows = database.SelectSQL(QStringLiteral("SELECT BookID, BookName, Author FROM Books"));
    // Positions count from 0 in the order of the select list, so Author is 2, and the case of the
    // name does not matter. Review is not selected and gives -1.
    EXPECT_EQ(IndexOf(*rows, QStringLiteral("author")), 2);
    EXPECT_EQ(IndexOf(*rows, QStringLiteral("Review")), -1);
}
