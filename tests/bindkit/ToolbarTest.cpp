/*
 * Checks the data toolbar of a book window: which buttons it makes, when it makes them and what a
 * press does. The toolbar's settings are put in first, the deferred calls then make the buttons
 * from them, and binding joins the toolbar to the connection whose table it names. A press runs
 * the button's command on that connection and then emits Pressed, unless the command failed. The
 * tests run the deferred calls themselves, so the state before the buttons exist can be checked
 * too.
 */
#include "bindkit/BookListWindow.h"
#include "platform/files/ResourcesFolder.h"

#include "bindkit/Toolbar.h"
#include "platform/ui/NamedPictures.h"

#include <gtest/gtest.h>

#include <QSignalSpy>

namespace {

using namespace BindKit;

// The pictures delivered with the build, for the duration of a test.
struct BuildPictures
{
    BuildPictures() { SetResourcesFolder(TOMEKEEP_BINARY_DIR "/Resources"); }
    ~BuildPictures() { SetResourcesFolder({}); }
};

// The book list with a data toolbar carrying all four commands; the first
// book is on show once the toolbar has made its buttons.
struct ToolbarWindow : BookListWindow
{
    BuildPictures Pictures;
    Toolbar* Bar = new Toolbar(&Window);

    ToolbarWindow()
    {
        AddBook("The Hobbit", "Tolkien", "Middle-earth", 1);
        AddBook("Dune", "Herbert", "Dune", 1);
        Bar->Table = "Books";
        Bar->DeleteButton = Bar->NewButton = Bar->UndoButton = Bar->EditButton = true;
    }

    // The deferred calls make the buttons, the binding joins them to the connection, and the
    // search puts the first book on show. Clearing comes last, so that a test finds only the calls
    // it causes itself.
    void Open()
    {
        Services.RunDeferredCalls();
        Bind();
        Search->Search();
        Services.Clear();
    }

