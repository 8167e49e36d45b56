// The editing commands' keys, pressed in each kind of control of the form
// while a book is edited: none of them may lose the user's typing.

#include "windows/Window1.h"

#include "bindkit/ComboBox.h"
#include "bindkit/DateTimePicker.h"
#include "bindkit/EditingButton.h"
#include "bindkit/NumberField.h"
#include "bindkit/QueryRowsListBox.h"
#include "bindkit/SearchField.h"
#include "bindkit/TableConnection.h"
#include "bindkit/TextArea.h"
#include "bindkit/TextField.h"
#include "platform/ui/Segment.h"
#include "support/MainWindowTesting.h"
#include "support/RecordingServices.h"
#include "support/TempLibrary.h"

#include <gmock/gmock.h>

#include <QAbstractItemView>
#include <QApplication>
#include <QMenu>
#include <QMenuBar>
#include <QSignalSpy>
#include <QTest>
#include <functional>
#include <memory>

using testing::HasSubstr;

namespace {

// Fixture whose helpers chain together: StartEditing calls Open and then changes the title, Press
// sends a key, and StoredTitle reads what reached the file. Comparing the remembered title with
// the form's text and with StoredTitle tells an edit that is kept, one that is saved and one that
// is dropped apart.
class EditKeysTest : public testing::Test
{
protected:
    // The active popup belongs to the whole application, so one left open by a failed test would
    // take the next test's keys, because Press prefers a popup to the focused widget.
    void TearDown() override
    {
        if (QWidget* popup = QApplication::activePopupWidget())
            popup->close();
    }

    void Open()
    {
        // The ID comes from the list's first row but the title from the form, so the tests count
        // on the form showing row 0 once the window is open.
        OpenActiveMainWindow(window, library.Path(), services);
        bookID = window->SearchResults->RowTagAt(0);
        title = window->txtBookName->text();
    }

    // Edit pressed and the title changed, so there is an edit to lose.
    void StartEditing()
    {
        Open();
        SegmentFor("Edit")->click();
        window->txtBookName->setText(title + " (changed)");
        ASSERT_TRUE(SegmentFor("Undo")->isEnabled());
    }

    ::Segment* SegmentFor(const char* command) const
    {
        // Segments are found by command name, not by position. "Edit" names the same segment
        // before and during an edit, so it both starts the edit and finishes it.
        BindKit::EditingButton& button = *window->EditingButton1;
        return button.SegmentAt(button.ButtonIndex(QString::fromLatin1(command)));
    }

    // The key as the user presses it: to whatever holds the focus, which
    // is a popup's list while one is open.
    static void Press(const QKeySequence& key)
    {
        QWidget* target = QApplication::focusWidget();
        // QTest delivers keys straight to the widget it is given, so the choice between popup and
        // focused widget has to be made here. A popup in which no child has the focus gets the key
        // itself.
        if (QWidget* popup = QApplication::activePopupWidget())
            target = popup->focusWidget() ? popup->focusWidget() : popup;
        ASSERT_NE(target, nullptr);
        QTest::keySequence(target, key);
    }

    QString StoredTitle() const
    {
        // Read from the library and not from the form, so a title that is only typed never shows
        // up here.
        return library.QueryValue("SELECT BookName FROM Books WHERE BookID = ?", {bookID}).toString();
    }

