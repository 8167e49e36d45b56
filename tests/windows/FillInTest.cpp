/*
 * Fills in books by their ISBN from the menu action to the stored row, the form and the list, with
 * a local HTTP server in place of the public book services. Choosing the action first asks which
 * books are meant, then shows a FillInDialog that looks them up, and ends with a summary message.
 * The action returns when that is over, so the answers to both dialogs are queued beforehand, the
 * second as a callback that works the open dialog. One test builds the dialog itself, to watch it
 * after it has been closed.
 */
#include "support/LocalHttpServer.h"
#include "support/MainWindowTesting.h"
#include "support/ProviderServer.h"
#include "support/ProvidersAt.h"
#include "support/RecordingServices.h"
#include "support/TempLibrary.h"
#include "windows/FillInDialog.h"

#include "bindkit/TableConnection.h"

#include <QAction>
#include <QListWidget>
#include <QMenuBar>
#include <QRegularExpression>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// Kept as text because the expected request and list line contain them; toLongLong turns them into
// numbers for the ISBN column.
const QString Fox = QStringLiteral("9780140328721");
const QString Nowhere = QStringLiteral("9791034900060");

// A library of two books with nothing but a title and an ISBN: Open Library
// at the test's own server has the first, nobody the second.
class FillInTest : public ::testing::Test
{
protected:
    FillInTest() : providers(server.Address()), library(false), scope(services)
    {
        AnswerWithTwoEditions(server);
        library.AddBook({{"BookName", "Fox"}, {"ISBN", Fox.toLongLong()}});
        library.AddBook({{"BookName", "Nowhere"}, {"ISBN", Nowhere.toLongLong()}});
        // Comes last, so that the answers and both books are in place when the window opens.
        OpenActiveMainWindow(window, library.Path(), services);
    }

    void ChooseFillIn() { window->MenuBar->findChild<QAction*>(QStringLiteral("EditFillInFromIsbn"))->trigger(); }

    QVariant Stored(const char* column, const QString& isbn) const
    {
        // A column name can not be bound as a parameter, so it is put into the text, while the
        // ISBN is bound as a number. A column holding NULL gives an invalid QVariant.
        return library.QueryValue(QStringLiteral("SELECT %1 FROM Books WHERE ISBN = ?").arg(column),
                                  {isbn.toLongLong()});
    }

    // Members are built in this order and destroyed in reverse: the server has to exist before its
    // address is handed to the providers, and the window goes before everything it uses.
    LocalHttpServer server;
    ProvidersAt providers;
    TempLibrary library;
    RecordingServices services;
    ScopedServices scope;
    std::unique_ptr<Window1> window;
};

