/*
 * Checks the main window's menu bar: the items and keys its menus hold, and that choosing an item
 * or pressing its shortcut does what the matching button does. The ButtonItems table pairs menu,
 * item and button, and several tests walk through it. Each test opens an active window on a
 * temporary library, acts through mouse and key events or direct clicks, and reads the outcome
 * from click counts, widget states, the calls kept by the recording services or the number of
 * books stored.
 */
#include "windows/Window1.h"

#include "bindkit/EditingButton.h"
#include "bindkit/QueryRowsListBox.h"
#include "bindkit/SearchField.h"
#include "bindkit/TextField.h"
#include "platform/ui/Segment.h"
#include "support/MainWindowTesting.h"
#include "support/RecordingServices.h"
#include "support/TempLibrary.h"
#include "windows/winLicense.h"

#include <gmock/gmock.h>

#include <QApplication>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QScreen>
#include <QSignalSpy>
#include <QTest>
#include <memory>

namespace {

class Window1MenuTest : public testing::Test
{
protected:
    // Windows opened by a command, such as the license, do not belong to the fixture and would
    // otherwise still be visible to the next test that looks through the top-level widgets. Menus
    // are top-level widgets too and are left out.
    void TearDown() override
    {
        for (QWidget* other : QApplication::topLevelWidgets())
            if (other != window.get() && other->isVisible() && !other->inherits("QMenu"))
                other->close();
    }

    // Open and active, so that shortcuts and focus work as for the user.
    void Open() { OpenActiveMainWindow(window, library.Path(), services); }

    QMenu* Menu(const char* name) const { return window->MenuBar->findChild<QMenu*>(name); }

    // The search goes down through the menus, so an item is found by its name alone; an unknown
    // name gives null, which Choose checks for.
    QAction* Item(const char* name) const { return window->MenuBar->findChild<QAction*>(name); }

    // As the user does it: opens the menu from the menu bar and clicks the
    // item in it.
    void Choose(const char* menuName, const char* itemName)
    {
        QMenu* menu = Menu(menuName);
        QAction* item = Item(itemName);
        ASSERT_NE(menu, nullptr) << menuName;
        ASSERT_NE(item, nullptr) << itemName;
        // Making the menu's action the active one pops the menu up. The wait comes before the
        // click because the item's place is measured in the visible menu.
        window->MenuBar->setActiveAction(menu->menuAction());
        ASSERT_TRUE(QTest::qWaitFor([&] { return menu->isVisible(); })) << menuName;
        QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(item).center());
        // Leaves no menu open for the next step, whatever the click has done.
        menu->hide();
    }

    QAbstractButton* Button(const char* name) const { return ButtonOf(*window, name); }

    // One segment both begins and ends the edit; it goes by the name "Edit" even while its caption
    // reads "Done".
    void PressEditOrDone() { Button("Edit")->click(); }

    TempLibrary library;
    RecordingServices services;
    ScopedServices scope{services};
    // Declared last and so destroyed first, while the library and the services it was opened with
    // still exist.
    std::unique_ptr<Window1> window;
};

class Window1ButtonItemTest : public Window1MenuTest, public testing::WithParamInterface<ButtonItem>
{
};

TEST_P(Window1ButtonItemTest, ChoosingTheItemClicksItsButton)
{
    Open();
    // The spy needs the button, which exists once the window is open, and has to be in place
    // before the item is chosen. A count of exactly one also rules out an item connected twice.
    QSignalSpy clicks(Button(GetParam().Button), &QAbstractButton::clicked);

    Choose(GetParam().Menu, GetParam().Item);

    EXPECT_EQ(clicks.count(), 1);
}

// The item's name becomes part of the test's name, so a failure tells which menu item it concerns.
INSTANTIATE_TEST_SUITE_P(Items, Window1ButtonItemTest, testing::ValuesIn(ButtonItems),
                         [](const testing::TestParamInfo<ButtonItem>& param) { return std::string(param.param.Item); });

// While a book is edited the item says what its button says (a refusal, the
// dialog it opens, nothing), and the edit goes on.
TEST_F(Window1MenuTest, WhileEditingEachItemSaysWhatItsButtonSays)
{
    Open();
    PressEditOrDone();
    for (const ButtonItem& item : ButtonItems) {
        if (item.Button == std::string("Edit"))
            continue; // Done ends the edit
        services.Clear();
        // The button goes first and its calls are kept as the measure for the item. Both runs
        // start from a cleared record, so neither sees what the other did.
        Button(item.Button)->click();
        const QStringList byButton = services.Calls();
        services.Clear();

        Choose(item.Menu, item.Item);

        EXPECT_EQ(services.Calls(), byButton) << item.Item;
        EXPECT_TRUE(window->IsEditing()) << item.Item;
    }
    // The loop would also pass if button and item were both silent, so one refusal is compared
    // with its full text.
    const QString refusal = "MessageBox: A report can not be done while editing or creating a reading";
    services.Clear();
    Choose("FileMenu", "FilePrintAllBooks");
    EXPECT_EQ(services.Calls(), QStringList{refusal}) << "the refusal itself";
}

