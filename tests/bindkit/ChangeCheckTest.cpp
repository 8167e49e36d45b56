/*
 * Checks that a new value in a bound control reaches the window's own handler first and the form's
 * comparison with the stored row second, the comparison being what turns Undo on or off. The
 * fixture extends a temporary library with extra columns, places controls for them before the
 * window opens, and leaves Emma in edit mode, so tests that need a plain shown row press Undo
 * first. Further tests follow values through a drop, through New and Done, and between the
 * database and a check box.
 */
#include "bindkit/CheckBox.h"
#include "bindkit/ImageViewer.h"
#include "bindkit/Label.h"
#include "bindkit/PopupMenu.h"
#include "bindkit/QtPrinting.h"
#include "bindkit/RadioGroup.h"
#include "bindkit/Slider.h"
#include "support/KitTestWindow.h"
#include "support/RecordingServices.h"
#include "support/TempLibrary.h"

#include <QApplication>
#include <QDropEvent>
#include <QMimeData>
#include <QRadioButton>
#include <gtest/gtest.h>

using namespace BindKit;

namespace {

// The kit's test window with one more control of every other kind, each on
// a column of its own, showing the book Emma while it is edited.
class ChangeCheck : public ::testing::Test
{
protected:
    ChangeCheck() : scope_(Services)
    {
        // The columns have to exist before the window opens and binds controls to them. Rows
        // already present read back the defaults, so Emma starts with Owned 0 and Stars 2, the
        // very values the check box and slider cases restore.
        Library.Execute("ALTER TABLE Books ADD COLUMN Owned INTEGER DEFAULT 0;"
                        "ALTER TABLE Books ADD COLUMN Stars INTEGER DEFAULT 2;"
                        "ALTER TABLE Books ADD COLUMN Cover BLOB;");
        Window = std::make_unique<KitTestWindow>(Library.Path());
        Condition = Place(new PopupMenu(Window.get()), "popCondition", "Condition");
        // The choices are filled in before the book is loaded, so that its stored "Fair" has a row
        // to be selected.
        Condition->addItems({"New", "Good", "Fair"});
        Kind = Place(new RadioGroup(Window.get()), "radFictionNonfiction", "FictionNonfiction");
        // The order fixes the indexes used by the tests: Fiction is 0 and Nonfiction is 1.
        Kind->Add(new QRadioButton("Fiction"));
        Kind->Add(new QRadioButton("Nonfiction"));
        Owned = Place(new CheckBox(Window.get()), "chkOwned", "Owned");
        Stars = Place(new Slider(Window.get()), "sldStars", "Stars");
        Stars->setRange(0, 5);
        Publisher = Place(new Label(Window.get()), "lblPublisher", "Publisher");
        Cover = Place(new ImageViewer(Window.get()), "imgCover", "Cover");
        // Opening comes after the last control is placed, and Edit after the book is selected,
        // because Edit acts on the row being shown.
        Window->Open();
        Window->SelectBook(EmmaID);
        Window->Press("Edit");
    }

    // Returns the control under its own type, so that a control can be created, named, bound to a
    // column of Books and kept in its member in one statement.
    template <typename Control>
    static Control* Place(Control* control, const char* name, const char* column)
    {
        control->setObjectName(name);
        control->Table = "Books";
        control->Column = column;
        return control;
    }

    // The outcome of the comparison is read from the Undo command: enabled means that the form
    // differs from the stored row.
    bool UndoEnabled() const { return Window->Command("Undo")->Enabled(); }

    // Several SQL texts below spell this key out as 2, so both must change together.
    static constexpr qint64 EmmaID = 2;
    TempLibrary Library;
    RecordingServices Services;
    std::unique_ptr<KitTestWindow> Window;
    // These are plain pointers to controls created with the window as parent, so they may be used
    // only while Window lives.
    PopupMenu* Condition;
    RadioGroup* Kind;
    CheckBox* Owned;
    Slider* Stars;
    Label* Publisher;
    ImageViewer* Cover;

private:
    // Declared after Services because members are constructed in order of declaration and this one
    // is built from Services. It is in place before the constructor's body creates the window.
    ScopedServices scope_;
};

// One control: how to hear its event, how to change its value and how to
// put the stored value back.
struct ChangeCase
{
    const char* Name;
    // Takes a handler without arguments and wraps it in whatever signature the control's event
    // has.
    std::function<void(std::function<void()>)> Hook;
    std::function<void()> Change;
    // Must give back exactly the stored value, or the comparison still finds a difference and Undo
    // stays enabled.
    std::function<void()> Restore;
};

} // namespace

