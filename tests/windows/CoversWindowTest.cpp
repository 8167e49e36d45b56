/*
 * Checks how covers are chosen, pasted, removed, stored and shown in the main window. The tests
 * work the window's own buttons and menu actions, with dialogs and clipboard supplied by recording
 * services. A second database connection then reads what was stored, so the window's display and
 * the stored cover are checked apart. Covers are edited with their book: the Edit segment begins
 * editing, and pressed again it is Done, which stores the change.
 */
#include "windows/Window1.h"

#include "bindkit/EditingButton.h"
#include "bindkit/QueryRowsListBox.h"
#include "bindkit/SearchField.h"
#include "bindkit/TableConnection.h"
#include "bindkit/TextField.h"
#include "library/CoverImage.h"
#include "library/CoverStore.h"
#include "library/OpenLibrary.h"
#include "platform/ui/Segment.h"
#include "support/ContractTest.h"
#include "support/MainWindowTesting.h"
#include "support/RecordingServices.h"
#include "windows/CoverPane.h"
#include "windows/CoversView.h"

#include <QAction>
#include <QImage>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>
#include <memory>

namespace {

// The main window over a library file and a server library alike, its
// covers given and taken as the user gives and takes them.
class CoversWindowTest : public ContractTest
{
protected:
    void SetUp() override
    {
        ContractTest::SetUp();
        // A skip in the base SetUp returns from that function alone, so it is asked for here
        // before Library is used.
        if (IsSkipped())
            return;
        window = std::make_unique<Window1>(LibraryAddress::Parse(Library->Address()));
        window->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
        services.RunDeferredCalls();
        reader = OpenLibraryDatabase(LibraryAddress::Parse(Library->Address()));
    }

    void Press(const QString& command) { PressSegment(*window, command); }

    void SelectBook(const QString& name) { SelectBookNamed(*window, name); }

    // The key as the library holds it now; an invalid QVariant when no book has the name, which
    // the delete test relies on.
    QVariant KeyOf(const QString& name) const
    {
        return Library->QueryValue(QStringLiteral("SELECT BookID FROM Books WHERE BookName = ?"), {name});
    }

    std::optional<Cover> StoredCover(const QString& name) const { return CoverStore::CoverOf(*reader, KeyOf(name)); }

    // An image file of its own colour and size.
    QString ImageFile(const char* name, const QSize& size, Qt::GlobalColor color)
    {
        QImage image(size, QImage::Format_RGB32);
        image.fill(color);
        const QString path = folder.filePath(QString::fromLatin1(name));
        // QImage::save picks the format from the suffix, so red.png is written as PNG and
        // cover.jpg as JPEG.
        EXPECT_TRUE(image.save(path));
        return path;
    }

    void ChooseCover(const QString& file)
    {
        // The answer must be waiting before the click, as the open dialog is asked for while the
        // click is handled.
        services.AnswerOpenDialogWith(file);
        window->BookCover->btnChooseCover->click();
    }

    bool PaneShowsACover() const { return !window->BookCover->grab().toImage().isNull() && ShownCover(); }
    // Read from the remove button, which is enabled while the pane has a cover to remove.
    bool ShownCover() const { return window->BookCover->btnRemoveCover->isEnabled(); }

    QTemporaryDir folder;
    RecordingServices services;
    ScopedServices scope{services};
    std::unique_ptr<Window1> window;
    DatabasePtr reader;
};

} // namespace

INSTANTIATE_CONTRACT_TESTS(CoversWindowTest);

