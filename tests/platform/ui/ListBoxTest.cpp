/*
 * Drives the ListBox widget as its users and callers do: rows and tags go in through its methods,
 * mouse clicks and key presses go through Qt's event handling, and results are read back from the
 * list, its model and its grabbed image. The fixture gives each test a fresh list with four
 * columns. Much of it concerns what has to move together, namely cells, tags and selection, and
 * when SelectionChanged may be emitted. Signal spies are attached after the set-up steps whose
 * signals should not count.
 */
#include "platform/ui/ListBox.h"

#include "support/ColorContrast.h"

#include <QAbstractItemModelTester>
#include <QApplication>
#include <QHeaderView>
#include <QImage>
#include <QPainter>
#include <QSignalSpy>
#include <QTest>
#include <gmock/gmock.h>
#include <stdexcept>

using ::testing::ElementsAre;

namespace {
// A book list as the main window shows it.
class BookList : public ::testing::Test
{
protected:
    // Setting the headings also sets the column count, so rows added later have four cells. The
    // size leaves room for the few rows that tests click or paint.
    void SetUp() override
    {
        list.SetHeaders({"Book Name", "Author", "Series", "Series Num"});
        list.resize(600, 300);
    }

    // Rows may be shorter than the column count. The tag is attached afterwards through the last
    // added index, so it also relies on that index being right.
    void AddBook(const QStringList& cells, int key)
    {
        list.AddRow(cells);
        list.SetRowTagAt(list.LastAddedRowIndex(), key);
    }

    // Gives one column in the order the list holds now, which is how the tests see the effect of
    // sorting.
    QStringList Column(int column) const
    {
        QStringList texts;
        for (int row = 0; row < list.RowCount(); ++row)
            texts << list.CellTextAt(row, column);
        return texts;
    }

    // Read along with Column, this shows whether a tag went with its row or stayed at its old
    // position.
    QList<int> Tags() const
    {
        QList<int> tags;
        for (int row = 0; row < list.RowCount(); ++row)
            tags << list.RowTagAt(row).toInt();
        return tags;
    }

    // A real click, so the header's own handling runs. It aims at the middle of the section,
    // because near an edge the press could start a resize.
    void ClickHeader(int column)
    {
        QHeaderView* header = list.horizontalHeader();
        const QPoint centre(header->sectionViewportPosition(column) + header->sectionSize(column) / 2,
                            header->height() / 2);
        QTest::mouseClick(header->viewport(), Qt::LeftButton, Qt::NoModifier, centre);
    }

    // visualRect and the click both use the viewport's coordinates, so no offset for the header is
    // needed. The row has to be in view.
    void ClickRow(int row)
    {
        const QRect cell = list.visualRect(list.model()->index(row, 0));
        QTest::mouseClick(list.viewport(), Qt::LeftButton, Qt::NoModifier, cell.center());
    }

    ListBox list;
};
} // namespace

TEST_F(BookList, ModelPassesQtsModelChecksThroughEveryKindOfChange)
{
    // The tester listens to the model's signals and checks its consistency around each change. In
    // fatal mode a breach ends the program at the call that caused it.
    QAbstractItemModelTester tester(list.model(), QAbstractItemModelTester::FailureReportingMode::Fatal);
    AddBook({"Emma", "Austen", "", "1"}, 1);
    list.AddRow("Dracula");
    // These two bring the list to four rows, the number that the order given to ReorderRows below
    // must have.
    list.AddRows({{{"a", "b", "c", "d"}, 3}, {{"e"}, 4}});
    list.SetCellTextAt(1, 1, "Stoker");
    // Widened and then narrowed past the original four, so that columns are both inserted and
    // removed while rows exist.
    list.SetColumnCount(5);
    list.SetColumnCount(3);
    list.SortByColumn(1, Qt::DescendingOrder);
    list.ReorderRows({2, 0, 3, 1});
    list.RemoveRowAt(0);
    list.RemoveAllRows();
    list.AddRow("again");

    EXPECT_EQ(list.RowCount(), 1);
    EXPECT_EQ(list.ColumnCount(), 3);
}