// The commands without a button of their own: their items ask for a file,
// and refuse while a book is edited, as the exports' buttons do.
TEST_F(Window1MenuTest, ImportAndCsvExportItemsReachTheirCommands)
{
    Open();
    services.Clear();

    Choose("FileMenu", "FileImportBooks");
    Choose("FileMenu", "FileExportAllBooksToCSV");
    PressEditOrDone();
    Choose("FileMenu", "FileImportBooks");
    Choose("FileMenu", "FileExportAllBooksToCSV");

    // Four choices give four calls in order: two file dialogs before the edit begins, then two
    // refusals. No dialog opens while editing.
    EXPECT_EQ(services.Calls().join(u'\n').toStdString(),
              "OpenFileDialog: Import Books | Book lists and libraries (*.csv *.tsv *.txt *.sqlite);;Book lists "
              "(*.csv *.tsv *.txt);;Tomekeep libraries (*.sqlite);;All files (*)\n"
              "SaveFileDialog:  | Tomekeep.csv | CSV (*.csv)\n"
              "MessageBox: Books can not be imported while editing or creating a reading\n"
              "MessageBox: An export can not be done while editing or creating a reading");
    EXPECT_TRUE(window->IsEditing());
}

TEST_F(Window1MenuTest, ItemsAreEnabledExactlyWhileTheirButtonsAre)
{
    Open();
    EXPECT_FALSE(Item("EditUndo")->isEnabled()) << "nothing to undo";
    EXPECT_TRUE(Item("EditEdit")->isEnabled());

    PressEditOrDone();
    // A changed field is what gives Undo something to do; entering the edit alone is not relied on
    // here.
    window->txtBookName->setText("Changed");

    EXPECT_TRUE(Item("EditUndo")->isEnabled());
    for (const ButtonItem& item : ButtonItems)
        EXPECT_EQ(Item(item.Item)->isEnabled(), Button(item.Button)->isEnabled()) << item.Item;
}

TEST_F(Window1MenuTest, TheEditItemReadsAsItsSegment)
{
    Open();
    Choose("EditMenu", "EditEdit");
    // The menu is opened a second time so that the text is read while it is on show, as the user
    // would see it.
    window->MenuBar->setActiveAction(Menu("EditMenu")->menuAction());

    EXPECT_EQ(Item("EditEdit")->text(), "&Done");
    // TearDown passes over menus, so this one is closed here.
    Menu("EditMenu")->hide();
}

// Each menu's items in order, as the user reads them: name, text with its
// underlined letter, and keys; "-" is a separator.
QStringList ItemsOf(const QMenu& menu)
{
    QStringList items;
    for (const QAction* item : menu.actions()) {
        if (item->isSeparator()) {
            items << QStringLiteral("-");
            continue;
        }
        // The entry of a submenu takes its name from the menu it opens, as with FileOpenRecent.
        const QString name = item->menu() ? item->menu()->objectName() : item->objectName();
        QStringList keys;
        for (const QKeySequence& key : item->shortcuts())
            keys << key.toString(QKeySequence::PortableText);
        // An item without keys ends in "[]"; one with two has them in order with a space between,
        // as in "EditDelete De&lete [Ctrl+D Del]".
        items << QStringLiteral("%1 %2 [%3]").arg(name, item->text(), keys.join(u' '));
    }
    return items;
}

