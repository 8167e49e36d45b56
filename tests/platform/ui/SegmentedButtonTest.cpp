/*
 * Tests a row of segments that act as push buttons, as an exclusive choice or as independent
 * toggles. Real mouse and key events go to the segments, and the tests read back the selection or
 * a log. RecordingButton writes that log from the subclass hooks and the Pressed signal, which
 * makes their relative order visible. The last tests follow the Opening and Closing hooks as the
 * surrounding window is shown, hidden, closed or destroyed.
 */
#include "platform/ui/SegmentedButton.h"
#include "platform/ui/Segment.h"

#include <QAccessible>
#include <QCloseEvent>
#include <QSignalSpy>
#include <QTest>
#include <gmock/gmock.h>
#include <memory>

using ::testing::ElementsAre;

namespace {
// Records the hooks a subclass sees, with the window's signal in between,
// into a log that may outlive the button.
class RecordingButton : public SegmentedButton
{
public:
    // Connecting here, after the base class is built, puts the signal in the same log as the
    // hooks. Using the button as context ends the connection with it.
    explicit RecordingButton(QStringList& log, QWidget* parent = nullptr) : SegmentedButton(parent), Log(log)
    {
        connect(this, &SegmentedButton::Pressed, this,
                [this](int index) { Log << QStringLiteral("Pressed signal %1").arg(index); });
    }

    // A reference, so the caller's list must outlive the button: Closing may still write to it
    // while the window is being destroyed.
    QStringList& Log;

protected:
    void OnPressed(int index) override { Log << QStringLiteral("OnPressed %1").arg(index); }
    void Opening() override { Log << "Opening"; }
    void Closing() override { Log << "Closing"; }
};

// A window that may refuse to close.
class Window : public QWidget
{
public:
    bool AcceptClose = true;

protected:
    // Ignoring the event is how a Qt widget refuses to close; close() then leaves the window as it
    // was.
    void closeEvent(QCloseEvent* event) override { event->setAccepted(AcceptClose); }
};

// The tests address these segments by position: 0 Delete, 1 New, 2 Undo, 3 Edit.
void AddEditingSegments(SegmentedButton& button)
{
    for (const char* caption : {"Delete", "New", "Undo", "Edit"})
        button.AddSegment(caption, 83);
}

QList<bool> SelectedStates(const SegmentedButton& button)
{
    QList<bool> states;
    for (int index = 0; index < button.SegmentCount(); ++index)
        states << button.SegmentAt(index)->Selected();
    return states;
}
} // namespace

TEST(SegmentedButton, SegmentsKeepTheirCaptionsWidthsAndOwner)
{
    SegmentedButton button;
    AddEditingSegments(button);

    EXPECT_EQ(button.SegmentCount(), 4);
    EXPECT_EQ(button.LastSegmentIndex(), 3);
    EXPECT_EQ(button.SegmentAt(3)->Caption(), "Edit");
    EXPECT_EQ(button.SegmentAt(3)->Width(), 83);
    EXPECT_EQ(&button.SegmentAt(2)->Owner(), &button);
    EXPECT_EQ(button.SegmentAt(2)->Index(), 2);
    // One past the end and below zero both answer null, so callers can probe an index without
    // checking the count first.
    EXPECT_EQ(button.SegmentAt(4), nullptr);
    EXPECT_EQ(button.SegmentAt(-1), nullptr);
}

TEST(SegmentedButton, PressingASegmentCallsTheHookThenSignalsItsIndex)
{
    QStringList log;
    RecordingButton button(log);
    AddEditingSegments(button);
    button.show();
    // Showing the button has already logged "Opening"; dropping it leaves just the presses to
    // compare.
    log.clear();

    QTest::mouseClick(button.SegmentAt(1), Qt::LeftButton);
    // The second press comes from the keyboard, to show that it takes the same path as a click:
    // hook first, then signal.
    button.SegmentAt(3)->setFocus();
    QTest::keyClick(button.SegmentAt(3), Qt::Key_Space);

    EXPECT_THAT(log, ElementsAre("OnPressed 1", "Pressed signal 1", "OnPressed 3", "Pressed signal 3"));
}