TEST_F(BookList, BatchAddsRowsWithCellsAndTagsInOneInsertion)
{
    // The view reacts to each insertion signal, so one signal for 100000 rows is what keeps a
    // large batch quick.
    QSignalSpy insertions(list.model(), &QAbstractItemModel::rowsInserted);
    std::vector<ListBox::Row> rows;
    for (int key = 0; key < 100000; ++key)
        rows.push_back({{QString("Book %1").arg(key), "Author", "Series", QString::number(key % 9)}, key});

    list.AddRows(std::move(rows));

    EXPECT_EQ(insertions.count(), 1);
    ASSERT_EQ(list.RowCount(), 100000);
    EXPECT_EQ(list.LastRowIndex(), 99999);
    EXPECT_EQ(list.LastAddedRowIndex(), 99999);
    EXPECT_EQ(list.CellTextAt(54321, 0), "Book 54321");
    // The fourth cell is key % 9, and 54321 % 9 is 6.
    EXPECT_EQ(list.CellTextAt(54321, 3), "6");
    EXPECT_EQ(list.RowTagAt(54321), QVariant(54321));
}

TEST_F(BookList, ColumnsCarryHeadingsAndTags)
{
    list.SetColumnTagAt(0, "bookname");
    list.SetColumnTagAt(3, "seriesnumber");

    EXPECT_EQ(list.ColumnCount(), 4);
    EXPECT_EQ(list.LastColumnIndex(), 3);
    EXPECT_EQ(list.HeaderAt(3), "Series Num");
    EXPECT_EQ(list.model()->headerData(1, Qt::Horizontal), QVariant("Author"));
    EXPECT_EQ(list.ColumnTagAt(0), QVariant("bookname"));
    EXPECT_EQ(list.ColumnTagAt(3), QVariant("seriesnumber"));
    // A column without a tag gives an invalid QVariant, whereas a column that does not exist
    // throws.
    EXPECT_FALSE(list.ColumnTagAt(1).isValid());
    EXPECT_THROW(list.ColumnTagAt(4), std::out_of_range);

    // New headings replace the old ones and change the column count with them, here from four to
    // five.
    list.SetHeaders({"1", "2", "3", "4", "5"});
    EXPECT_EQ(list.ColumnCount(), 5);
}

TEST_F(BookList, AddingAndRemovingTrackTheLastAddedRow)
{
    EXPECT_EQ(list.LastAddedRowIndex(), -1);
    list.AddRow("first");
    list.AddRow("second");
    list.AddRow("third");
    EXPECT_EQ(list.LastAddedRowIndex(), 2);
    EXPECT_EQ(list.CellTextAt(2, 1), "");

    // The last added row moves up with the removal, so its index drops from 2 to 1.
    list.RemoveRowAt(0);
    EXPECT_EQ(list.LastAddedRowIndex(), 1);
    EXPECT_EQ(list.CellTextAt(1, 0), "third");
    // This removes the last added row itself. The index becomes -1 and does not fall back to
    // "second", which is still in the list.
    list.RemoveRowAt(1);
    EXPECT_EQ(list.LastAddedRowIndex(), -1);

    list.RemoveAllRows();
    EXPECT_EQ(list.RowCount(), 0);
    EXPECT_THROW(list.CellTextAt(0, 0), std::out_of_range);
    EXPECT_THROW(list.RemoveRowAt(0), std::out_of_range);
}