TEST_F(FillInTest, TheShownBookIsFilledInAndShownWithWhatItWasGiven)
{
    SelectBookNamed(*window, "Fox");
    services.AnswerDialogWith("This Book");
    services.AnswerOwnDialogWith([&](QDialog& shown) {
        // The cast to a reference throws if another dialog than the expected one is shown.
        auto& dialog = dynamic_cast<FillInDialog&>(shown);
        // Waiting this way keeps the event loop running, so the replies can arrive; it gives up
        // after ten seconds.
        EXPECT_TRUE(QTest::qWaitFor([&] { return dialog.Finished(); }, 10'000));
        EXPECT_EQ(dialog.lstBooks->item(0)->text(), Fox + " Fox: filled author, publisher, pages; cover added");
        return true;
    });
    ChooseFillIn();

    EXPECT_EQ(services.Messages(),
              QStringList({"1 book looked up: 1 filled in, 1 cover added, 0 not found, 0 failed."}));
    EXPECT_EQ(server.RequestsTo("/api/books").value(0).Target,
              "/api/books?bibkeys=ISBN:" + Fox + "&format=json&jscmd=data");
    // Nothing is selected anew here: the form and the author column of the selected row have to
    // take up the new values by themselves.
    EXPECT_EQ(window->txtBookName->text(), u"Fox");
    EXPECT_EQ(window->txtAuthor->text(), u"Roald Dahl & Quentin Blake");
    EXPECT_EQ(window->SearchResults->CellTextAt(window->SearchResults->SelectedRowIndex(), 1),
              u"Roald Dahl & Quentin Blake");
    // The choice was this book alone, so the other one has to stay without an author.
    EXPECT_FALSE(Stored("Author", Nowhere).isValid());
}

TEST_F(FillInTest, CancelledTheBooksDoneStayFilledAndTheSummarySaysSo)
{
    // Google Books, asked for the book Open Library lacks, keeps silent.
    LocalHttpServer::Answer silent;
    // A provider that never answers holds the second lookup open, which gives the callback time to
    // cancel with exactly one book done.
    silent.Silent = true;
    server.Set("/books/v1/volumes", silent);
    SelectBookNamed(*window, "Nowhere");
    services.AnswerDialogWith("All Books");
    services.AnswerOwnDialogWith([&](QDialog& shown) {
        auto& dialog = dynamic_cast<FillInDialog&>(shown);
        EXPECT_TRUE(QTest::qWaitFor([&] { return dialog.lstBooks->count() == 1; }, 10'000));
        EXPECT_TRUE(dialog.isVisible() || !dialog.Finished());
        dialog.btnCancel->click();
        return false;
    });
    ChooseFillIn();

    // Two books were chosen, but the summary counts the one that was finished; the lookup broken
    // off is neither not found nor failed.
    EXPECT_EQ(services.Messages(), QStringList({"Cancelled: what was filled in stays. 1 book looked up: 1 filled in, "
                                                "1 cover added, 0 not found, 0 failed."}));
    EXPECT_EQ(Stored("Author", Fox), QVariant("Roald Dahl & Quentin Blake"));
    EXPECT_EQ(window->txtBookName->text(), u"Nowhere");
}

TEST_F(FillInTest, ClosingTheProgressStopsWhatWouldHaveComeWhileItIsStillThere)
{
    const LookupSettings settings = SettingsAt(server, 300);
    // Google Books, asked for the book Open Library lacks, gives up only
    // after the time-out: the summary is on the screen by then.
    LocalHttpServer::Answer silent;
    silent.Silent = true;
    server.Set("/books/v1/volumes", silent);
    Database& books = *window->BooksConnection->Connection;
    // The lookups start without the dialog being run by exec, and as a local object it is still
    // there after reject, so a late result could still reach it.
    FillInDialog dialog(books, settings, FillInStore::BooksToFillIn(books, {}));
    ASSERT_TRUE(QTest::qWaitFor([&] { return dialog.lstBooks->count() == 1; }, 10'000));
    dialog.reject();
    // Waits for three time-outs, long enough for the silent request to have given up. Had it still
    // been followed, a second line and a second book in the count would show it.
    QTest::qWait(3 * settings.TimeoutMilliseconds);
    EXPECT_EQ(dialog.lstBooks->count(), 1);
    EXPECT_EQ(dialog.Summary().LookedUp, 1);
}

TEST_F(FillInTest, WhileABookIsEditedOrWithNothingToFillInNothingIsLookedUp)
{
    SelectBookNamed(*window, "Fox");
    PressSegment(*window, "Edit");
    ChooseFillIn();
    EXPECT_EQ(services.Messages(), QStringList({"Books can not be filled in while editing or creating a book"}));
    // Nothing was changed, so the second press ends the edit without a question.
    PressSegment(*window, "Edit");
    ASSERT_FALSE(window->IsEditing());

    services.Clear();
    // With no ISBN left there is nothing to look up, so the choice of books is followed by a
    // message and no progress dialog.
    library.Execute(QStringLiteral("UPDATE Books SET ISBN = NULL"));
    services.AnswerDialogWith("All Books");
    ChooseFillIn();
    EXPECT_EQ(services.Messages(), QStringList({"No book with a valid ISBN lacks a cover or a detail."}));
    EXPECT_TRUE(services.Calls().filter(QRegularExpression("^Dialog: ")).isEmpty());
    // The server's requests are not cleared between the two halves, so this covers the attempt
    // made during the edit as well.
    EXPECT_TRUE(server.Requests.isEmpty());
}

} // namespace