    // Gives the first button of the type, or null when the toolbar has none. Tests use the result
    // unchecked, so they ask only for buttons whose flags are on.
    template <typename Button>
    Button* Find() const
    {
        for (int i = 0; i < Bar->Count(); ++i)
            if (auto* button = qobject_cast<Button*>(Bar->ButtonAt(i)))
                return button;
        return nullptr;
    }
};

bool ShowsPicture(const QAction& button, const QImage& picture)
{
    // Pixmaps keep their pixels premultiplied; compare in that form.
    const QImage shown = button.icon().pixmap(picture.size()).toImage();
    constexpr QImage::Format format = QImage::Format_ARGB32_Premultiplied;
    return shown.convertToFormat(format) == picture.convertToFormat(format);
}

TEST(Toolbar, MakesItsButtonsOnTheNextPassInFixedOrder)
{
    ToolbarWindow window;
    EXPECT_EQ(window.Bar->Count(), 0) << "the window's settings are not in place yet";
    // Both calls are still waiting here, so the flags set in the constructor of ToolbarWindow come
    // in time although the toolbar already exists.
    EXPECT_EQ(window.Services.PendingCallDelays(), (std::vector<int>{100, 0}));

    window.Services.RunDeferredCalls();

    ASSERT_EQ(window.Bar->Count(), 4);
    const QStringList captions{window.Bar->ButtonAt(0)->text(), window.Bar->ButtonAt(1)->text(),
                               window.Bar->ButtonAt(2)->text(), window.Bar->ButtonAt(3)->text()};
    EXPECT_EQ(captions, (QStringList{"Delete", "New", "Undo", "Edit"}));
    EXPECT_TRUE(qobject_cast<DeleteToolbarButton*>(window.Bar->ButtonAt(0)));
    EXPECT_TRUE(qobject_cast<NewToolbarButton*>(window.Bar->ButtonAt(1)));
    EXPECT_TRUE(qobject_cast<UndoToolbarButton*>(window.Bar->ButtonAt(2)));
    EXPECT_TRUE(qobject_cast<EditToolbarButton*>(window.Bar->ButtonAt(3)));
    const std::vector<bool> enabled{window.Bar->ButtonAt(0)->isEnabled(), window.Bar->ButtonAt(1)->isEnabled(),
                                    window.Bar->ButtonAt(2)->isEnabled(), window.Bar->ButtonAt(3)->isEnabled()};
    EXPECT_EQ(enabled, (std::vector<bool>{true, false, false, true}));
    EXPECT_EQ(window.Bar->ButtonAt(4), nullptr);
}

TEST(Toolbar, EachButtonShowsItsPictureAndCaption)
{
    BuildPictures pictures;
    struct Case
    {
        std::unique_ptr<ToolbarButton> Button;
        QImage Picture;
        QString Caption;
        QString ErrorMessage;
    };
    Case cases[] = {
        {std::make_unique<BackToolbarButton>(), backicon(), "Back", ""},
        {std::make_unique<DeleteToolbarButton>(), minusicon(), "Delete", "An error occurred while attempting delete."},
        {std::make_unique<EditToolbarButton>(), editicon(), "Edit",
         "An error occurred while attempting to edit or save."},
        {std::make_unique<NewToolbarButton>(), plusicon(), "New", ""},
        {std::make_unique<UndoToolbarButton>(), undoicon(), "Undo",
         "An error occurred while attempting undo the changes you made."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Caption.toStdString());
        // Two null images compare as equal, so without this a picture that failed to load would
        // count as shown.
        ASSERT_FALSE(c.Picture.isNull());
        EXPECT_TRUE(ShowsPicture(*c.Button, c.Picture));
        EXPECT_EQ(c.Button->text(), c.Caption);
        EXPECT_EQ(c.Button->DefaultCaption, c.Caption);
        EXPECT_EQ(c.Button->ErrorMessage, c.ErrorMessage);
    }
}

TEST(Toolbar, WindowLocalizesEachButtonBeforeItIsAdded)
{
    ToolbarWindow window;
    window.Bar->NewButton = window.Bar->DeleteButton = false;
    QStringList seen;
    // Runs for each button just before it is added, so Count gives the buttons already there: 0
    // for Undo, 1 for Edit. A caption set here is kept when the button is added.
    window.Bar->Localize = [&](ToolbarButton* button) {
        seen << QString("%1 at %2").arg(button->DefaultCaption).arg(window.Bar->Count());
        if (qobject_cast<EditToolbarButton*>(button))
            button->setText("Bearbeiten");
    };

    window.Services.RunDeferredCalls();

    EXPECT_EQ(seen, (QStringList{"Undo at 0", "Edit at 1"}));
    ASSERT_EQ(window.Bar->Count(), 2);
    EXPECT_EQ(window.Bar->ButtonAt(1)->text(), "Bearbeiten");
}

TEST(Toolbar, ButtonsMadeAfterBindingStillReachTheConnection)
{
    ToolbarWindow window;
    window.Bind();
    window.Services.RunDeferredCalls();

    EXPECT_EQ(window.Connection->Toolbar, window.Bar);
    // std::get throws if the variant holds another alternative, so this also checks that the
    // connection took the button as a QAction.
    EXPECT_EQ(std::get<QPointer<QAction>>(window.Connection->EditButton), window.Find<EditToolbarButton>());
    EXPECT_EQ(std::get<QPointer<QAction>>(window.Connection->UndoButton), window.Find<UndoToolbarButton>());
}

TEST(Toolbar, PressRunsTheButtonsCommandAndThenTellsTheWindow)
{
    ToolbarWindow window;
    window.Open();
    QSignalSpy pressed(window.Bar, &Toolbar::Pressed);

    window.Find<EditToolbarButton>()->trigger();
    EXPECT_TRUE(window.Connection->EditingRow());
    EXPECT_EQ(window.Find<EditToolbarButton>()->text(), "Done");

    window.BookName->setText("The Hobbit, or There and Back Again");
    window.Find<UndoToolbarButton>()->trigger();
    EXPECT_FALSE(window.Connection->EditingRow());
    EXPECT_EQ(window.BookName->text(), "The Hobbit");

    // A disabled QAction ignores trigger, and New starts out disabled; without this line the third
    // press would never be announced.
    window.Find<NewToolbarButton>()->setEnabled(true);
    window.Find<NewToolbarButton>()->trigger();
    EXPECT_FALSE(window.Connection->NewRowProperty()) << "New has no command of its own on the toolbar";

    ASSERT_EQ(pressed.count(), 3);
    EXPECT_EQ(pressed.at(0).at(0).value<QAction*>(), window.Find<EditToolbarButton>());
    EXPECT_EQ(pressed.at(2).at(0).value<QAction*>(), window.Find<NewToolbarButton>());
}

TEST(Toolbar, DeleteAsksAndThenClosesTheWindow)
{
    ToolbarWindow window;
    window.Open();
    // Without this the window would be invisible from the start, and the last check would pass
    // whatever the delete did.
    window.Window.show();
    window.Services.AnswerDialogWith("Delete");

    window.Find<DeleteToolbarButton>()->trigger();

    EXPECT_EQ(window.Services.DialogRequests().size(), 1u);
    EXPECT_EQ(window.Library.BookCount(), 1);
    EXPECT_FALSE(window.Window.isVisible());
}

TEST(Toolbar, BackClosesTheWindowAndTheClosingAbandonsAnEdit)
{
    ToolbarWindow window;
    window.Open();
    // The four flags do not cover Back, so it is added by hand, and only after the binding; its
    // press closes the window all the same.
    auto* back = new BackToolbarButton(window.Bar);
    window.Bar->addAction(back);
    window.Window.show();
    window.Find<EditToolbarButton>()->trigger();
    ASSERT_TRUE(window.Connection->EditingRow());

    back->trigger();

    EXPECT_FALSE(window.Window.isVisible());
    EXPECT_FALSE(window.Connection->EditingRow());
}

TEST(Toolbar, DatabaseErrorShowsTheButtonsMessageWithoutBeepAndIsNotPressed)
{
    ToolbarWindow window;
    window.Open();
    // Starts the edit while the table is still named; the second press is the one that saves and
    // fails. The spy is created in between, so its 0 concerns the failing press alone.
    window.Find<EditToolbarButton>()->trigger();
    // A connection without a table refuses to bind its window's controls,
    // which saving does first.
    window.Connection->Table.clear();
    window.Services.Clear();
    QSignalSpy pressed(window.Bar, &Toolbar::Pressed);

    window.Find<EditToolbarButton>()->trigger();

    EXPECT_EQ(window.Services.Calls(), QStringList{"MessageBox: An error occurred while attempting to edit or save."});
    EXPECT_EQ(pressed.count(), 0);
}

// Closing the toolbar after Edit leaves the edit it has just started alone:
// only the window's closing abandons an edit.
TEST(Toolbar, EditWithCreateNewRowClosesTheToolbarAndKeepsTheEdit)
{
    ToolbarWindow window;
    window.Open();
    // A child of a window that is not shown counts as invisible too, so the check that the toolbar
    // has closed means something only after this.
    window.Window.show();
    window.Connection->CreateNewRow = true;

    window.Find<EditToolbarButton>()->trigger();

    EXPECT_FALSE(window.Bar->isVisible());
    EXPECT_TRUE(window.Window.isVisible());
    EXPECT_TRUE(window.Connection->EditingRow());
}

TEST(Toolbar, UnboundToolbarPressesAndClosesWithoutAConnection)
{
    ToolbarWindow window;
    // No connection has this table, so the binding in Open leaves Connector null; the name must be
    // set before Open. Edit then has nothing to act on, yet its press is still announced.
    window.Bar->Table = "Nowhere";
    window.Open();
    ASSERT_EQ(window.Bar->Connector, nullptr);
    window.Window.show();
    QSignalSpy pressed(window.Bar, &Toolbar::Pressed);

    window.Find<EditToolbarButton>()->trigger();
    window.Window.close();

    EXPECT_EQ(pressed.count(), 1);
    EXPECT_FALSE(window.Connection->EditingRow());
}

} // namespace