TEST_F(BookList, HeaderClickSortsStablyAndTogglesKeepingTagsAndSelectionWithTheirRows)
{
    // "austen" and "Austen" must compare as equal: then Persuasion stays ahead of Emma because it
    // was added first. An empty author sorts before the others.
    AddBook({"Persuasion", "austen", "", ""}, 1);
    AddBook({"Dracula", "Stoker", "", ""}, 2);
    AddBook({"Emma", "Austen", "", ""}, 3);
    AddBook({"Nameless", "", "", ""}, 4);
    list.show();
    list.SetSelectedRowIndex(2); // Emma
    QSignalSpy selectionChanges(&list, &ListBox::SelectionChanged);

    ClickHeader(1);
    EXPECT_THAT(Column(0), ElementsAre("Nameless", "Persuasion", "Emma", "Dracula"));
    EXPECT_THAT(Tags(), ElementsAre(4, 1, 3, 2));
    EXPECT_EQ(list.SelectedRowIndex(), 2);
    EXPECT_EQ(list.SortedColumn(), 1);
    EXPECT_EQ(list.horizontalHeader()->sortIndicatorSection(), 1);

    // Descending is not the ascending order reversed. Equal authors keep their order, so
    // Persuasion is still ahead of Emma.
    ClickHeader(1);
    EXPECT_THAT(Column(0), ElementsAre("Dracula", "Persuasion", "Emma", "Nameless"));
    EXPECT_THAT(Tags(), ElementsAre(2, 1, 3, 4));
    EXPECT_EQ(list.SortDirection(), Qt::DescendingOrder);
    EXPECT_EQ(list.SelectedRowIndex(), 2);
    EXPECT_EQ(list.RowTagAt(list.SelectedRowIndex()), QVariant(3));

    // A click on another column starts again with ascending, whatever direction the previous
    // column had.
    ClickHeader(0);
    EXPECT_THAT(Column(0), ElementsAre("Dracula", "Emma", "Nameless", "Persuasion"));
    EXPECT_EQ(list.SortDirection(), Qt::AscendingOrder);
    EXPECT_EQ(list.RowTagAt(list.SelectedRowIndex()), QVariant(3));
    // Emma has moved from index 2 to 1, but the same book is still selected, so sorting counts as
    // no selection change.
    EXPECT_EQ(selectionChanges.count(), 0);
}

TEST_F(BookList, ReorderRowsMovesCellsTagsAndSelectionWithTheirRowsUnsignalled)
{
    AddBook({"Emma", "Austen", "", "1"}, 1);
    AddBook({"Dracula", "Stoker"}, 2);
    AddBook({"Nameless"}, 3);
    // Sorted by name the rows are Dracula, Emma, Nameless, and the order below refers to these
    // positions, not to those of adding.
    list.SortByColumn(0, Qt::AscendingOrder);
    list.SetSelectedRowIndex(0); // Dracula
    QSignalSpy selectionChanges(&list, &ListBox::SelectionChanged);

    // Old row 2 comes first, then 0 and 1. Dracula therefore goes from index 0 to 1 and takes the
    // selection along.
    list.ReorderRows({2, 0, 1});

    EXPECT_THAT(Column(0), ElementsAre("Nameless", "Dracula", "Emma"));
    EXPECT_THAT(Column(1), ElementsAre("", "Stoker", "Austen"));
    EXPECT_THAT(Column(3), ElementsAre("", "", "1"));
    EXPECT_THAT(Tags(), ElementsAre(3, 2, 1));
    EXPECT_EQ(list.SelectedRowIndex(), 1);
    EXPECT_EQ(selectionChanges.count(), 0);
    // An order given by the caller follows no column, so the sorted column and its arrow are
    // cleared.
    EXPECT_EQ(list.SortedColumn(), -1);
    EXPECT_FALSE(list.horizontalHeader()->isSortIndicatorShown());
}

TEST_F(BookList, ReorderRowsRefusesAnOrderThatIsNotAPermutation)
{
    AddBook({"Emma"}, 1);
    AddBook({"Dracula"}, 2);
    list.SetSelectedRowIndex(1);
    QSignalSpy selectionChanges(&list, &ListBox::SelectionChanged);

    // One order each that is too short, too long, repeats a row, names a row past the end and
    // names a negative one. All are refused before a row moves.
    for (const std::vector<int>& order : std::vector<std::vector<int>>{{0}, {1, 0, 2}, {1, 1}, {0, 2}, {-1, 0}})
        EXPECT_THROW(list.ReorderRows(order), std::out_of_range) << order.size();

    EXPECT_THAT(Column(0), ElementsAre("Emma", "Dracula"));
    EXPECT_THAT(Tags(), ElementsAre(1, 2));
    list.SetSelectedRowIndex(0);
    // The single signal comes from the selection above. It shows both that the refusals emitted
    // nothing and that the list still works after them.
    EXPECT_EQ(selectionChanges.count(), 1);
}