    // Members are destroyed from the last to the first: the window goes while its library and the
    // recording services are still there. Keep the window declared after them.
    TempLibrary library;
    RecordingServices services;
    ScopedServices scope{services};
    std::unique_ptr<Window1> window;
    QVariant bookID;
    QString title;
};

// Each kind of control the focus may be in while a book is edited.
struct FocusedControl
{
    const char* Name;
    std::function<QWidget*(Window1&)> Control;
};

// The controls are given as functions because this table is filled before a test has opened a
// window; each test asks for the control of its own window.
const FocusedControl FocusedControls[]{
    {"TextField", [](Window1& w) -> QWidget* { return w.txtAuthor; }},
    {"NumberField", [](Window1& w) -> QWidget* { return w.numPagesHours; }},
    {"ComboBox", [](Window1& w) -> QWidget* { return w.cmbFormat; }},
    {"DatePicker", [](Window1& w) -> QWidget* { return w.dtpBorrowDate; }},
    {"TextArea", [](Window1& w) -> QWidget* { return w.txaReview; }},
    {"SearchField", [](Window1& w) -> QWidget* { return w.SearchBooks; }},
    {"List", [](Window1& w) -> QWidget* { return w.SearchResults; }},
};

// The keys of the editing commands, each with the segment it presses.
struct CommandKey
{
    const char* Name;
    QKeySequence Keys;
    const char* Command;
};

const CommandKey CommandKeys[]{
    {"CtrlE", QKeySequence(Qt::CTRL | Qt::Key_E), "Edit"},
    {"CtrlN", QKeySequence(Qt::CTRL | Qt::Key_N), "New"},
    {"Escape", QKeySequence(Qt::Key_Escape), "Undo"},
    {"CtrlD", QKeySequence(Qt::CTRL | Qt::Key_D), "Delete"},
};

class EditKeyInControlTest : public EditKeysTest,
                             public testing::WithParamInterface<std::tuple<FocusedControl, CommandKey>>
{
};

// Runs for every pair of control and key, 7 times 4, so 28 cases. Only the click on the segment is
// checked here; what the command then does is left to the tests below.
TEST_P(EditKeyInControlTest, TheKeyReachesItsCommandWhereverTheFocusIs)
{
    const auto& [focused, key] = GetParam();
    StartEditing();
    QWidget* control = focused.Control(*window);
    control->setFocus();
    ASSERT_TRUE(control->hasFocus());
    // The spy is set up after StartEditing, which clicks the Edit segment itself. Set up earlier,
    // it would count two clicks for Ctrl+E.
    QSignalSpy presses(SegmentFor(key.Command), &QAbstractButton::clicked);

    Press(key.Keys);

    // A count of 0 would mean that the control kept the key to itself, a count of 2 that the key
    // was handled twice.
    EXPECT_EQ(presses.count(), 1);
}

INSTANTIATE_TEST_SUITE_P(Keys, EditKeyInControlTest,
                         testing::Combine(testing::ValuesIn(FocusedControls), testing::ValuesIn(CommandKeys)),
                         [](const auto& param) {
                             // Gives names such as TextField_CtrlE. Test names must be unique and
                             // made of letters, digits and underscores, which the Name fields have
                             // to respect.
                             return std::string(std::get<0>(param.param).Name) + "_" + std::get<1>(param.param).Name;
                         });

TEST_F(EditKeysTest, DoneFromAOneLineFieldSavesTheTyping)
{
    StartEditing();
    window->txtAuthor->setFocus();
    QTest::keyClicks(window->txtAuthor, "x");

    Press(QKeySequence(Qt::CTRL | Qt::Key_E));

    EXPECT_FALSE(window->IsEditing());
    EXPECT_EQ(StoredTitle(), title + " (changed)");
    // Holds only while the field's last character is the typed x, so a key that removed it or
    // typed another after it would show here.
    EXPECT_EQ(window->txtAuthor->text(), window->txtAuthor->text().chopped(1) + "x") << "nothing typed over";
}

// A control that takes the keys as its own, as a line edit does on some
// desktops (Ctrl+E "end of line", Ctrl+D "delete character"): the commands'
// keys reach their commands all the same.
class TakesEveryKey : public QObject
{
public:
    bool eventFilter(QObject*, QEvent* event) override
    {
        // Accepting a ShortcutOverride tells Qt that the focused widget wants the key as ordinary
        // input, which normally keeps the shortcut from firing. Returning false still lets the
        // event go on to the field.
        if (event->type() == QEvent::ShortcutOverride)
            event->accept();
        return false;
    }
};

TEST_F(EditKeysTest, CommandKeysComeBeforeAFieldThatTakesThemAsItsOwn)
{
    for (const CommandKey& key : CommandKeys) {
        // Started afresh for each key, since Ctrl+E and Escape end the edit that the next key
        // needs.
        StartEditing();
        // Lives for one pass of the loop; its destructor takes it off the field again, so filters
        // don't pile up.
        TakesEveryKey takesEveryKey;
        window->txtAuthor->installEventFilter(&takesEveryKey);
        window->txtAuthor->setFocus();
        QSignalSpy presses(SegmentFor(key.Command), &QAbstractButton::clicked);

        Press(key.Keys);

        EXPECT_EQ(presses.count(), 1) << key.Name;
    }
}

// An open list, closed by Escape, takes the Escape: the edit goes on with
// every change. Only the next Escape, which reaches the window, undoes.
TEST_F(EditKeysTest, EscapeClosesAnOpenListAndKeepsTheEdit)
{
    StartEditing();
    // A second change, in a control other than the one whose list is opened, so the test sees that
    // the whole edit survives and not just the title.
    window->cmbLanguage->setCurrentText("French");
    window->cmbFormat->setFocus();
    window->cmbFormat->showPopup();
    ASSERT_TRUE(QTest::qWaitFor([] { return QApplication::activePopupWidget() != nullptr; }));

    Press(QKeySequence(Qt::Key_Escape));

    EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
    EXPECT_TRUE(window->IsEditing());
    EXPECT_EQ(window->txtBookName->text(), title + " (changed)");
    EXPECT_EQ(window->cmbLanguage->currentText(), "French");

    // The same call now takes the other path: with no popup left, Press sends the Escape to the
    // focused widget, and it reaches the Undo command.
    Press(QKeySequence(Qt::Key_Escape));

    EXPECT_FALSE(window->IsEditing());
    EXPECT_EQ(window->txtBookName->text(), title);
    EXPECT_EQ(StoredTitle(), title);
}

TEST_F(EditKeysTest, EscapeInAMenuClosesTheMenuOnly)
{
    StartEditing();
    QMenu* menu = window->MenuBar->findChild<QMenu*>("EditMenu");
    // Opens the menu without a mouse. It may appear a little later, hence the wait before the key
    // is sent.
    window->MenuBar->setActiveAction(menu->menuAction());
    ASSERT_TRUE(QTest::qWaitFor([&] { return menu->isVisible(); }));

    Press(QKeySequence(Qt::Key_Escape));

    EXPECT_FALSE(menu->isVisible());
    EXPECT_TRUE(window->IsEditing());
    EXPECT_EQ(window->txtBookName->text(), title + " (changed)");
}

// The menus and tooltips name the keys that work in every control.
TEST_F(EditKeysTest, MenusAndTooltipsNameTheKeysThatWork)
{
    Open();
    for (const CommandKey& key : CommandKeys) {
        // Menu items are found by object name, "Edit" followed by the command: "EditUndo" for
        // Undo, "EditEdit" for Edit itself.
        const QString item = QStringLiteral("Edit") + QString::fromLatin1(key.Command);
        const QAction* action = window->MenuBar->findChild<QAction*>(item);
        ASSERT_NE(action, nullptr) << key.Command;
        EXPECT_EQ(action->shortcut(), key.Keys) << key.Command;
        // The native text follows the platform's way of writing keys, so the expected ending is
        // computed and not spelled out.
        EXPECT_THAT(SegmentFor(key.Command)->toolTip().toStdString(),
                    testing::EndsWith("(" + key.Keys.toString(QKeySequence::NativeText).toStdString() + ")"))
            << key.Command;
    }
}

// --- Closing the window during an edit ------------------------------------

struct CloseWay
{
    const char* Name;
    std::function<void(Window1&)> Close;
};

const CloseWay CloseWays[]{
    {"CloseButton", [](Window1& w) { w.close(); }},
    {"Quit", [](Window1& w) { QTest::keySequence(&w, QKeySequence(Qt::CTRL | Qt::Key_Q)); }},
};

class CloseDuringEditTest : public EditKeysTest, public testing::WithParamInterface<CloseWay>
{
};

// The dialog as the recording services write it down: kind, title, message, explanation and
// buttons, parted by bars. It is compared whole, so a change of wording in the dialog has to be
// made here too.
const QString SaveQuestion = "MessageDialog: Unsaved Changes | Do you want to save the changes to this book before "
                             "closing? | If you don't save, your changes will be lost. | Save/Discard/Cancel";

TEST_P(CloseDuringEditTest, CancelKeepsTheWindowAndTheEdit)
{
    StartEditing();
    // Forgets the calls made while the window opened, so the list compared below holds the closing
    // question alone. No answer is set here; the checks expect the outcome of Cancel.
    services.Clear();

    GetParam().Close(*window);

    EXPECT_EQ(services.Calls(), QStringList{SaveQuestion});
    EXPECT_TRUE(window->isVisible());
    EXPECT_TRUE(window->IsEditing());
    EXPECT_EQ(window->txtBookName->text(), title + " (changed)");
}

TEST_P(CloseDuringEditTest, SaveStoresTheEditAndCloses)
{
    StartEditing();
    services.AnswerDialogWith("Save");

    GetParam().Close(*window);

    EXPECT_FALSE(window->isVisible());
    EXPECT_EQ(StoredTitle(), title + " (changed)");
}

TEST_P(CloseDuringEditTest, DiscardClosesWithoutStoring)
{
    StartEditing();
    services.AnswerDialogWith("Discard");

    GetParam().Close(*window);

    EXPECT_FALSE(window->isVisible());
    EXPECT_EQ(StoredTitle(), title);
}

// A save that fails keeps the window open with the edit, after saying why.
TEST_P(CloseDuringEditTest, AFailedSaveCancelsTheClosing)
{
    StartEditing();
    // An empty title is what makes the save fail, with the message looked for below.
    window->txtBookName->setText(QString());
    services.AnswerDialogWith("Save");
    // Comes after the answer is set, so the test relies on Clear dropping the recorded calls but
    // not the prepared answer.
    services.Clear();

    GetParam().Close(*window);

    EXPECT_THAT(services.Calls().join('\n').toStdString(), HasSubstr("must have a value"));
    EXPECT_TRUE(window->isVisible());
    EXPECT_TRUE(window->IsEditing());
    EXPECT_EQ(StoredTitle(), title);
}

INSTANTIATE_TEST_SUITE_P(Ways, CloseDuringEditTest, testing::ValuesIn(CloseWays),
                         [](const auto& param) { return std::string(param.param.Name); });

TEST_F(EditKeysTest, ClosingWithoutChangesAsksNothing)
{
    Open();
    // An edit is begun but nothing is changed: the question depends on changes, not on the edit
    // mode.
    SegmentFor("Edit")->click();
    services.Clear();

    window->close();

    EXPECT_EQ(services.Calls(), QStringList{});
    EXPECT_FALSE(window->isVisible());
}

// --- Closing the window while an import runs ------------------------------

class CloseDuringImportTest : public EditKeysTest
{
protected:
    // Imports the Goodreads file, the window being closed while the import
    // shows its preview.
    void ImportClosingMeanwhile()
    {
        services.AnswerOpenDialogWith(QStringLiteral(TOMEKEEP_SOURCE_DIR)
                                      + "/tests/exchange/fixtures/goodreads_library_export.csv");
        // Runs inside ImportBooks_Chosen, while the preview is up, so the close request arrives in
        // the middle of the import. What became of the window is noted at once, because it may
        // close later.
        services.AnswerOwnDialogWith([this](QDialog&) {
            window->close();
            closedMeanwhile = !window->isVisible();
            return true;
        });
        window->ImportBooks_Chosen();
    }

