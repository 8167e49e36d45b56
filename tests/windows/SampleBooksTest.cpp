/*
 * Checks the notice that offers to remove the sample books: when it shows, what its button removes
 * and when it goes away. The tests drive a real main window over a temporary library, while
 * recording services keep messages and deferred calls for the test to read or run. Open() must
 * come before the small helpers, which reach through the window. Some changes go straight to the
 * library behind the window's back, so its answer to them can be tested.
 */
#include "platform/files/ResourcesFolder.h"
#include "windows/Window1.h"

#include "bindkit/EditingButton.h"
#include "bindkit/QueryRowsListBox.h"
#include "bindkit/TextField.h"
#include "platform/ui/NamedPictures.h"
#include "platform/ui/Segment.h"
#include "support/RecordingServices.h"
#include "support/TempLibrary.h"
#include "windows/SampleBooksNotice.h"

#include <gmock/gmock.h>

#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <memory>

using testing::ElementsAre;

namespace {

// The test's library starts as a first start places the user's: the sample
// books, each with its key, as the built starting library holds them.
class SampleBooksTest : public testing::Test
{
protected:
    SampleBooksTest() { SetResourcesFolder(QStringLiteral(TOMEKEEP_BINARY_DIR "/Resources")); }
    ~SampleBooksTest() override { SetResourcesFolder(QString()); }

    void Open()
    {
        window = std::make_unique<Window1>(library.Address());
        window->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
        // Calls the window put off wait in the recording services until they are run here, so
        // tests look for the notice only afterwards.
        services.RunDeferredCalls();
    }

    bool NoticeShown() const { return window->SampleBooksBar->isVisible(); }
    QPushButton* RemoveButton() const { return window->SampleBooksBar->btnRemoveSampleBooks; }
    // The same segment starts an edit and, pressed again, ends and saves it.
    void PressEditOrDone() { window->EditingButton1->SegmentAt(3)->click(); }

    TempLibrary library;
    RecordingServices services;
    ScopedServices scope{services};
    // Declared last and so destroyed first, while the library and the services it works with still
    // exist.
    std::unique_ptr<Window1> window;
};

} // namespace

TEST_F(SampleBooksTest, TheNoticeInsideTheWindowRemovesExactlyTheSampleBooks)
{
    Open();

    ASSERT_TRUE(NoticeShown());
    EXPECT_EQ(window->SampleBooksBar->parentWidget(), window.get());
    EXPECT_EQ(RemoveButton()->text(), "Remove the sample books");
    EXPECT_TRUE(window->SampleBooksBar->geometry().intersects(window->SearchResults->geometry()));
    EXPECT_TRUE(services.Calls().filter("Message").isEmpty()) << "a notice, no dialog";

    QTest::mouseClick(RemoveButton(), Qt::LeftButton);

    EXPECT_EQ(library.BookCount(), 0);
    // The list must follow the removal at once, with no new search or reopening.
    EXPECT_EQ(window->SearchResults->RowCount(), 0);
    EXPECT_FALSE(NoticeShown());
    EXPECT_TRUE(services.Messages().isEmpty()) << services.Messages().join(u'\n').toStdString();
}

TEST_F(SampleBooksTest, NoNoticeOnceTheLibraryIsTheUsersOwn)
{
    // The first two changes leave the number of books as it was, so a notice decided by the count
    // alone would fail. The subquery picks the lowest BookID that has a review, so the update is
    // sure to empty a filled one.
    const std::pair<const char*, QString> changes[]{
        {"one changed", QStringLiteral("UPDATE Books SET Author = 'J. Austen' WHERE BookID = 1")},
        {"one emptied", QStringLiteral("UPDATE Books SET Review = NULL WHERE Review IS NOT NULL AND BookID = "
                                       "(SELECT MIN(BookID) FROM Books WHERE Review IS NOT NULL)")},
        {"one added", QStringLiteral("INSERT INTO Books (BookName) VALUES ('Matilda')")},
        {"one removed", QStringLiteral("DELETE FROM Books WHERE BookID = 2")},
        {"all removed", QStringLiteral("DELETE FROM Books")},
    };
    for (const auto& [change, sql] : changes) {
        // Each change gets a fresh library; on a shared one the first change would already keep
        // the notice away and the later cases would prove nothing.
        TempLibrary changed;
        changed.Execute(sql);
        Window1 shown(changed.Address());
        shown.show();
        services.RunDeferredCalls();
        EXPECT_FALSE(shown.SampleBooksBar->isVisible()) << change;
    }
}

TEST_F(SampleBooksTest, AChangeSavedInTheWindowEndsTheOffer)
{
    Open();
    ASSERT_TRUE(NoticeShown());
    PressEditOrDone();
    // Selecting everything first makes the typed keys replace the old author, so the field holds
    // exactly the text compared below.
    window->txtAuthor->selectAll();
    QTest::keyClicks(window->txtAuthor, "Someone Else");

    // While a book is edited nothing is removed, and the edit goes on.
    QTest::mouseClick(RemoveButton(), Qt::LeftButton);
    EXPECT_THAT(services.Messages(), ElementsAre("The sample books can not be removed while editing or creating a "
                                                 "book. Press Done or Undo first."));
    EXPECT_TRUE(window->IsEditing());
    EXPECT_EQ(window->txtAuthor->text(), "Someone Else");

    PressEditOrDone();
    EXPECT_FALSE(NoticeShown());
    // Books remain, so the notice went because of the saved change and not because the library was
    // emptied.
    EXPECT_GT(library.BookCount(), 0);
}

// Another Tomekeep on the same file may have added a book since the notice
// showed: the removal looks again and removes nothing.
TEST_F(SampleBooksTest, RemovalLooksAgainAtWhatTheLibraryHolds)
{
    Open();
    ASSERT_TRUE(NoticeShown());
    library.AddBook({{"BookName", "Matilda"}});
    // Counted after the addition, so an equal count later means that neither Matilda nor a sample
    // book was removed.
    const int books = library.BookCount();

    QTest::mouseClick(RemoveButton(), Qt::LeftButton);

    EXPECT_EQ(library.BookCount(), books);
    EXPECT_THAT(services.Messages(),
                ElementsAre("The library no longer holds only the sample books: nothing was removed."));
    EXPECT_FALSE(NoticeShown());
}
