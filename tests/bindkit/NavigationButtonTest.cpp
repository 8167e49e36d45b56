/*
 * Checks that a press on a navigation button moves its table connection by the right step. A
 * segment's position counts only the moves that are switched on, in the order first, previous,
 * next, last, so one position can mean different moves. NavigationWindow sets this up in a fixed
 * order: books, button settings and segments, then Bind, then the query that loads the rows. The
 * other tests cover the style and the opening call on first show, and the tie between button and
 * connection.
 */
#include "bindkit/BookListWindow.h"

#include "bindkit/NavigationButton.h"
#include "platform/ui/Segment.h"

#include <gtest/gtest.h>

#include <QSignalSpy>

namespace {

struct Moves
{
    bool First;
    bool Previous;
    bool Next;
    bool Last;
};

// A connection moving over four books without a result list, and a
// navigation button with four segments showing the given moves.
struct NavigationWindow : BookListWindow
{
    BindKit::NavigationButton* Button = new BindKit::NavigationButton(&Window);

    explicit NavigationWindow(Moves moves)
    {
        // Already in alphabetical order, so with ORDER BY BookName a row's index is its place in
        // this list.
        for (const char* name : {"Dune", "Emma", "Frankenstein", "The Hobbit"})
            AddBook(name, QVariant(), QVariant(), QVariant());
        // Navigation is for a connection that has no result list.
        delete List;
        delete Search;
        Button->Table = "Books";
        Button->FirstRow = moves.First;
        Button->PreviousRow = moves.Previous;
        Button->NextRow = moves.Next;
        Button->LastRow = moves.Last;
        // Four segments whatever the moves, so some cases can press one that has no move.
        for (int i = 0; i < 4; ++i)
            Button->AddSegment(QString::number(i));
        Bind();
        Connection->QueryRows(Database->SelectSQL("SELECT * FROM Books ORDER BY BookName"));
    }
};

TEST(NavigationButton, PressMovesByTheSegmentsPresentMove)
{
    struct Case
    {
        Moves Present;
        int StartIndex;
        int Position;
        int ExpectedIndex;
    };
    // With next and last alone, from index 1: position 0 is next and gives 2, position 1 is last
    // and gives 3, and position 2 has no move, so the index stays 1.
    const std::vector<Case> cases{
        {{true, true, true, true}, 2, 0, 0},     {{true, true, true, true}, 2, 1, 1},
        {{true, true, true, true}, 1, 2, 2},     {{true, true, true, true}, 1, 3, 3},
        {{false, false, true, true}, 1, 0, 2},   {{false, false, true, true}, 1, 1, 3},
        {{false, false, true, true}, 1, 2, 1},   {{false, true, true, false}, 2, 0, 1},
        {{false, true, true, false}, 2, 1, 3},   {{false, true, true, false}, 2, 3, 2},
        {{false, false, false, false}, 1, 0, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("start " + std::to_string(c.StartIndex) + ", position " + std::to_string(c.Position));
        NavigationWindow window(c.Present);
        // The query leaves the first row current, so StartIndex steps reach the wanted row; the
        // ASSERT confirms it before the press.
        for (int i = 0; i < c.StartIndex; ++i)
            window.Connection->MoveToNextRow();
        ASSERT_EQ(window.Connection->CurrentRowIndex, c.StartIndex);
        QSignalSpy pressed(window.Button, &SegmentedButton::Pressed);

        window.Button->SegmentAt(c.Position)->click();

        EXPECT_EQ(window.Connection->CurrentRowIndex, c.ExpectedIndex);
        const QStringList names{"Dune", "Emma", "Frankenstein", "The Hobbit"};
        EXPECT_EQ(window.BookName->text(), names[c.ExpectedIndex]);
        EXPECT_EQ(pressed.count(), 1) << "the window hears of every press";
    }
}

TEST(NavigationButton, OpeningMakesPushButtonsAndTellsTheWindowOnce)
{
    NavigationWindow window({true, true, true, true});
    int openings = 0;
    window.Button->OpeningProperty = [&] { ++openings; };

    window.Window.show();
    window.Window.hide();
    window.Window.show();

    EXPECT_EQ(window.Button->SelectionStyle(), SegmentedButton::NoSelection);
    EXPECT_EQ(openings, 1);
}

TEST(NavigationButton, BindsOnceAndRegistersItself)
{
    NavigationWindow window({true, false, false, true});
    EXPECT_EQ(window.Button->Connector, window.Connection);
    EXPECT_EQ(window.Connection->NavigationButton, window.Button);

    auto* other = new BindKit::TableConnection(&window.Window);
    other->Table = "Books";
    // A second Bind, to another connection on the same table, must not replace the first.
    window.Button->Bind({other});
    EXPECT_EQ(window.Button->Connector, window.Connection);

    BindKit::NavigationButton unbound;
    unbound.NextRow = true;
    unbound.AddSegment("Next");
    unbound.Bind({});
    QSignalSpy pressed(&unbound, &SegmentedButton::Pressed);
    unbound.SegmentAt(0)->click();
    EXPECT_EQ(pressed.count(), 1) << "without a connection a press moves nothing and still reports";
}

} // namespace