TEST(SegmentedButton, DisabledSegmentCannotBePressed)
{
    QStringList log;
    RecordingButton button(log);
    AddEditingSegments(button);
    button.show();
    log.clear();

    button.SegmentAt(2)->SetEnabled(false);
    QTest::mouseClick(button.SegmentAt(2), Qt::LeftButton);
    // Tries a press from code as well, since that does not pass through mouse handling.
    button.SegmentAt(2)->click();

    EXPECT_FALSE(button.SegmentAt(2)->Enabled());
    EXPECT_TRUE(log.isEmpty());
}

TEST(SegmentedButton, SegmentKeepsItsOwnEnabledSettingWhileTheButtonIsDisabled)
{
    SegmentedButton button;
    AddEditingSegments(button);
    button.SegmentAt(0)->SetEnabled(false);

    // Enabled answers the segment's own setting, whereas Qt's isEnabled also turns false when a
    // parent is disabled. Segment 1 therefore still reports Enabled here.
    button.setEnabled(false);
    EXPECT_TRUE(button.SegmentAt(1)->Enabled());
    EXPECT_FALSE(button.SegmentAt(0)->Enabled());

    // Enabling the button must not sweep segment 0 along, because that one was disabled on its own
    // account.
    button.setEnabled(true);
    EXPECT_TRUE(button.SegmentAt(1)->isEnabled());
    EXPECT_FALSE(button.SegmentAt(0)->isEnabled());
}

TEST(SegmentedButton, NoSelectionActsAsPushButtons)
{
    SegmentedButton button;
    AddEditingSegments(button);
    // Selected while the default style still allows it, so the change of style below has a
    // selection to clear.
    button.SegmentAt(1)->SetSelected(true);
    button.show();

    button.SetSelectionStyle(SegmentedButton::NoSelection);
    QTest::mouseClick(button.SegmentAt(0), Qt::LeftButton);
    QTest::mouseClick(button.SegmentAt(3), Qt::LeftButton);
    // Selecting from code has no effect either under this style.
    button.SegmentAt(2)->SetSelected(true);

    EXPECT_EQ(button.SelectionStyle(), SegmentedButton::NoSelection);
    EXPECT_THAT(SelectedStates(button), ElementsAre(false, false, false, false));
}

TEST(SegmentedButton, SingleSelectionKeepsExactlyThePressedSegmentSelected)
{
    // No style is set, so this also pins single selection as the default.
    SegmentedButton button;
    AddEditingSegments(button);
    button.show();

    QTest::mouseClick(button.SegmentAt(1), Qt::LeftButton);
    QTest::mouseClick(button.SegmentAt(3), Qt::LeftButton);
    // Pressing the selected segment again must leave it selected; a plain toggle would end with
    // none.
    QTest::mouseClick(button.SegmentAt(3), Qt::LeftButton);
    EXPECT_THAT(SelectedStates(button), ElementsAre(false, false, false, true));

    button.SegmentAt(0)->SetSelected(true);
    EXPECT_THAT(SelectedStates(button), ElementsAre(true, false, false, false));

    // Code may clear the selection altogether, which a press cannot do in this style.
    button.SegmentAt(0)->SetSelected(false);
    EXPECT_THAT(SelectedStates(button), ElementsAre(false, false, false, false));
}

TEST(SegmentedButton, MultipleSelectionTogglesEachSegment)
{
    SegmentedButton button;
    AddEditingSegments(button);
    button.SetSelectionStyle(SegmentedButton::MultipleSelection);
    button.show();

    QTest::mouseClick(button.SegmentAt(0), Qt::LeftButton);
    QTest::mouseClick(button.SegmentAt(2), Qt::LeftButton);
    QTest::mouseClick(button.SegmentAt(3), Qt::LeftButton);
    // The second press on segment 3 undoes the first, while segments 0 and 2 keep their state.
    QTest::mouseClick(button.SegmentAt(3), Qt::LeftButton);

    EXPECT_THAT(SelectedStates(button), ElementsAre(true, false, true, false));
}