// A column of numbers sorts by value, its empty cells first; a single text
// among the numbers sorts the column as text.
TEST_F(BookList, SortComparesNumbersByValueAndTextsAsText)
{
    struct Case
    {
        QStringList Cells;
        Qt::SortOrder Order;
        QStringList Sorted;
    };
    // By value 11 follows 2, while as text "10" comes before "2". " 4" counts as the number 4 and
    // keeps its space. "nan" counts as text, since as a number it could not be ordered against the
    // others, and so "10" precedes "2" in the last case. Descending puts the empty cells last.
    const Case cases[]{
        {{"2", "11", "", "1", "0", "2", "1"}, Qt::AscendingOrder, {"", "0", "1", "1", "2", "2", "11"}},
        {{"2", "11", "", "1", "0"}, Qt::DescendingOrder, {"11", "2", "1", "0", ""}},
        {{"-3", "2.5", "10", " 4"}, Qt::AscendingOrder, {"-3", "2.5", " 4", "10"}},
        {{"2", "10", "1", "one"}, Qt::AscendingOrder, {"1", "10", "2", "one"}},
        {{"2", "nan", "10"}, Qt::AscendingOrder, {"10", "2", "nan"}},
    };
    for (const Case& test : cases) {
        list.RemoveAllRows();
        for (const QString& number : test.Cells)
            list.AddRow(QStringList{"", "", "", number});

        list.SortByColumn(3, test.Order);

        EXPECT_EQ(Column(3), test.Sorted) << test.Cells.join(',').toStdString();
    }
}

// Equal numbers keep their order, and their rows keep their tags.
TEST_F(BookList, NumberSortIsStable)
{
    // Tags 1 and 3 share the number 2. They stay in that order in both directions: 2, 1, 3
    // ascending and 1, 3, 2 descending.
    AddBook({"b", "", "", "2"}, 1);
    AddBook({"a", "", "", "1"}, 2);
    AddBook({"c", "", "", "2"}, 3);

    ClickHeader(3);

    EXPECT_THAT(Tags(), ElementsAre(2, 1, 3));
    ClickHeader(3);
    EXPECT_THAT(Tags(), ElementsAre(1, 3, 2));
}

TEST_F(BookList, AddingRowsOrEmptyingEndsTheSortedState)
{
    list.AddRow("b");
    list.AddRow("a");
    list.SortByColumn(0, Qt::AscendingOrder);

    // "c" happens to belong at the end of the sorted rows, yet the state is dropped: adding does
    // not check whether the order still holds.
    list.AddRow("c");

    EXPECT_EQ(list.SortedColumn(), -1);
    EXPECT_FALSE(list.horizontalHeader()->isSortIndicatorShown());
}

TEST_F(BookList, SelectionChangeIsSignalledOncePerClickAndPerChangeByCode)
{
    for (int key = 0; key < 5; ++key)
        AddBook({QString("Book %1").arg(key)}, key);
    list.show();
    QSignalSpy selectionChanges(&list, &ListBox::SelectionChanged);

    ClickRow(1);
    EXPECT_EQ(selectionChanges.count(), 1);
    EXPECT_EQ(list.SelectedRowIndex(), 1);
    EXPECT_EQ(list.SelectedRowCount(), 1);

    ClickRow(3);
    EXPECT_EQ(selectionChanges.count(), 2);

    // Selecting the row that is already selected is no change, so these two calls add one signal.
    list.SetSelectedRowIndex(0);
    list.SetSelectedRowIndex(0);
    EXPECT_EQ(selectionChanges.count(), 3);

    // -1 clears the selection, which counts as a change because a row was selected. The valid
    // arguments here run from -1 to 4.
    list.SetSelectedRowIndex(-1);
    EXPECT_EQ(selectionChanges.count(), 4);
    EXPECT_EQ(list.SelectedRowIndex(), -1);
    EXPECT_EQ(list.SelectedRowCount(), 0);

    EXPECT_THROW(list.SetSelectedRowIndex(5), std::out_of_range);
}

