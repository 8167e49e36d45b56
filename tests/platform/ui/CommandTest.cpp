/*
 * Checks how one Command keeps the buttons sharing it in step. Caption, enabled state and keys go
 * from the command to a QPushButton and a Segment, and a change made through the segment goes back
 * to the command and on to the other button. Later tests cut the tie, by deleting the command or
 * giving the segment another one, and check what the segment keeps.
 */
#include "platform/ui/Command.h"
#include "platform/ui/Segment.h"
#include "platform/ui/SegmentedButton.h"

#include <QMenu>
#include <QPushButton>
#include <QSignalSpy>
#include <gtest/gtest.h>
#include <memory>

namespace {

// A push button and a segment sharing one command, as a window's button and
// its menu item do.
struct SharedCommand
{
    // Declared first because the members below are built with it as their parent. It also deletes
    // them, so the plain pointers need no clean-up.
    QWidget Window;
    QPushButton* Button = new QPushButton(QStringLiteral("Print"), &Window);
    SegmentedButton* Segments = new SegmentedButton(&Window);
    Segment* Edit = Segments->AddSegment(QStringLiteral("Edit"));
    Command* Shared = new Command(QStringLiteral("Edit"), &Window);

    SharedCommand()
    {
        Shared->Attach(*Button);
        Edit->SetCommand(*Shared);
    }
};

} // namespace

TEST(Command, ButtonsShowItsCaptionStateAndKeysAndFollowEveryChange)
{
    SharedCommand shared;
    EXPECT_EQ(shared.Button->text(), "Edit") << "the command's caption replaces the button's";
    EXPECT_TRUE(shared.Button->toolTip().isEmpty()) << "no keys, no tooltip";

    // The order matters: the keys are set while the caption is still "Edit", so the tooltip goes
    // on saying "Edit" after the caption changes.
    shared.Shared->SetKeys({QKeySequence(Qt::CTRL | Qt::Key_E), QKeySequence(Qt::Key_F2)});
    shared.Edit->SetCaption(QStringLiteral("Save & Close"));
    shared.Edit->SetEnabled(false);

    for (const QAbstractButton* button :
         {static_cast<QAbstractButton*>(shared.Button), static_cast<QAbstractButton*>(shared.Edit)}) {
        // A single & in a button's text marks the shortcut letter, so the caption's own & has to
        // be doubled.
        EXPECT_EQ(button->text(), "Save && Close") << "shown literally";
        EXPECT_FALSE(button->isEnabled());
        EXPECT_EQ(button->toolTip(),
                  "Edit (" + QKeySequence(Qt::CTRL | Qt::Key_E).toString(QKeySequence::NativeText) + ")")
            << "the tooltip names the first key under the caption it was given with";
    }
    EXPECT_EQ(shared.Shared->Caption(), "Save & Close");
    EXPECT_EQ(shared.Edit->Caption(), "Save & Close");
    EXPECT_FALSE(shared.Shared->isEnabled());
    EXPECT_EQ(shared.Shared->shortcuts().size(), 2);
}

TEST(Command, MenuTextFollowsTheCaptionUnlessItHasItsOwn)
{
    Command edit(QStringLiteral("Edit"), nullptr);
    EXPECT_EQ(edit.text(), "&Edit");
    edit.SetCaption(QStringLiteral("Done"));
    EXPECT_EQ(edit.text(), "&Done");
    edit.SetCaption(QStringLiteral("Q&A"));
    // The first & marks Q as the menu's shortcut letter; the doubled one is the caption's.
    EXPECT_EQ(edit.text(), "&Q&&A") << "the caption's own & is no mark";

    Command print(QStringLiteral("Print All Books"), nullptr);
    print.SetMenuText(QStringLiteral("&Print All Books…"));
    print.SetCaption(QStringLiteral("Print"));
    EXPECT_EQ(print.text(), "&Print All Books…");
    EXPECT_EQ(print.Caption(), "Print");
}

// Choosing the command presses its button, once, and only while enabled;
// pressing the button does not choose the command again.
TEST(Command, ChoosingItPressesEachButtonOnce)
{
    SharedCommand shared;
    QSignalSpy buttonClicks(shared.Button, &QAbstractButton::clicked);
    QSignalSpy segmentPresses(shared.Segments, &SegmentedButton::Pressed);
    QSignalSpy chosen(shared.Shared, &QAction::triggered);

    shared.Shared->trigger();
    EXPECT_EQ(buttonClicks.count(), 1);
    EXPECT_EQ(segmentPresses.count(), 1);

    shared.Button->click();
    EXPECT_EQ(chosen.count(), 1) << "a press is no choice of the command";

    shared.Shared->setEnabled(false);
    shared.Shared->trigger();
    // One click came from the first trigger and one from click(); the trigger on the disabled
    // command added none.
    EXPECT_EQ(buttonClicks.count(), 2);
    EXPECT_EQ(segmentPresses.count(), 1);
}

TEST(Command, ASegmentGoesOnAsItWasWhenItsCommandGoes)
{
    SharedCommand shared;
    shared.Edit->SetCaption(QStringLiteral("Done"));
    shared.Edit->SetEnabled(false);

    // A deleted QObject leaves its parent's list of children, so Window does not delete it again.
    delete shared.Shared;

    EXPECT_EQ(shared.Edit->Caption(), "Done");
    EXPECT_FALSE(shared.Edit->Enabled());
    // With the command gone, the segment must act on its own state here and not through the old
    // pointer.
    shared.Edit->SetEnabled(true);
    EXPECT_TRUE(shared.Edit->isEnabled());
}

TEST(Command, ASegmentGivenAnotherCommandLeavesTheFirst)
{
    SharedCommand shared;
    // Destroyed before shared, as it is declared later, so the segment outlives this command too.
    Command other(QStringLiteral("Other"), nullptr);
    shared.Edit->SetCommand(other);

    shared.Shared->setEnabled(false);
    shared.Shared->SetCaption(QStringLiteral("Done"));

    EXPECT_TRUE(shared.Edit->isEnabled());
    EXPECT_EQ(shared.Edit->Caption(), "Other");
    EXPECT_EQ(shared.Edit->text(), "Other");
    EXPECT_EQ(&shared.Edit->SegmentCommand(), &other);
}
