/*
 * Exercises a segmented button whose presses run Delete, New, Undo or Edit on a table connection,
 * the command being found by counting only those switched on. EditingWindow sets up a bound button
 * over two books, and CommandRun works out from the state left behind which command a press ran.
 * The remaining tests cover captions, opening and closing the window, failing commands, and a
 * button that is bound once or not at all.
 */
#include "bindkit/BookListWindow.h"

#include "bindkit/EditingButton.h"
#include "platform/ui/Segment.h"

#include <gtest/gtest.h>

#include <QSignalSpy>

namespace {

// The members stand in the order of the button's positions, and the cases fill them by position:
// {true, false, false, true} means Delete and Edit.
struct Commands
{
    bool Delete;
    bool New;
    bool Undo;
    bool Edit;
};

// The book list with an editing button showing the given commands. The
// window always adds four segments, so a button with fewer commands has
// segments beyond them. The first book is on show.
struct EditingWindow : BookListWindow
{
    // The base class is constructed before this member, so its Window already exists to serve as
    // parent.
    BindKit::EditingButton* Button = new BindKit::EditingButton(&Window);

    explicit EditingWindow(Commands commands = {true, true, true, true})
    {
        AddBook("The Hobbit", "Tolkien", "Middle-earth", 1);
        AddBook("Dune", "Herbert", "Dune", 1);
        // The button binds to a connection for the same table, so this must be set before Bind, as
        // must the commands and segments that Bind registers with the connection.
        Button->Table = "Books";
        Button->DeleteRow = commands.Delete;
        Button->NewRow = commands.New;
        Button->UndoRowChanges = commands.Undo;
        Button->EditRow = commands.Edit;
        for (const char* caption : {"Delete", "New", "Undo", "Edit"})
            Button->AddSegment(caption, 83);
        Bind();
        // Searching after Bind puts the first book into the bound controls.
        Search->Search();
    }

    void Press(int position) { Button->SegmentAt(position)->click(); }

    // The title field holds a scribble that only Undo puts right; the change
    // check is off, so no command asks about the scribble first.
    void Scribble()
    {
        BookName->setText("scribble");
        Connection->AllowCheckForRowChange = false;
    }