TEST_F(Window1MenuTest, TheMenusHoldTheirItemsInOrderWithTheirKeys)
{
    Open();
    QStringList menus;
    for (const QAction* menu : window->MenuBar->actions())
        menus << menu->text();
    EXPECT_EQ(menus, (QStringList{"&File", "&Edit", "&View", "&Help"}));

    // Standard keys differ between platforms, so the expected text is built from the bindings Qt
    // reports on the machine that runs the test.
    const auto keys = [](QKeySequence::StandardKey key) {
        QStringList texts;
        for (const QKeySequence& sequence : QKeySequence::keyBindings(key))
            texts << sequence.toString(QKeySequence::PortableText);
        return texts.join(u' ');
    };
    // Joined into one text, so that a failure shows the lines that differ. The match is exact to
    // the character: some items end in three dots, others in the single ellipsis sign.
    EXPECT_EQ(
        ItemsOf(*Menu("FileMenu")).join(u'\n').toStdString(),
        QStringList({"FileNewLibrary &New Library... []", "FileOpenLibrary &Open Library... []",
                     "FileOpenServerLibrary Open &Server Library... []", "FileOpenRecent Open &Recent []", "-",
                     "FileImportBooks &Import Books... []", "-", "FileExportAllBooksToPDF Export All Books To PD&F… []",
                     "FileExportAllBooksToExcel Export All Books To E&xcel… []",
                     "FileExportAllBooksToCSV Export All Books To &CSV []", "-",
                     "FilePrintAllBooks &Print All Books… [" + keys(QKeySequence::Print) + "]",
                     "FileBackupData &Backup Data… []", "FileRestoreFromBackup Res&tore From Backup... []",
                     "FileDeletedBooks &Deleted Books... []", "-", "FileQuit &Quit [Ctrl+Q]"})
            .join(u'\n')
            .toStdString());
    // The order of an item's keys counts. Esc stands first for Undo and Ctrl+D for Delete, and
    // these are the keys their buttons' tooltips are expected to name.
    EXPECT_EQ(
        ItemsOf(*Menu("EditMenu")).join(u'\n').toStdString(),
        QStringList({"EditNew &New [Ctrl+N]", "EditEdit &Edit [Ctrl+E]",
                     "EditUndo &Undo [Esc " + keys(QKeySequence::Undo) + "]", "EditDelete De&lete [Ctrl+D Del]", "-",
                     "EditFind &Find [" + keys(QKeySequence::Find) + "]", "-",
                     "EditAddByIsbn Add By &ISBN... [Ctrl+Shift+I]", "EditFillInFromIsbn Fill In Fro&m ISBN... []",
                     "EditLookUpBooksOnline Look Up Books &Online []", "-", "EditLend Len&d... []",
                     "EditReturned &Returned []"})
            .join(u'\n')
            .toStdString());
    EXPECT_EQ(ItemsOf(*Menu("ViewMenu")).join(u'\n').toStdString(),
              QStringList({"ViewRefreshList &Refresh The List [" + keys(QKeySequence::Refresh) + "]",
                           "ViewSortByAuthor &Sort By Author, Series, Num []", "ViewStatistics S&tatistics [Ctrl+T]",
                           "ViewLoans L&oans []", "-", "ViewList &List []", "ViewCovers &Covers []",
                           "ViewCoverPane Show Co&ver []"})
                  .join(u'\n')
                  .toStdString());
    EXPECT_EQ(ItemsOf(*Menu("HelpMenu")).join(u'\n').toStdString(),
              QStringList({"HelpRestoreDataInstructions &Restore Data Instructions []", "HelpLicense &License []",
                           "HelpAbout &About []"})
                  .join(u'\n')
                  .toStdString());
}

// A letter underlined twice in one menu opens neither item at once: the
// keyboard user's Alt+letter then only moves between them.
TEST_F(Window1MenuTest, NoTwoItemsOfAMenuShareTheirUnderlinedLetter)
{
    Open();
    for (const QAction* bar : window->MenuBar->actions()) {
        SCOPED_TRACE(bar->text().toStdString());
        // A new map for each menu, since a letter may come back in another one: N serves both
        // "&New Library..." and "&New".
        QMap<QKeySequence, QString> items;
        for (const QAction* item : bar->menu()->actions()) {
            // Gives Alt with the underlined letter, or an empty sequence for a text without one,
            // such as a separator's.
            const QKeySequence letter = QKeySequence::mnemonic(item->text());
            if (letter.isEmpty())
                continue;
            EXPECT_FALSE(items.contains(letter))
                << item->text().toStdString() << " and " << items.value(letter).toStdString();
            items.insert(letter, item->text());
        }
    }
}

// The shortcuts, pressed in the window: each reaches the button its item
// stands for.
struct Shortcut
{
    QKeySequence Keys;
    const char* Button;
};

TEST_F(Window1MenuTest, ShortcutsClickTheirButtons)
{
    const Shortcut shortcuts[]{
        {QKeySequence::New, "New"},
        {QKeySequence(Qt::CTRL | Qt::Key_E), "Edit"},
        {QKeySequence::Print, "btnPrintAllBooks"},
        {QKeySequence::Refresh, "btnRefreshList"},
    };
    for (const Shortcut& shortcut : shortcuts) {
        // Each shortcut gets a newly opened window, so the edit that "New" or "Edit" begins is not
        // still going on for the next one.
        Open();
        QSignalSpy clicks(Button(shortcut.Button), &QAbstractButton::clicked);
        // The keys have to work from the list, where the user's focus usually is, and not just
        // from the button.
        window->SearchResults->setFocus();
        QTest::keySequence(window.get(), shortcut.Keys);
        EXPECT_EQ(clicks.count(), 1) << shortcut.Keys.toString().toStdString();
    }
}

