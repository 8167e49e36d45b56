/*
 * Checks how a TableConnection drives the buttons and entry controls bound to it. Binding puts
 * push buttons, actions and segments into slots, and the connection then enables or captions
 * whatever a slot holds without the caller knowing its kind. The first tests call these methods
 * directly on a connection without rows. The navigation tests load three books and check that a
 * move keeps the row index, the shown fields and the move buttons in step.
 */
#include "bindkit/CheckBox.h"
#include "bindkit/EditingButton.h"
#include "bindkit/NavigationButton.h"
#include "bindkit/TableConnection.h"
#include "bindkit/TextField.h"
#include "bindkit/Toolbar.h"
#include "platform/ui/Segment.h"
#include "support/KitTestWindow.h"
#include "support/RecordingServices.h"
#include "support/TempLibrary.h"

#include <QPushButton>
#include <gtest/gtest.h>

using namespace BindKit;

namespace {

class ButtonStateTest : public ::testing::Test
{
protected:
    RecordingServices Services;
    ScopedServices Scope{Services};
    QWidget Window;
    TableConnection* Connection = new TableConnection(&Window);
};

// Binding goes by position, so the captions must stand in the order Delete, New, Undo, Edit, with
// one for each flag that is on. Passing false for deleteRow means leaving out the first caption
// too.
EditingButton* EditingButtonWith(QWidget& window, bool deleteRow, const QStringList& captions)
{
    auto* button = new EditingButton(&window);
    button->DeleteRow = deleteRow;
    button->NewRow = button->UndoRowChanges = button->EditRow = true;
    for (const QString& caption : captions)
        button->AddSegment(caption);
    return button;
}

} // namespace

TEST_F(ButtonStateTest, EnablingReachesEveryKindOfButtonAndPassesOverAnEmptySlot)
{
    auto* push = new QPushButton(&Window);
    auto* action = new QAction(&Window);
    EditingButton* editing = EditingButtonWith(Window, true, {"Delete", "New", "Undo", "Edit"});

    // A default slot holds no button, and the call must simply do nothing.
    Connection->SetButtonEnabledState(ButtonSlot(), false);
    for (const ButtonSlot& slot : {ButtonSlotFor(push), ButtonSlotFor(action), ButtonSlotFor(editing->SegmentAt(2))}) {
        ASSERT_TRUE(TableConnection::HasButton(slot));
        Connection->SetButtonEnabledState(slot, false);
    }
    EXPECT_FALSE(push->isEnabled());
    EXPECT_FALSE(action->isEnabled());
    EXPECT_FALSE(editing->SegmentAt(2)->Enabled());
    // The segments of one button are switched separately: disabling Undo at 2 leaves New at 1 as
    // it was.
    EXPECT_TRUE(editing->SegmentAt(1)->Enabled());

    // A button that went away with its window reads as no button.
    const ButtonSlot slot = ButtonSlotFor(push);
    // Deleting the button also takes it out of its parent, so the window does not delete it a
    // second time. The slot's QPointer turns null by itself, and the call after the check must
    // cope with that.
    delete push;
    EXPECT_FALSE(TableConnection::HasButton(slot));
    Connection->SetButtonEnabledState(slot, true);
}

TEST_F(ButtonStateTest, EntryControlsBecomeReadOnlyTextOrDisabled)
{
    auto* text = new TextField(&Window);
    auto* check = new CheckBox(&Window);
    // Starts out disabled to show that locking a text field also enables it: the field is held by
    // its read-only state, in which its text can still be selected and copied. A check box has no
    // such state in Qt and is disabled instead.
    text->setEnabled(false);
    Connection->SetEntryControlState(text, false);
    Connection->SetEntryControlState(check, false);
    EXPECT_TRUE(text->isReadOnly());
    EXPECT_TRUE(text->isEnabled());
    EXPECT_FALSE(check->isEnabled());

    Connection->SetEntryControlState(text, true);
    Connection->SetEntryControlState(check, true);
    EXPECT_FALSE(text->isReadOnly());
    EXPECT_TRUE(check->isEnabled());
}

TEST_F(ButtonStateTest, EditingButtonFillsTheSlotsByPosition)
{
    // Without Delete the remaining commands move up by one, so New is segment 0 and Edit is
    // segment 2.
    EditingButton* editing = EditingButtonWith(Window, false, {"New", "Undo", "Edit"});
    Connection->BindEditingButton(editing);
    EXPECT_FALSE(TableConnection::HasButton(Connection->DeleteButton));
    // std::get throws if the slot holds another kind of button, so this checks the kind along with
    // the pointer.
    const auto segmentIn = [](const ButtonSlot& slot) { return std::get<QPointer<Segment>>(slot).data(); };
    EXPECT_EQ(segmentIn(Connection->NewButton), editing->SegmentAt(0));
    EXPECT_EQ(segmentIn(Connection->UndoButton), editing->SegmentAt(1));
    EXPECT_EQ(segmentIn(Connection->EditButton), editing->SegmentAt(2));

    Connection->SetEditButtonCaption(QStringLiteral("Done"));
    EXPECT_EQ(editing->SegmentAt(2)->Caption(), QStringLiteral("Done"));
}