// Set, replaced by a pasted picture, removed: each stored by Done with the
// book, and nothing before it.
TEST_P(CoversWindowTest, ACoverIsSetReplacedAndRemovedWithTheBooksDone)
{
    SelectBook(QStringLiteral("Emma"));
    // isHidden tells whether the button itself is hidden, whatever its parents do.
    EXPECT_TRUE(window->BookCover->btnChooseCover->isHidden());
    Press(QStringLiteral("Edit"));
    EXPECT_FALSE(window->BookCover->btnChooseCover->isHidden());
    const QString red = ImageFile("red.png", QSize(300, 450), Qt::red);
    ChooseCover(red);
    EXPECT_TRUE(ShownCover());
    EXPECT_EQ(StoredCover(QStringLiteral("Emma")), std::nullopt);
    Press(QStringLiteral("Edit")); // Done
    EXPECT_EQ(StoredCover(QStringLiteral("Emma")), CoverFromFile(red));
    EXPECT_TRUE(ShownCover() || window->BookCover->btnRemoveCover->isHidden());

    Press(QStringLiteral("Edit"));
    QImage blue(200, 300, QImage::Format_RGB32);
    blue.fill(Qt::blue);
    services.PutPictureOnClipboard(blue);
    // Focus is given to the pane so that the standard Paste keys reach it and not a text field.
    window->BookCover->setFocus();
    QTest::keySequence(window->BookCover, QKeySequence::Paste);
    Press(QStringLiteral("Edit")); // Done
    const std::optional<Cover> pasted = StoredCover(QStringLiteral("Emma"));
    ASSERT_NE(pasted, std::nullopt);
    // The clipboard picture has no file to give it a format; it is stored as PNG at its own 200 by
    // 300.
    EXPECT_EQ(pasted->Format, QStringLiteral("png"));
    EXPECT_EQ(pasted->Size, QSize(200, 300));

    Press(QStringLiteral("Edit"));
    window->BookCover->btnRemoveCover->click();
    EXPECT_FALSE(ShownCover());
    Press(QStringLiteral("Edit")); // Done
    EXPECT_EQ(StoredCover(QStringLiteral("Emma")), std::nullopt);
    EXPECT_TRUE(services.Messages().isEmpty()) << services.Messages().join('\n').toStdString();
}

// A changed cover is a change: Undo enables and drops it, and leaving the
// book asks first.
TEST_P(CoversWindowTest, AChangedCoverIsAnUnsavedChangeThatUndoDrops)
{
    SelectBook(QStringLiteral("Emma"));
    Press(QStringLiteral("Edit"));
    BindKit::EditingButton& button = *window->EditingButton1;
    EXPECT_FALSE(button.SegmentAt(button.ButtonIndex(QStringLiteral("Undo")))->isEnabled());
    ChooseCover(ImageFile("green.png", QSize(90, 120), Qt::green));
    EXPECT_TRUE(button.SegmentAt(button.ButtonIndex(QStringLiteral("Undo")))->isEnabled());

    services.AnswerDialogWith(QStringLiteral("Cancel"));
    // Picks a row other than the current one: row 0 gives 1, any other gives 0. The Cancel queued
    // above answers the question this raises, and the form then stays on Emma, still being edited.
    window->SearchResults->SetSelectedRowIndex(window->SearchResults->SelectedRowIndex() == 0 ? 1 : 0);
    EXPECT_TRUE(services.Calls().join('\n').contains(QStringLiteral("MessageDialog: Unsaved Changes")));
    EXPECT_TRUE(window->IsEditing());
    EXPECT_EQ(window->txtBookName->text(), QStringLiteral("Emma"));

    Press(QStringLiteral("Undo"));
    EXPECT_FALSE(window->IsEditing());
    EXPECT_FALSE(ShownCover());
    EXPECT_EQ(StoredCover(QStringLiteral("Emma")), std::nullopt);
}

// What is no image is refused naming the file, and nothing changes.
TEST_P(CoversWindowTest, ARefusedFileChangesNothing)
{
    SelectBook(QStringLiteral("Emma"));
    Press(QStringLiteral("Edit"));
    // The name says PNG but the contents are text, so a refusal has to come from reading the file.
    // It is closed before it is chosen, so the text is written out by then.
    const QString text = folder.filePath(QStringLiteral("notes.png"));
    QFile file(text);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("Title,Author\n");
    file.close();
    ChooseCover(text);
    ASSERT_EQ(services.Messages().size(), 1);
    EXPECT_TRUE(services.Messages().front().startsWith(QDir::toNativeSeparators(text) + " cannot be a cover: "));
    BindKit::EditingButton& button = *window->EditingButton1;
    // A refused file is no change, so Undo stays off, and the Done that follows has no cover to
    // store.
    EXPECT_FALSE(button.SegmentAt(button.ButtonIndex(QStringLiteral("Undo")))->isEnabled());
    Press(QStringLiteral("Edit")); // Done
    EXPECT_EQ(StoredCover(QStringLiteral("Emma")), std::nullopt);
}