    // Starts as true so that a preview that never appears fails the tests, which expect false.
    bool closedMeanwhile = true;
};

const QString WorkQuestion = "MessageDialog: Work In Progress | An import or export is still running. | Tomekeep can "
                             "quit as soon as it has finished. | Quit When Done/Cancel";

TEST_F(CloseDuringImportTest, CancelKeepsTheWindowAndTheImportGoesOn)
{
    Open();
    const int before = library.BookCount();

    ImportClosingMeanwhile();

    // Looks for the question within all the calls, since the import itself makes others, such as
    // the file dialog.
    EXPECT_THAT(services.Calls().join('\n').toStdString(), HasSubstr(WorkQuestion.toStdString()));
    EXPECT_FALSE(closedMeanwhile);
    EXPECT_TRUE(window->isVisible());
    EXPECT_GT(library.BookCount(), before);
}

TEST_F(CloseDuringImportTest, QuitWhenDoneClosesOnceTheImportIsStored)
{
    Open();
    const int before = library.BookCount();
    services.AnswerDialogWith("Quit When Done");

    ImportClosingMeanwhile();

    // Still open during the preview, yet closed once ImportBooks_Chosen has returned with the
    // books stored: the closing was put off, not refused.
    EXPECT_FALSE(closedMeanwhile);
    EXPECT_GT(library.BookCount(), before);
    EXPECT_FALSE(window->isVisible());
}

} // namespace