TEST_F(BookList, LosingTheSelectionByRemovingRowsIsASelectionChange)
{
    for (int key = 0; key < 3; ++key)
        AddBook({QString("Book %1").arg(key)}, key);
    QSignalSpy selectionChanges(&list, &ListBox::SelectionChanged);

    list.SetSelectedRowIndex(1);
    // The selection does not pass to a neighbouring row. It is lost, and that is the second signal
    // after the one for selecting.
    list.RemoveRowAt(1);
    EXPECT_EQ(selectionChanges.count(), 2);
    EXPECT_EQ(list.SelectedRowIndex(), -1);

    list.SetSelectedRowIndex(0);
    list.RemoveAllRows();
    EXPECT_EQ(selectionChanges.count(), 4);
    EXPECT_EQ(list.SelectedRowIndex(), -1);

    // The list is already empty and nothing is selected, so there is no loss to report and the
    // count stays at 4.
    list.RemoveAllRows();
    EXPECT_EQ(selectionChanges.count(), 4);
}

TEST_F(BookList, SubclassHearsOfTheSelectionAfterTheSignal)
{
    // Signal handler and override write to the same log, so its order shows that outside listeners
    // are told before the subclass's own hook runs.
    class LoadingList : public ListBox
    {
    public:
        QStringList Log;

    protected:
        void OnSelectionChanged() override { Log << "hook"; }
    } loading;
    QObject::connect(&loading, &ListBox::SelectionChanged, [&loading] { loading.Log << "signal"; });
    loading.AddRow("only");

    loading.SetSelectedRowIndex(0);

    EXPECT_THAT(loading.Log, ElementsAre("signal", "hook"));
}

TEST_F(BookList, PaintingHooksPaintCellsEmptyRowsAndHeadings)
{
    const QColor stripe(219, 255, 255);
    const QColor heading(210, 210, 210);
    QList<int> paintedRows;
    QList<int> paintedColumns;
    // Returning false lets the list go on and draw the cell's text over this background.
    list.PaintCellBackground = [&](QPainter& painter, int row, int, const QRect& rect) {
        paintedRows << row;
        if (row % 2 == 0)
            painter.fillRect(rect, stripe);
        return false;
    };
    list.PaintHeaderContent = [&](QPainter& painter, int column, const QRect& rect) {
        paintedColumns << column;
        painter.fillRect(rect, heading);
        return false;
    };
    list.setShowGrid(false);
    AddBook({"Emma"}, 1);
    AddBook({"Dracula"}, 2);
    list.show();

    const QImage image = list.grab().toImage();

    EXPECT_THAT(paintedColumns, ::testing::IsSupersetOf({0, 1, 2, 3}));
    // The list has two rows, but the hook is also asked for rows 2 and 3, so that stripes continue
    // through the empty space below.
    EXPECT_THAT(paintedRows, ::testing::IsSupersetOf({0, 1, 2, 3}));
    // Samples the empty fourth column, where no text can cover the background. Row 2 has no model
    // index and so no rectangle of its own; its place is worked out from the height of row 0. The
    // viewport's offset is added because the image shows the whole widget.
    const auto pixelLeftIn = [&](int row) {
        const QRect cell = list.visualRect(list.model()->index(0, 3));
        const int rowHeight = cell.height();
        return image.pixelColor(list.viewport()->geometry().left() + cell.center().x(),
                                list.viewport()->geometry().top() + row * rowHeight + rowHeight / 2);
    };
    EXPECT_EQ(pixelLeftIn(0), stripe);
    EXPECT_NE(pixelLeftIn(1), stripe);
    EXPECT_EQ(pixelLeftIn(2), stripe); // below the last row
    const QHeaderView* header = list.horizontalHeader();
    // A point near the corner of the heading, away from its text.
    EXPECT_EQ(image.pixelColor(header->geometry().left() + header->sectionViewportPosition(3) + 5,
                               header->geometry().top() + 3),
              heading);
}