TEST_F(ButtonStateTest, EditCaptionAndIconOnAPushButtonAndAToolbarButton)
{
    auto* push = new QPushButton(QStringLiteral("Edit"), &Window);
    Connection->BindEditButton(push);
    Connection->SetEditButtonCaption(QStringLiteral("Done"));
    EXPECT_EQ(push->text(), QStringLiteral("Done"));

    auto* toolbarButton = new EditToolbarButton(&Window);
    // Binding a second edit button replaces the first in the slot, and the next caption goes to
    // the toolbar button.
    Connection->BindEditButton(toolbarButton);
    Connection->SetEditButtonCaption(QStringLiteral("Fertig"));
    EXPECT_EQ(toolbarButton->text(), QStringLiteral("Fertig"));

    // The cache key changes when an icon's contents are replaced, so equal keys mean the icon was
    // left alone. An empty image must not wipe the present icon.
    const qint64 iconBefore = toolbarButton->icon().cacheKey();
    Connection->SetEditButtonIcon(QImage());
    EXPECT_EQ(toolbarButton->icon().cacheKey(), iconBefore);
    QImage red(8, 8, QImage::Format_ARGB32);
    // A new QImage has uninitialized pixels, so it is filled before use.
    red.fill(Qt::red);
    Connection->SetEditButtonIcon(red);
    EXPECT_NE(toolbarButton->icon().cacheKey(), iconBefore);
}

TEST_F(ButtonStateTest, ToolbarButtonsGoToTheirSlotsByKind)
{
    auto* toolbar = new Toolbar(&Window);
    auto* back = new BackToolbarButton(toolbar);
    auto* edit = new EditToolbarButton(toolbar);
    // A plain action belongs to no slot. It stands between the others to show that it is passed
    // over and that Undo after it is still found.
    auto* other = new QAction(QStringLiteral("Other"), toolbar);
    auto* undo = new UndoToolbarButton(toolbar);
    toolbar->addAction(back);
    toolbar->addAction(edit);
    toolbar->addAction(other);
    toolbar->addAction(undo);
    Connection->BindToolbar(toolbar);
    EXPECT_EQ(Connection->Toolbar, toolbar);
    EXPECT_EQ(std::get<QPointer<QAction>>(Connection->BackButton), back);
    EXPECT_EQ(std::get<QPointer<QAction>>(Connection->EditButton), edit);
    EXPECT_EQ(std::get<QPointer<QAction>>(Connection->UndoButton), undo);
    EXPECT_FALSE(TableConnection::HasButton(Connection->NewButton));
}

TEST_F(ButtonStateTest, FocusGoesToTheFirstTextControlAndNowhereWithoutOne)
{
    // No control has been picked yet, so the pointer is null and the call must have no effect.
    Connection->SetFocusToFirstControl();
    auto* text = new TextField(&Window);
    Connection->firstBindKitDesktopControlInTabOrder = text;
    Window.show();
    Connection->SetFocusToFirstControl();
    // Asks the window and not the application: focusWidget names the child that would have the
    // focus, even if the test's window never becomes the active one.
    EXPECT_EQ(Window.focusWidget(), text);
}

namespace {

// A connection navigating the three Sherlock Holmes books without a list,
// with four move buttons and a navigation button showing every move.
class NavigationTest : public ::testing::Test
{
protected:
    // The order matters: controls and move buttons are bound first and the rows are queried last,
    // since loading the first row is what fills the fields and sets the state of the buttons.
    NavigationTest()
    {
        Window.Connection->BindAllControls(&Window);
        // A reference to the pointer, so that the new buttons end up in the array.
        for (QPushButton*& button : Moves)
            button = new QPushButton(&Window);
        Window.Connection->BindMoveToFirstRowButton(Moves[0]);
        Window.Connection->BindMoveToPreviousRowButton(Moves[1]);
        Window.Connection->BindMoveToNextRowButton(Moves[2]);
        Window.Connection->BindMoveToLastRowButton(Moves[3]);
        // The condition on SeriesNumber leaves three rows, at indexes 0 to 2, and the sorting
        // fixes which title stands at which index.
        Window.Connection->QueryRows(Window.Connection->Connection->SelectSQL(QStringLiteral(
            "SELECT * FROM Books WHERE Series = 'Sherlock Holmes' AND SeriesNumber < 4 ORDER BY SeriesNumber")));
    }