// The order is visible in what the handler sees. At Change it still finds Undo off and the
// comparison then turns it on; at Restore it finds Undo still on and the comparison then turns it
// off. That gives {false, true}; comparing first would give {true, false}, and an event raised
// twice would lengthen the list.
TEST_F(ChangeCheck, EveryControlRaisesItsEventBeforeTheFormIsCompared)
{
    KitTestWindow& w = *Window;
    // The Restore steps rely on these stored values, so a changed sample book stops the test here.
    ASSERT_EQ(w.txtBookName->text(), "Emma");
    ASSERT_EQ(Condition->SelectedRowText(), "Fair");
    ASSERT_EQ(Kind->SelectedIndex(), 0);
    ASSERT_FALSE(UndoEnabled());

    const std::vector<ChangeCase> cases = {
        {"text field", [&](auto event) { w.txtAuthor->TextChanged = event; },
         [&] { w.txtAuthor->setText("J. Austen"); }, [&] { w.txtAuthor->setText("Jane Austen"); }},
        {"number field", [&](auto event) { w.numPersonalRating->TextChanged = event; },
         [&] { w.numPersonalRating->setText("2"); }, [&] { w.numPersonalRating->setText("4"); }},
        {"text area", [&](auto event) { w.txaReview->TextChanged = event; },
         [&] { w.txaReview->setPlainText("Sharp."); }, [&] { w.txaReview->setPlainText(""); }},
        {"combo box", [&](auto event) { w.cmbLanguage->TextChanged = event; },
         [&] { w.cmbLanguage->setCurrentText("French"); }, [&] { w.cmbLanguage->setCurrentText("English"); }},
        {"popup menu", [&](auto event) { Condition->SelectionChanged = [event](int) { event(); }; },
         [&] { Condition->SelectRowWithText("New"); }, [&] { Condition->SelectRowWithText("Fair"); }},
        {"radio group", [&](auto event) { Kind->SelectionChanged = [event](QRadioButton*) { event(); }; },
         [&] { Kind->SetSelectedIndex(1); }, [&] { Kind->SetSelectedIndex(0); }},
        {"date picker", [&](auto event) { w.dtpBorrowDate->DateChanged = [event](const QDateTime&) { event(); }; },
         [&] { w.dtpBorrowDate->SetSelectedDate(QDateTime(QDate(2026, 10, 3), QTime())); },
         [&] { w.dtpBorrowDate->SetSelectedDate(QDateTime(QDate(2026, 10, 2), QTime())); }},
        {"check box", [&](auto event) { Owned->ValueChanged = event; }, [&] { Owned->setChecked(true); },
         [&] { Owned->setChecked(false); }},
        {"slider", [&](auto event) { Stars->ValueChanged = event; }, [&] { Stars->setValue(5); },
         [&] { Stars->setValue(2); }},
    };
    for (const ChangeCase& c : cases) {
        std::vector<bool> undoSeenByTheWindow;
        c.Hook([&] { undoSeenByTheWindow.push_back(UndoEnabled()); });
        c.Change();
        // Kept now because Restore is expected to switch Undo off again before the expectations
        // run.
        const bool undoAfterChange = UndoEnabled();
        c.Restore();
        EXPECT_EQ(undoSeenByTheWindow, (std::vector<bool>{false, true})) << c.Name;
        EXPECT_TRUE(undoAfterChange) << c.Name;
        EXPECT_FALSE(UndoEnabled()) << c.Name;
    }
}

TEST_F(ChangeCheck, ALabelsNewTextIsCompared)
{
    Publisher->UpdateText("Penguin");
    EXPECT_TRUE(UndoEnabled());
    // This is the stored publisher, so the form matches its row again.
    Publisher->UpdateText("Penguin Classics");
    EXPECT_FALSE(UndoEnabled());
}