// Under a dark palette, text on a light background of the hooks' own is
// drawn in the pen the hook left; a selected row keeps the highlight's.
TEST_F(BookList, PaintingHooksChooseTheTextColourOnTheirBackground)
{
    // The palette's text is light, so it would be hard to read on the pale background unless the
    // hook's pen is used.
    QPalette dark = DarkPalette();
    dark.setColor(QPalette::Highlight, QColor(0x1E, 0x3A, 0x5F));
    list.setPalette(dark);
    list.PaintCellBackground = [](QPainter& painter, int row, int, const QRect& rect) {
        // Row 1 is left alone and has to be readable in the palette's own colours. Row 2 is
        // selected: the hook paints it too, but its text has to suit the highlight and not the
        // black pen.
        if (row != 1) {
            painter.fillRect(rect, QColor(219, 255, 255));
            painter.setPen(Qt::black);
        }
        return false;
    };
    list.PaintHeaderContent = [](QPainter& painter, int, const QRect& rect) {
        painter.fillRect(rect, QColor(210, 210, 210));
        painter.setPen(Qt::black);
        return false;
    };
    AddBook({"Emma"}, 1);
    AddBook({"Dracula"}, 2);
    AddBook({"Walden"}, 3);
    list.show();
    list.SetSelectedRowIndex(2);

    // The viewport is grabbed alone so that visualRect can be used on the image without an offset.
    // The margins taken off below keep cell borders out of the measurement.
    const QImage cells = list.viewport()->grab().toImage();
    for (int row = 0; row < list.RowCount(); ++row)
        EXPECT_GE(TextContrast(cells, list.visualRect(list.model()->index(row, 0)).adjusted(2, 1, -2, -1)),
                  ReadableContrast)
            << "row " << row;
    QHeaderView& header = *list.horizontalHeader();
    EXPECT_GE(TextContrast(header.grab().toImage(), QRect(2, 2, header.sectionSize(0) - 4, header.height() - 4)),
              ReadableContrast);
}

TEST_F(BookList, HeadingHookCanTakeOverTheWholeHeading)
{
    int painted = 0;
    list.PaintHeaderContent = [&](QPainter&, int, const QRect&) {
        ++painted;
        // True tells the list that the heading is finished, so it draws nothing of its own there.
        return true;
    };
    list.show();

    list.grab();

    // At least once for each of the four headings; a repaint may add more.
    EXPECT_GE(painted, 4);
}

TEST_F(BookList, ColumnWidthsFollowTheDescriptionAsTheListResizes)
{
    list.SetColumnWidths("*,*,*,15%");
    list.show();
    list.resize(800, 300);

    // The viewport's width is the measure and not the 800 of the widget, since the frame takes
    // some of it. The star columns absorb the rounding, so the four add up to this width exactly.
    const int available = list.viewport()->width();
    EXPECT_EQ(list.columnWidth(3), qRound(available * 0.15));
    EXPECT_EQ(list.columnWidth(0) + list.columnWidth(1) + list.columnWidth(2) + list.columnWidth(3), available);
}

TEST_F(BookList, RowsHaveOneFixedHeight)
{
    // The line breaks must not make this row taller than the plain one.
    // PaintingHooksPaintCellsEmptyRowsAndHeadings also relies on equal heights.
    list.AddRow(QStringList{"short", "a\nmulti-line\ncell"});
    list.AddRow("plain");

    EXPECT_EQ(list.rowHeight(0), list.rowHeight(1));
    EXPECT_EQ(list.verticalHeader()->sectionResizeMode(0), QHeaderView::Fixed);
}

TEST_F(BookList, TabLeavesTheListForTheNextControl)
{
    // The window owns both children and deletes them, so they are created with plain new.
    QWidget window;
    auto* books = new ListBox(&window);
    auto* next = new QWidget(&window);
    next->setFocusPolicy(Qt::TabFocus);
    books->SetColumnCount(2);
    books->AddRow(QStringList{"Emma", "Austen"});
    window.show();
    QApplication::setActiveWindow(&window);
    // A widget has the keyboard focus only in an active window, so the test waits for that before
    // it sets and checks the focus.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    books->setFocus();
    books->SetSelectedRowIndex(0);
    ASSERT_TRUE(books->hasFocus());

    // By default a Qt table view uses Tab to go to the next cell. Here "Austen" would be next, so
    // the focus must leave although there is a cell to go to.
    QTest::keyClick(books, Qt::Key_Tab);

    EXPECT_TRUE(next->hasFocus());
}