TEST_F(Window1MenuTest, DeleteKeyInTheListAsksToDeleteTheBook)
{
    Open();
    const int books = library.BookCount();
    services.AnswerDialogWith("Delete");
    window->SearchResults->setFocus();

    // Sent to the list itself rather than to the window, because this key belongs to the focused
    // list.
    QTest::keySequence(window->SearchResults, QKeySequence::Delete);

    EXPECT_THAT(services.Calls().join('\n').toStdString(), testing::HasSubstr("MessageDialog: Delete Record"));
    EXPECT_EQ(library.BookCount(), books - 1);
}

TEST_F(Window1MenuTest, EscapeAbandonsTheChangesOfTheEditedBook)
{
    Open();
    const QString title = window->txtBookName->text();
    PressEditOrDone();
    // Typed key by key, so the field learns of the change as it does from a user.
    QTest::keyClicks(window->txtBookName, " and more");
    ASSERT_TRUE(Button("Undo")->isEnabled());

    QTest::keyClick(window->txtBookName, Qt::Key_Escape);

    EXPECT_EQ(window->txtBookName->text(), title);
    EXPECT_FALSE(Button("Undo")->isEnabled());
}

TEST_F(Window1MenuTest, FindPutsTheKeyboardInTheSearchField)
{
    Open();
    window->SearchBooks->setText("Jane");
    // Focus starts elsewhere, so Find has to move it and also select the text already there.
    window->SearchResults->setFocus();

    QTest::keySequence(window.get(), QKeySequence::Find);

    EXPECT_TRUE(window->SearchBooks->hasFocus());
    EXPECT_EQ(window->SearchBooks->selectedText(), "Jane") << "typing replaces the search";
}

TEST_F(Window1MenuTest, LicenseShowsTheTermsAndQuitClosesTheWindow)
{
    Open();
    Choose("HelpMenu", "HelpLicense");
    bool licenseShown = false;
    for (const QWidget* other : QApplication::topLevelWidgets())
        licenseShown |= qobject_cast<const winLicense*>(other) && other->isVisible();
    EXPECT_TRUE(licenseShown);
    // The license window has taken the activation, and a window's shortcuts answer while that
    // window is active.
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));

    QTest::keySequence(window.get(), Item("FileQuit")->shortcut());

    // An empty shortcut would have pressed nothing, so the key's presence is checked too.
    EXPECT_FALSE(Item("FileQuit")->shortcut().isEmpty());
    EXPECT_FALSE(window->isVisible());
}

TEST_F(Window1MenuTest, TooltipsNameTheShortcuts)
{
    Open();
    const std::pair<const char*, QKeySequence> buttons[]{
        {"New", QKeySequence::New},
        {"Edit", QKeySequence(Qt::CTRL | Qt::Key_E)},
        {"Undo", QKeySequence(Qt::Key_Escape)},
        {"Delete", QKeySequence(Qt::CTRL | Qt::Key_D)},
        {"btnPrintAllBooks", QKeySequence::Print},
        {"btnRefreshList", QKeySequence::Refresh},
    };
    for (const auto& [button, keys] : buttons)
        EXPECT_THAT(Button(button)->toolTip().toStdString(),
                    testing::EndsWith("(" + keys.toString(QKeySequence::NativeText).toStdString() + ")"))
            << button;
    // The whole tooltip this time: the item's underline mark and ellipsis are not carried over.
    EXPECT_EQ(window->btnPrintAllBooks->toolTip(),
              "Print All Books (" + QKeySequence(QKeySequence::Print).toString(QKeySequence::NativeText) + ")");
}

// The window opens where the user left it, and a place that lies off every
// screen now (a screen unplugged) is brought back onto one.
TEST_F(Window1MenuTest, TheWindowOpensWhereItWasClosed)
{
    Open();
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    // Starts 30 right and 40 down and is 100 smaller each way, which leaves 70 pixels at the right
    // and 60 at the bottom for the window frame.
    const QRect left(screen.topLeft() + QPoint(30, 40), screen.size() - QSize(100, 100));
    window->setGeometry(left);
    // The place is kept on closing, so the close has to come before the window is opened again.
    window->close();

    Open();
    EXPECT_EQ(window->geometry(), left);

    window->move(-5000, -5000);
    window->close();
    Open();

    EXPECT_TRUE(window->frameGeometry().intersects(screen)) << "at " << window->x() << "," << window->y();
    // Bringing the window back moves it but must not change its size.
    EXPECT_EQ(window->size(), left.size());
}

} // namespace