TEST_F(ChangeCheck, ADroppedPictureEnablesUndo)
{
    QImage picture(12, 9, QImage::Format_RGB32);
    picture.fill(Qt::red);
    QMimeData data;
    data.setImageData(picture);
    // Starts as true so that a handler that is never called fails the test as well.
    bool undoSeenByTheWindow = true;
    Cover->DropObject = [&](const QMimeData*, Qt::DropAction) { undoSeenByTheWindow = UndoEnabled(); };
    Cover->setAcceptDrops(true);
    // The enter event goes ahead of the drop, as in a real drag; both are sent straight to the
    // control.
    QDragEnterEvent enter(QPoint(1, 1), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(Cover, &enter);
    QDropEvent drop(QPointF(1, 1), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(Cover, &drop);
    EXPECT_FALSE(undoSeenByTheWindow);
    EXPECT_TRUE(UndoEnabled());
}

TEST_F(ChangeCheck, ABoundDatePickerTellsTheWindow)
{
    std::vector<QDateTime> dates;
    Window->dtpBorrowDate->DateChanged = [&](const QDateTime& date) { dates.push_back(date); };
    const QDateTime date(QDate(2027, 1, 5), QTime(0, 0));
    Window->dtpBorrowDate->SetSelectedDate(date);
    // Comparing the whole list also catches a second call for the same change.
    EXPECT_EQ(dates, std::vector<QDateTime>{date});
}

TEST_F(ChangeCheck, NewEmptiesEveryKindOfControlAndSavesWhatWasChosen)
{
    Window->Press("Undo");
    // The stored values are made to differ from an emptied control, since Owned 0 would look the
    // same before and after New.
    Library.Execute("UPDATE Books SET Owned = 1, Stars = 4 WHERE BookID = 2");
    // Moving to another book and back makes the form read the changed row.
    Window->SelectBook(1);
    Window->SelectBook(EmmaID);
    ASSERT_TRUE(Owned->isChecked());
    ASSERT_EQ(Stars->value(), 4);
    ASSERT_EQ(Kind->SelectedIndex(), 0);
    ASSERT_EQ(Condition->SelectedRowText(), "Fair");
    ASSERT_EQ(Publisher->text(), "Penguin Classics");

    Window->Press("New");
    EXPECT_TRUE(Services.Messages().isEmpty()) << Services.Messages().join('\n').toStdString();
    EXPECT_EQ(Condition->currentIndex(), -1);
    EXPECT_EQ(Kind->SelectedIndex(), -1);
    EXPECT_FALSE(Owned->isChecked());
    EXPECT_EQ(Stars->value(), Stars->minimum());
    EXPECT_EQ(Publisher->text(), "");
    EXPECT_TRUE(Cover->Image().isNull());
    for (QWidget* control : std::initializer_list<QWidget*>{Condition, Kind, Owned, Stars})
        EXPECT_TRUE(control->isEnabled()) << control->objectName().toStdString();

    Window->txtBookName->setText("Sanditon");
    Kind->SetSelectedIndex(1);
    Owned->setChecked(true);
    Stars->setValue(3);
    Condition->SelectRowWithText("Good");
    // While a new row is being entered, the Edit command saves it.
    Window->Press("Edit");
    EXPECT_TRUE(Services.Messages().isEmpty()) << Services.Messages().join('\n').toStdString();
    const QVariant id = Library.QueryValue("SELECT BookID FROM Books WHERE BookName = 'Sanditon'");
    ASSERT_TRUE(id.isValid());
    const auto stored = [&](const char* column) {
        // A column name cannot be a bound parameter in SQL, so it is put into the text, while the
        // key is bound.
        return Library.QueryValue(QString("SELECT %1 FROM Books WHERE BookID = ?").arg(column), {id});
    };
    EXPECT_EQ(stored("FictionNonfiction"), "Nonfiction"); // a text column stores the caption
    EXPECT_EQ(stored("Owned").toLongLong(), 1);
    EXPECT_EQ(stored("Stars").toLongLong(), 3);
    EXPECT_EQ(stored("Condition"), "Good");
}

// Only a stored 1 ticks the box; any other value shows unticked and, while
// the user leaves the box alone, stays as stored through an edit.
TEST_F(ChangeCheck, ACheckBoxIsTickedByAStoredOneOnly)
{
    // Leaves the edit begun by the fixture, so that books can be selected without a question about
    // changes.
    Window->Press("Undo");
    const struct
    {
        int Stored;
        bool Ticked;
    } cases[] = {{1, true}, {2, false}, {-1, false}, {0, false}};
    for (const auto& c : cases) {
        Library.Execute(QString("UPDATE Books SET Owned = %1 WHERE BookID = 2").arg(c.Stored));
        Window->SelectBook(1);
        Window->SelectBook(EmmaID);
        EXPECT_EQ(Owned->isChecked(), c.Ticked) << c.Stored;

        Window->Press("Edit");
        // A stored 2 shows as unticked, yet that must not count as a change by the user.
        EXPECT_FALSE(UndoEnabled()) << c.Stored;
        Window->txtAuthor->setText("J. Austen");
        Window->Press("Edit");
        // With 2 stored, saving the author must leave 2 and not write the 0 that an unticked box
        // would suggest.
        EXPECT_EQ(Library.QueryValue("SELECT Owned FROM Books WHERE BookID = 2").toInt(), c.Stored);
        EXPECT_EQ(Library.QueryValue("SELECT Author FROM Books WHERE BookID = 2"), "J. Austen") << c.Stored;
        // Without this, the next round's author would equal the stored one and no longer prove
        // that a save took place.
        Library.Execute("UPDATE Books SET Author = 'Jane Austen' WHERE BookID = 2");
    }
}