TEST(SegmentedButton, CaptionChangeIsShownAndAnnouncedLiterally)
{
    SegmentedButton button;
    AddEditingSegments(button);

    button.SegmentAt(3)->SetCaption("Done");
    EXPECT_EQ(button.SegmentAt(3)->Caption(), "Done");
    EXPECT_EQ(button.SegmentAt(3)->text(), "Done");

    // Qt reads a single ampersand in button text as a mnemonic marker. Both the caption and the
    // name given to screen readers must nevertheless keep it as written.
    button.SegmentAt(0)->SetCaption("Save & Close");
    EXPECT_EQ(button.SegmentAt(0)->Caption(), "Save & Close");
    QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(button.SegmentAt(0));
    ASSERT_NE(accessible, nullptr);
    EXPECT_EQ(accessible->text(QAccessible::Name), "Save & Close");
    // The same accessible interface is asked again after the change, so its role has to follow the
    // current selection style.
    button.SetSelectionStyle(SegmentedButton::NoSelection);
    EXPECT_EQ(accessible->role(), QAccessible::Button);
}

TEST(SegmentedButton, SegmentsAreTabStopsUnlessTurnedOff)
{
    SegmentedButton button;
    button.AddSegment("First");
    EXPECT_TRUE(button.SegmentAt(0)->focusPolicy() & Qt::TabFocus);

    // The setting must reach the segment already there and also the one added afterwards.
    button.SetTabStop(false);
    button.AddSegment("Second");
    EXPECT_FALSE(button.SegmentAt(0)->focusPolicy() & Qt::TabFocus);
    EXPECT_FALSE(button.SegmentAt(1)->focusPolicy() & Qt::TabFocus);
}

TEST(SegmentedButton, OpeningRunsOnceOnFirstShow)
{
    QStringList log; // outlives the window and its button
    Window window;
    // The window is the parent and deletes the button, so no pointer is kept.
    new RecordingButton(log, &window);
    EXPECT_TRUE(log.isEmpty());

    window.show();
    // Hiding and showing again must not count as a second opening.
    window.hide();
    window.show();

    EXPECT_THAT(log, ElementsAre("Opening"));
}

TEST(SegmentedButton, ClosingRunsOnceWhenTheWindowAcceptsItsClose)
{
    QStringList log; // outlives the window and its button
    Window window;
    new RecordingButton(log, &window);
    window.show();

    // Neither hiding the window nor a close that it refuses may run Closing.
    window.hide();
    window.AcceptClose = false;
    window.close();
    EXPECT_THAT(log, ElementsAre("Opening"));

    window.show();
    window.AcceptClose = true;
    window.close();
    // A window that was closed can be shown and closed again; neither hook runs a second time.
    window.show();
    window.close();
    EXPECT_THAT(log, ElementsAre("Opening", "Closing"));
}

TEST(SegmentedButton, ClosingRunsWhenTheWindowIsDestroyedWithoutClosing)
{
    QStringList log;
    {
        // Held by pointer in an inner scope, so that the window is destroyed before the log is
        // checked, without close() having been called. The entry comes from the override, so the
        // hook must run before the subclass part of the button is gone.
        auto window = std::make_unique<Window>();
        new RecordingButton(log, window.get());
        window->show();
    }
    EXPECT_THAT(log, ElementsAre("Opening", "Closing"));
}

TEST(SegmentedButton, ClosingRunsWhenTheButtonItselfIsClosed)
{
    QStringList log; // outlives the window and its button
    Window window;
    auto* button = new RecordingButton(log, &window);
    window.show();

    // Closes the child widget alone while its window stays open.
    button->close();

    EXPECT_THAT(log, ElementsAre("Opening", "Closing"));
}