    // Which command the last press ran, read from what it left behind.
    QString CommandRun() const
    {
        // Delete is known by its question alone: no answer has been queued, so the book stays and
        // the other signs do not change.
        if (!Services.DialogRequests().empty())
            return Services.DialogRequests().back().Title == "Delete Record" ? "Delete" : "another dialog";
        // Asked before EditingRow because a row being entered counts as being edited too, and New
        // would be taken for Edit.
        if (Connection->NewRowProperty())
            return "New";
        if (Connection->EditingRow())
            return "Edit";
        // Means Undo only after Scribble; otherwise the title reads "The Hobbit" even when no
        // command ran.
        if (BookName->text() == "The Hobbit")
            return "Undo";
        return "none";
    }
};

// With Delete absent, the commands close up to New, Undo, Edit: position 2 runs Edit and position
// 3 has a segment but no command. Such a press must do nothing to the row and still be signalled.
TEST(EditingButton, PressRunsTheCommandAtItsPositionAmongThePresentOnes)
{
    struct Case
    {
        Commands Present;
        int Position;
        QString Expected;
    };
    const std::vector<Case> cases{
        {{true, true, true, true}, 0, "Delete"},   {{true, true, true, true}, 1, "New"},
        {{true, true, true, true}, 2, "Undo"},     {{true, true, true, true}, 3, "Edit"},
        {{false, true, true, true}, 0, "New"},     {{false, true, true, true}, 1, "Undo"},
        {{false, true, true, true}, 2, "Edit"},    {{false, true, true, true}, 3, "none"},
        {{true, false, false, true}, 1, "Edit"},   {{true, false, false, true}, 2, "none"},
        {{false, false, false, false}, 0, "none"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("position " + std::to_string(c.Position) + " expecting " + c.Expected.toStdString());
        // Each case gets a fresh window because the command changes the very state that CommandRun
        // reads.
        EditingWindow window(c.Present);
        window.Scribble();
        QSignalSpy pressed(window.Button, &SegmentedButton::Pressed);

        window.Press(c.Position);

        EXPECT_EQ(window.CommandRun(), c.Expected);
        EXPECT_EQ(pressed.count(), 1) << "the window hears of every press";
    }
}

TEST(EditingButton, ButtonIndexCountsOnlyThePresentCommandsAndIgnoresCase)
{
    // The button has no segments here, so the indexes come from the switched-on commands alone.
    // Delete is not switched on and gives -1.
    BindKit::EditingButton button;
    button.NewRow = button.UndoRowChanges = button.EditRow = true;

    EXPECT_EQ(button.ButtonIndex("Delete"), -1);
    EXPECT_EQ(button.ButtonIndex("New"), 0);
    EXPECT_EQ(button.ButtonIndex("undo"), 1);
    EXPECT_EQ(button.ButtonIndex("Edit"), 2);
    EXPECT_EQ(button.ButtonIndex("EDIT"), 2);
    // "Done" is a caption the Edit segment wears, not the name of a command.
    EXPECT_EQ(button.ButtonIndex("Done"), -1);
}

TEST(EditingButton, EditSegmentKeepsItsCommandUnderAnyCaption)
{
    EditingWindow window({false, true, true, true});
    window.Button->SetEditButtonCaption("Modify");
    // The fixture captions the segments Delete, New, Undo, Edit, but without the Delete command
    // Edit is third. The segment relabelled is therefore the one that read "Undo".
    EXPECT_EQ(window.Button->SegmentAt(2)->Caption(), "Modify");
    EXPECT_EQ(window.Button->SegmentAt(0)->Caption(), "Delete") << "only the Edit segment is relabelled";

    window.Press(2);
    EXPECT_TRUE(window.Connection->EditingRow());
    EXPECT_EQ(window.Button->SegmentAt(2)->Caption(), "Done");

    window.Press(2);
    EXPECT_FALSE(window.Connection->EditingRow()) << "Done saves";
    // Leaving the edit brings back "Edit", not the "Modify" set earlier.
    EXPECT_EQ(window.Button->SegmentAt(2)->Caption(), "Edit");
}

TEST(EditingButton, OpeningMakesPushButtonsAndDisablesUndo)
{
    EditingWindow window;
    // The selection style and Undo are first set to the opposite of what opening should leave, so
    // the expectations cannot hold by default.
    window.Button->SetSelectionStyle(SegmentedButton::SingleSelection);
    int openings = 0;
    window.Button->OpeningProperty = [&] { ++openings; };
    window.Connection->SetButtonEnabledState(window.Connection->UndoButton, true);

    window.Window.show();

    EXPECT_EQ(window.Button->SelectionStyle(), SegmentedButton::NoSelection);
    EXPECT_FALSE(window.Button->SegmentAt(2)->Enabled());
    EXPECT_TRUE(window.Button->SegmentAt(3)->Enabled());
    EXPECT_EQ(openings, 1);
}

TEST(EditingButton, DatabaseErrorOfACommandIsReportedAndThePressStillReachesTheWindow)
{
    // Done saves and Delete deletes after its question; a connection without
    // a table refuses to bind its window's controls, which both do first.
    struct Case
    {
        int Position;
        // Gets the name of the failed command and returns the message to show. Without a handler a
        // standard message appears; an empty answer suppresses both message and beep.
        std::function<QString(const QString&)> Handler;
        QStringList Messages;
        int Beeps;
        QString CommandSeen;
    };
    const std::vector<Case> cases{
        {3, nullptr, {"An error occurred while attempting to edit or save the row."}, 1, ""},
        {3, [](const QString&) { return QString(); }, {}, 0, "Edit"},
        {3, [](const QString&) { return QString("Not now."); }, {"Not now."}, 1, "Edit"},
        {0, nullptr, {"An error occurred while attempting delete the row."}, 1, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Messages.join("").toStdString());
        EditingWindow window;
        if (c.Position == 3)
            window.Press(3); // now editing, so that the next press is Done
        QString commandSeen;
        if (c.Handler)
            window.Button->Error = [&](const QString& command) {
                commandSeen = command;
                return c.Handler(command);
            };
        // Cleared only after binding and after the press that began the edit, so that the failure
        // falls in the press under test.
        window.Connection->Table.clear();
        window.Services.AnswerDialogWith("Delete");
        // Drops what was recorded so far, leaving only the messages and beeps of the coming press.
        window.Services.Clear();
        QSignalSpy pressed(window.Button, &SegmentedButton::Pressed);

        window.Press(c.Position);

        EXPECT_EQ(window.Services.Messages(), c.Messages);
        const int dialogBeeps = c.Position == 0 ? 1 : 0; // the delete question sounds its own
        // For Delete two beeps are expected in all, the question's and the error's, which leaves 1
        // here.
        EXPECT_EQ(window.Services.BeepCount() - dialogBeeps, c.Beeps);
        EXPECT_EQ(commandSeen, c.CommandSeen);
        EXPECT_EQ(pressed.count(), 1);
    }
}

TEST(EditingButton, ClosingTheWindowAbandonsTheEdit)
{
    EditingWindow window;
    window.Window.show();
    window.Press(3);
    window.BookName->setText("The Hobbit, or There and Back Again");
    ASSERT_TRUE(window.Connection->EditingRow());

    window.Window.close();

    EXPECT_FALSE(window.Connection->EditingRow());
    // The book is looked up by its author, which the abandoned edit did not touch.
    EXPECT_EQ(window.Library.QueryValue("SELECT BookName FROM Books WHERE Author = 'Tolkien'"), "The Hobbit");
}

TEST(EditingButton, UnboundButtonOpensClosesAndPressesWithoutAConnection)
{
    RecordingServices services;
    ScopedServices scope(services);
    QWidget window;
    auto* button = new BindKit::EditingButton(&window);
    // No connection serves this table, so the offer below is declined and Connector stays null
    // through opening, pressing and closing.
    button->Table = "Nowhere";
    button->DeleteRow = button->EditRow = true;
    button->AddSegment("Delete");
    button->AddSegment("Edit");
    auto* connection = new BindKit::TableConnection(&window);
    connection->Table = "Books";
    button->Bind({connection});
    ASSERT_EQ(button->Connector, nullptr);
    QSignalSpy pressed(button, &SegmentedButton::Pressed);

    window.show();
    button->SegmentAt(1)->click();
    window.close();

    EXPECT_EQ(pressed.count(), 1);
    EXPECT_TRUE(services.Messages().isEmpty());
}

TEST(EditingButton, BindsOnceAndRegistersItsSegments)
{
    EditingWindow window({false, true, true, true});
    EXPECT_EQ(window.Button->Connector, window.Connection);
    EXPECT_EQ(window.Connection->EditingButton, window.Button);
    // The member is a variant, and std::get throws, failing the test, if it holds another kind of
    // button. Edit is third among New, Undo and Edit, hence segment 2.
    EXPECT_EQ(std::get<QPointer<Segment>>(window.Connection->EditButton), window.Button->SegmentAt(2));

    auto* other = new BindKit::TableConnection(&window.Window);
    // The table matches, so only the existing binding can be the reason for refusing this
    // connection.
    other->Table = "Books";
    window.Button->Bind({other});
    EXPECT_EQ(window.Button->Connector, window.Connection) << "a bound button ignores later offers";
}

} // namespace