    std::vector<bool> MovesEnabled() const
    {
        return {Moves[0]->isEnabled(), Moves[1]->isEnabled(), Moves[2]->isEnabled(), Moves[3]->isEnabled()};
    }

    RecordingServices Services;
    ScopedServices Scope{Services};
    TempLibrary Library;
    // Declared after Library, whose path it needs, and destroyed before it.
    KitTestWindow Window{Library.Path()};
    QPushButton* Moves[4] = {};
};

} // namespace

TEST_F(NavigationTest, MovesThroughTheRowsAndEnablesTheMovesByPosition)
{
    // At index 0 there is nothing before the row, so first and previous are off while next and
    // last are on.
    EXPECT_EQ(MovesEnabled(), (std::vector<bool>{false, false, true, true}));
    EXPECT_EQ(Window.txtBookName->text(), QStringLiteral("A Study in Scarlet"));

    Window.Connection->MoveToLastRow();
    EXPECT_EQ(Window.Connection->CurrentRowIndex, 2);
    EXPECT_EQ(Window.txtBookName->text(), QStringLiteral("The Adventures of Sherlock Holmes"));
    EXPECT_EQ(MovesEnabled(), (std::vector<bool>{true, true, false, false}));

    // Loading a row sets the key value again; at the last row nothing loads.
    Window.Connection->PrimaryKeyValue = QVariant();
    Window.Connection->MoveToNextRow();
    EXPECT_EQ(Window.Connection->CurrentRowIndex, 2);
    EXPECT_FALSE(Window.Connection->PrimaryKeyValue.isValid());

    Window.Connection->MoveToPreviousRow();
    EXPECT_EQ(Window.txtBookName->text(), QStringLiteral("The Sign of the Four"));
    EXPECT_EQ(Window.Connection->PrimaryKeyValue.toLongLong(), 5);
    // Row 1 of 0 to 2 has neighbours on both sides, so all four moves are on.
    EXPECT_EQ(MovesEnabled(), (std::vector<bool>{true, true, true, true}));
    EXPECT_TRUE(Window.Command(QStringLiteral("Edit"))->Enabled());
    EXPECT_TRUE(Window.Command(QStringLiteral("Delete"))->Enabled());
}

TEST_F(NavigationTest, MovingAwayFromUnsavedChangesAsksFirst)
{
    // Goes to row 1 first, so that there is a previous row to move to.
    Window.Connection->MoveToNextRow();
    Window.Press(QStringLiteral("Edit"));
    Window.txtAuthor->setText(QStringLiteral("A. C. Doyle"));

    // The answer is set before the move because the question is asked and answered within it.
    // Cancel must leave everything as it was: the row, the typed text and the open edit.
    Services.AnswerDialogWith(QStringLiteral("Cancel"));
    Window.Connection->MoveToPreviousRow();
    EXPECT_EQ(Services.DialogRequests().size(), 1u);
    EXPECT_EQ(Window.Connection->CurrentRowIndex, 1);
    EXPECT_EQ(Window.txtAuthor->text(), QStringLiteral("A. C. Doyle"));
    EXPECT_TRUE(Window.Connection->EditingRow());

    // Continue gives up the typed author, and the move then goes from row 1 to row 0.
    Services.AnswerDialogWith(QStringLiteral("Continue"));
    Window.Connection->MoveToPreviousRow();
    EXPECT_EQ(Window.Connection->CurrentRowIndex, 0);
    EXPECT_EQ(Window.txtBookName->text(), QStringLiteral("A Study in Scarlet"));
    // The edit of the row left behind is over and rolled back.
    EXPECT_FALSE(Window.Connection->EditingRow());
    EXPECT_FALSE(Window.Connection->TransactionActive());
    EXPECT_EQ(Window.Command(QStringLiteral("Edit"))->Caption(), QStringLiteral("Edit"));
}

TEST_F(NavigationTest, NavigationButtonSegmentsFollowThePresentMoves)
{
    auto* navigation = new NavigationButton(&Window);
    // With just these two moves switched on, Previous is segment 0 and Next is segment 1. The
    // segments are counted over the moves present and not over all four.
    navigation->PreviousRow = navigation->NextRow = true;
    navigation->AddSegment(QStringLiteral("Previous"));
    navigation->AddSegment(QStringLiteral("Next"));
    Window.Connection->BindNavigationButton(navigation);

    Window.Connection->MoveToFirstRow();
    EXPECT_FALSE(navigation->SegmentAt(0)->Enabled());
    EXPECT_TRUE(navigation->SegmentAt(1)->Enabled());
    Window.Connection->MoveToLastRow();
    EXPECT_TRUE(navigation->SegmentAt(0)->Enabled());
    EXPECT_FALSE(navigation->SegmentAt(1)->Enabled());
}