// A new book's cover is stored under the key the library gives it; deleted,
// the book takes its cover along.
TEST_P(CoversWindowTest, ANewBooksCoverIsKeptAndGoesWithTheBook)
{
    Press(QStringLiteral("New"));
    window->txtBookName->setText(QStringLiteral("The Covered Book"));
    const QString file = ImageFile("cover.jpg", QSize(320, 480), Qt::darkYellow);
    ChooseCover(file);
    Press(QStringLiteral("Edit")); // Done
    // The key is taken while the book exists; after the delete its name finds nothing, and the old
    // key is what shows that the cover went too.
    const QVariant key = KeyOf(QStringLiteral("The Covered Book"));
    ASSERT_TRUE(key.isValid());
    EXPECT_EQ(CoverStore::CoverOf(*reader, key), CoverFromFile(file));

    services.AnswerDialogWith(QStringLiteral("Delete"));
    Press(QStringLiteral("Delete"));
    EXPECT_FALSE(KeyOf(QStringLiteral("The Covered Book")).isValid());
    EXPECT_EQ(CoverStore::CoverOf(*reader, key), std::nullopt);
}

// The wall shows the list's own books in the list's order for the same
// search, and choosing a cover shows its book in the form.
TEST_P(CoversWindowTest, TheWallOfCoversShowsTheListsBooksAndSharesItsSelection)
{
    window->SearchBooks->setText(QStringLiteral("jane"));
    window->SearchBooks->Search();
    window->findChild<QAction*>(QStringLiteral("ViewCovers"))->trigger();
    EXPECT_TRUE(window->BookCovers->isVisible());
    EXPECT_FALSE(window->SearchResults->isVisible());
    const BindKit::QueryRowsListBox& list = *window->SearchResults;
    QAbstractItemModel& shown = *window->BookCovers->model();
    ASSERT_EQ(shown.rowCount(), list.RowCount());
    ASSERT_GE(list.RowCount(), 2);
    for (int row = 0; row < list.RowCount(); ++row)
        EXPECT_EQ(shown.index(row, window->BookCovers->modelColumn()).data().toString(), list.CellTextAt(row, 0));

    const QModelIndex second = shown.index(1, window->BookCovers->modelColumn());
    // Item views take mouse events on their viewport, and visualRect gives its coordinates.
    QTest::mouseClick(window->BookCovers->viewport(), Qt::LeftButton, {},
                      window->BookCovers->visualRect(second).center());
    EXPECT_EQ(window->txtBookName->text(), list.CellTextAt(1, 0));

    window->findChild<QAction*>(QStringLiteral("ViewList"))->trigger();
    EXPECT_TRUE(window->SearchResults->isVisible());
    // Row 1 was chosen on the wall, yet the list has it selected: both views share one selection.
    EXPECT_EQ(list.SelectedRowIndex(), 1);
}

// The next window opens as the last one was left: on the wall of covers,
// without the cover pane.
TEST_P(CoversWindowTest, TheChosenViewIsRemembered)
{
    window->findChild<QAction*>(QStringLiteral("ViewCovers"))->trigger();
    // Triggering this checkable action toggles it, so here it hides the pane and below it shows it
    // again.
    window->findChild<QAction*>(QStringLiteral("ViewCoverPane"))->trigger();
    ASSERT_TRUE(window->close());

    // This window is not shown, so isVisible would be false throughout; isHidden tells what was
    // set for the widget itself.
    Window1 next(LibraryAddress::Parse(Library->Address()));
    EXPECT_FALSE(next.BookCovers->isHidden());
    EXPECT_TRUE(next.SearchResults->isHidden());
    EXPECT_TRUE(next.BookCover->isHidden());
    EXPECT_TRUE(next.findChild<QAction*>(QStringLiteral("ViewCovers"))->isChecked());
    EXPECT_FALSE(next.findChild<QAction*>(QStringLiteral("ViewCoverPane"))->isChecked());
    // Sets the list and the cover pane back before closing, so the view remembered for later
    // windows is the one the test began with.
    next.findChild<QAction*>(QStringLiteral("ViewList"))->trigger();
    next.findChild<QAction*>(QStringLiteral("ViewCoverPane"))->trigger();
    ASSERT_TRUE(next.close());
}
