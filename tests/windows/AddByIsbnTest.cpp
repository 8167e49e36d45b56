/*
 * Drives the Add By ISBN dialog from the main window's menu to the stored rows, with a local HTTP
 * server answering for the book providers. No dialog waits for a user: a test first hands
 * RecordingServices a callback, then ChooseAddByIsbn triggers the menu action, and the callback
 * receives the dialog, scans, waits, clicks and returns whether it was accepted. Look-ups answer
 * later than the scan, so a callback waits for a visible sign of the answer before it checks.
 * Afterwards the tests query the library, the window's list and the recorded calls and requests.
 */
#include "support/BarcodePictures.h"
#include "support/LocalHttpServer.h"
#include "support/MainWindowTesting.h"
#include "support/ProviderRecords.h"
#include "support/ProviderServer.h"
#include "support/ProvidersAt.h"
#include "support/RecordingServices.h"
#include "support/TempLibrary.h"
#include "windows/AddByIsbnDialog.h"

#include "bindkit/QueryRowsListBox.h"
#include "bindkit/TableConnection.h"
#include "bindkit/TextField.h"
#include "windows/CoverPane.h"

#include <QAction>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenuBar>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// The server has a record for Fox, and the fixture stores a book under Bare beforehand. Bare is
// also 0306406152 as an ISBN-10: the same nine digits after 978, with a check digit of its own.
const QString Fox = QStringLiteral("9780140328721");
const QString Bare = QStringLiteral("9780306406157");

QStringList ListTexts(const QListWidget& list)
{
    QStringList texts;
    for (int row = 0; row < list.count(); ++row)
        texts << list.item(row)->text();
    return texts;
}

// Types as a barcode scanner does: the digits, then Enter.
void Scan(AddByIsbnDialog& dialog, const QString& isbn)
{
    QTest::keyClicks(dialog.txtIsbn, isbn);
    QTest::keyClick(dialog.txtIsbn, Qt::Key_Return);
}

// The chosen line's record has arrived: its buttons are up.
bool RecordShown(const AddByIsbnDialog& dialog)
{
    // Add belongs to a found record, Add With ISBN Only to a look-up that found nothing or failed,
    // so either one means the look-up is over. isHidden asks for the button's own state; isVisible
    // would also be false while the dialog around it is not on screen.
    return !dialog.btnAdd->isHidden() || !dialog.btnAddIsbnOnly->isHidden();
}

// The texts come in the order of the list below, not of the layout, and the expected lists in the
// tests follow it.
QStringList ShownButtons(const AddByIsbnDialog& dialog)
{
    QStringList shown;
    for (const QPushButton* button :
         {dialog.btnAdd, dialog.btnEditFirst, dialog.btnAddIsbnOnly, dialog.btnLookUpAnyway})
        if (!button->isHidden())
            shown << button->text();
    return shown;
}

// The server's answers and the first book are in place before the window opens, so the window
// finds the book in its list and no request meets a server without an answer.
class AddByIsbnTest : public ::testing::Test
{
protected:
    AddByIsbnTest() : providers(server.Address()), scope(services)
    {
        LocalHttpServer::Answer editions;
        // The record is given the server's own address for its covers, so the cover too is fetched
        // from here, from the path set further down.
        editions.Body =
            ProviderRecords::WithCovers(ProviderRecords::OpenLibraryTwoEditions, server.Address().toString());
        // The address with its full query answers for Fox alone; the plain path set next answers
        // for other ISBNs, with nothing found.
        server.Set("/api/books?bibkeys=ISBN:" + Fox + "&format=json&jscmd=data", editions);
        LocalHttpServer::Answer nothing;
        nothing.Body = ProviderRecords::OpenLibraryNothing;
        server.Set("/api/books", nothing);
        nothing.Body = ProviderRecords::GoogleBooksNothing;
        server.Set("/books/v1/volumes", nothing);
        LocalHttpServer::Answer cover;
        cover.Body = JpegCover(Qt::darkRed);
        cover.ContentType = "image/jpeg";
        server.Set("/b/id/8739161-L.jpg", cover);
        // Held from the start, for the scans of an ISBN that is already in the library.
        library.AddBook({{"BookName", "Already Here"}, {"ISBN", Bare.toLongLong()}});
        OpenActiveMainWindow(window, library.Path(), services);
    }

    void ChooseAddByIsbn() { window->MenuBar->findChild<QAction*>(QStringLiteral("EditAddByIsbn"))->trigger(); }

    // Counts by the ISBN-13 as a number, so a book held under its ISBN-10 is not counted.
    QVariant CountWithIsbn(const QString& isbn13) const
    {
        return library.QueryValue(QStringLiteral("SELECT COUNT(*) FROM Books WHERE ISBN = ?"), {isbn13.toLongLong()});
    }

    // The order matters: providers needs the server's address and scope needs the services, so
    // both follow what they use. The window is last and so destroyed first, while the library and
    // the services still exist.
    LocalHttpServer server;
    ProvidersAt providers;
    TempLibrary library;
    RecordingServices services;
    ScopedServices scope;
    std::unique_ptr<Window1> window;
};

// The four scans end in four ways. 978-0-14-032872-1 is Fox with hyphens and is found; 0306406152
// is Bare as an ISBN-10 and already held; 9780306406158 is invalid, because the weighted sum of
// its first twelve digits is 93 and asks for a 7 at the end; 9791034900060 is valid, with a sum of
// 100, but unknown to the server.
TEST_F(AddByIsbnTest, AScannedStackShowsEachIsbnAsItIsLookedUpAndAddsTheFoundOnesWithTheirCovers)
{
    const int books = library.BookCount();
    services.AnswerOwnDialogWith([&](QDialog& shown) {
        auto& dialog = dynamic_cast<AddByIsbnDialog&>(shown);
        EXPECT_FALSE(dialog.btnAddAllFound->isEnabled());
        for (const QString& scanned : {QStringLiteral("978-0-14-032872-1"), QStringLiteral("0306406152"),
                                       QStringLiteral("9780306406158"), QStringLiteral("9791034900060")})
            Scan(dialog, scanned);
        // Enter has to empty the field, or the digits of the next scan would be typed behind those
        // of the last.
        EXPECT_TRUE(dialog.txtIsbn->text().isEmpty());
        // The invalid ISBN and the held one are settled without a look-up, so this waits for the
        // other two.
        EXPECT_TRUE(
            QTest::qWaitFor([&] { return !ListTexts(*dialog.lstIsbns).join("\n").contains("looking up"); }, 10'000));
        EXPECT_EQ(ListTexts(*dialog.lstIsbns),
                  QStringList({Fox + "  Fantastic Mr. Fox: A Puffin Book (Roald Dahl, Quentin Blake): found",
                               Bare + ": already in the library", "9780306406158: not a valid ISBN",
                               "9791034900060: not found"}));
        EXPECT_FALSE(dialog.lstIsbns->item(0)->icon().isNull());
        EXPECT_EQ(dialog.lblSummary->text(), u"1 found");
        dialog.btnAddAllFound->click();
        return true;
    });
    ChooseAddByIsbn();

    EXPECT_EQ(services.BeepCount(), 1);
    // Two requests for four scans: only Fox and 9791034900060 are asked for.
    EXPECT_EQ(server.RequestsTo("/api/books").size(), 2);
    ASSERT_EQ(library.BookCount(), books + 1);
    const QVariant added =
        library.QueryValue(QStringLiteral("SELECT BookID FROM Books WHERE ISBN = ?"), {Fox.toLongLong()});
    // The dialog's line lists the authors with a comma between them, but the book stores them
    // joined by an ampersand.
    EXPECT_EQ(library.QueryValue(QStringLiteral("SELECT Author FROM Books WHERE BookID = ?"), {added}),
              QVariant("Roald Dahl & Quentin Blake"));
    // The stored image is compared byte for byte with what the server sent, so a cover encoded
    // anew on the way would fail here.
    EXPECT_EQ(library.QueryValue(QStringLiteral("SELECT Image FROM Covers WHERE BookID = ?"), {added}),
              QVariant(JpegCover(Qt::darkRed)));
    EXPECT_EQ(library.QueryValue(QStringLiteral("SELECT COUNT(*) FROM Books WHERE ISBN = ?"), {Bare.toLongLong()}),
              QVariant(qlonglong(1)));
    // The window's list already has the new row, though the test never refreshed it.
    EXPECT_EQ(window->SearchResults->RowCount(), books + 1);
}

TEST_F(AddByIsbnTest, OneIsbnScannedShowsItsRecordAndCoverAndAddStoresItAndCloses)
{
    const int books = library.BookCount();
    bool accepted = false;
    services.AnswerOwnDialogWith([&](QDialog& shown) {
        auto& dialog = dynamic_cast<AddByIsbnDialog&>(shown);
        EXPECT_TRUE(ShownButtons(dialog).isEmpty());
        Scan(dialog, Fox);
        EXPECT_TRUE(QTest::qWaitFor([&] { return RecordShown(dialog); }, 10'000));
        EXPECT_EQ(ShownButtons(dialog), QStringList({"Add", "Edit First"}));
        EXPECT_EQ(dialog.lblRecord->text(), "<b>Fantastic Mr. Fox: A Puffin Book</b><br>Author: Roald Dahl, Quentin "
                                            "Blake<br>Publisher: Puffin<br>Pages: 96<br>ISBN: "
                                                + Fox)
            << dialog.lblRecord->text().toStdString();
        // The cover is checked without a further wait, so the buttons may come up only when the
        // cover has arrived as well.
        EXPECT_TRUE(dialog.picCover->btnRemoveCover->isEnabled()) << "no cover shown";
        dialog.btnAdd->click();
        // The only line is now decided, so Add also closes the dialog as accepted; with a line
        // left over it stays open, as the next test shows.
        accepted = dialog.result() == QDialog::Accepted;
        return accepted;
    });
    ChooseAddByIsbn();
    EXPECT_TRUE(accepted);
    ASSERT_EQ(library.BookCount(), books + 1);
    EXPECT_EQ(library.QueryValue(QStringLiteral("SELECT Image FROM Covers JOIN Books USING (BookID) WHERE ISBN = ?"),
                                 {Fox.toLongLong()}),
              QVariant(JpegCover(Qt::darkRed)));
    EXPECT_EQ(window->SearchResults->RowCount(), books + 1);
}

// In a stack, Add stores the chosen book alone and leaves the others to the
// user.
TEST_F(AddByIsbnTest, AddInAStackStoresTheChosenBookAloneAndKeepsTheDialogOpen)
{
    const QString second = QStringLiteral("9791034900060");
    services.AnswerOwnDialogWith([&](QDialog& shown) {
        auto& dialog = dynamic_cast<AddByIsbnDialog&>(shown);
        Scan(dialog, Fox);
        Scan(dialog, second);
        EXPECT_TRUE(QTest::qWaitFor([&] { return RecordShown(dialog); }, 10'000));
        EXPECT_EQ(ShownButtons(dialog), QStringList({"Add With ISBN Only"})) << "the last line scanned is shown";
        // Choosing the line is enough to change the buttons: they are compared right after, with
        // no wait.
        dialog.lstIsbns->setCurrentRow(0);
        EXPECT_EQ(ShownButtons(dialog), QStringList({"Add", "Edit First"}));
        dialog.btnAdd->click();
        // A QDialog's result is Rejected until something accepts it, so here it stands for still
        // open, not for cancelled.
        EXPECT_EQ(dialog.result(), QDialog::Rejected) << "closed with a line still to decide";
        EXPECT_EQ(dialog.lstIsbns->item(0)->text(), Fox + ": added");
        // Fox is stored and the other line was not found, which leaves nothing for Add All Found
        // to add.
        EXPECT_FALSE(dialog.btnAddAllFound->isEnabled());
        dialog.btnCancel->click();
        return false;
    });
    ChooseAddByIsbn();
    EXPECT_EQ(CountWithIsbn(Fox), QVariant(qlonglong(1)));
    EXPECT_EQ(CountWithIsbn(second), QVariant(qlonglong(0)));
}

// Edit First hands the record to the form as a new book: nothing is stored
// until Done, and Undo or leaving it unsaved loses only that entry.
TEST_F(AddByIsbnTest, EditFirstFillsTheFormWithANewBookThatDoneStoresAndUndoDrops)
{
    // Both ways to end the entry run on the same window. The Done of the test's name is pressed as
    // the segment Edit and stores the book with its cover; Undo drops both.
    const struct
    {
        const char* Command;
        bool Stored;
    } endings[] = {{"Edit", true}, {"Undo", false}};
    for (const auto& ending : endings) {
        SCOPED_TRACE(ending.Command);
        const int books = library.BookCount();
        services.AnswerOwnDialogWith([&](QDialog& shown) {
            auto& dialog = dynamic_cast<AddByIsbnDialog&>(shown);
            Scan(dialog, Fox);
            EXPECT_TRUE(QTest::qWaitFor([&] { return RecordShown(dialog); }, 10'000));
            dialog.btnEditFirst->click();
            return dialog.result() == QDialog::Accepted;
        });
        ChooseAddByIsbn();
        // The new-row property is set as long as the form holds a book that is not stored, which
        // is why the count of books below has not moved yet.
        ASSERT_NE(window->BooksConnection->NewRowProperty(), nullptr);
        EXPECT_EQ(window->txtBookName->text(), u"Fantastic Mr. Fox: A Puffin Book");
        EXPECT_EQ(window->txtAuthor->text(), u"Roald Dahl & Quentin Blake");
        EXPECT_TRUE(window->BookCover->btnRemoveCover->isEnabled()) << "the form shows no cover";
        EXPECT_EQ(library.BookCount(), books);

        // The entry is the user's change like any typed: closing asks first.
        services.Clear();
        // No answer was prepared for the question about unsaved changes, and the window has to
        // take that as staying open with the entry intact.
        window->close();
        EXPECT_TRUE(services.Calls().join('\n').contains(u"MessageDialog: Unsaved Changes"))
            << services.Calls().join('\n').toStdString();
        ASSERT_TRUE(window->isVisible());
        ASSERT_EQ(window->txtBookName->text(), u"Fantastic Mr. Fox: A Puffin Book");

        PressSegment(*window, QString::fromLatin1(ending.Command));
        EXPECT_EQ(window->BooksConnection->NewRowProperty(), nullptr);
        EXPECT_EQ(library.BookCount(), books + (ending.Stored ? 1 : 0));
        EXPECT_EQ(library.QueryValue(QStringLiteral("SELECT COUNT(*) FROM Covers JOIN Books USING (BookID) WHERE "
                                                    "ISBN = ?"),
                                     {Fox.toLongLong()}),
                  QVariant(qlonglong(ending.Stored ? 1 : 0)));
        // Takes out the book that Edit stored, or the next round would find Fox already in the
        // library and offer Look Up Anyway instead of its record. The row goes without the
        // window's knowledge, so the list is refreshed after it.
        library.Execute("DELETE FROM Books WHERE ISBN = " + Fox);
        window->btnRefreshList->click();
    }
}

TEST_F(AddByIsbnTest, AnIsbnThatCouldNotBeLookedUpCanBeAddedWithItsIsbnAlone)
{
    // Two ways to end without a record: the server knows nothing of the first ISBN, and for the
    // second both providers answer with status 503.
    const QString notFound = QStringLiteral("9791034900060");
    const QString failing = QStringLiteral("9780306406157");
    // This ISBN is Bare, which the fixture stored; left there, it would be called already in the
    // library and not looked up.
    library.Execute("DELETE FROM Books WHERE ISBN = " + failing);
    LocalHttpServer::Answer broken;
    broken.Status = 503;
    // Only this ISBN's own queries are made to fail, so notFound still gets the ordinary answer
    // with nothing in it.
    server.Set("/api/books?bibkeys=ISBN:" + failing + "&format=json&jscmd=data", broken);
    server.Set("/books/v1/volumes?q=isbn:" + failing, broken);
    for (const QString& isbn : {notFound, failing}) {
        SCOPED_TRACE(isbn.toStdString());
        services.AnswerOwnDialogWith([&](QDialog& shown) {
            auto& dialog = dynamic_cast<AddByIsbnDialog&>(shown);
            Scan(dialog, isbn);
            EXPECT_TRUE(QTest::qWaitFor([&] { return RecordShown(dialog); }, 10'000));
            EXPECT_EQ(ShownButtons(dialog), QStringList({"Add With ISBN Only"}));
            dialog.btnAddIsbnOnly->click();
            return dialog.result() == QDialog::Accepted;
        });
        ChooseAddByIsbn();
        // The missing title is stored as an empty string, but the missing author and publisher as
        // NULL; a row that mixes these up is not counted.
        EXPECT_EQ(library.QueryValue(QStringLiteral("SELECT COUNT(*) FROM Books WHERE ISBN = ? AND BookName = '' AND "
                                                    "Author IS NULL AND Publisher IS NULL"),
                                     {isbn.toLongLong()}),
                  QVariant(qlonglong(1)));
    }
    // Added, the failed one is no longer kept waiting for the next time.
    services.AnswerOwnDialogWith([&](QDialog& shown) {
        EXPECT_EQ(dynamic_cast<AddByIsbnDialog&>(shown).lstIsbns->count(), 0);
        return false;
    });
    ChooseAddByIsbn();
}

// Held as its ISBN-10, stored as the number a person types: the same book.
TEST_F(AddByIsbnTest, ABookAlreadyInTheLibraryIsAddedAgainOnlyWhenTheUserChoosesTo)
{
    // 140328726 is the ISBN-10 0140328726 as a number, which loses the leading zero. It shares the
    // digits 014032872 with Fox, and only the 978 in front and the check digit differ.
    library.AddBook({{"BookName", "Fox, held"}, {"ISBN", 140328726LL}});
    services.AnswerOwnDialogWith([&](QDialog& shown) {
        auto& dialog = dynamic_cast<AddByIsbnDialog&>(shown);
        Scan(dialog, Fox);
        EXPECT_EQ(dialog.lstIsbns->item(0)->text(), Fox + ": already in the library");
        EXPECT_EQ(ShownButtons(dialog), QStringList({"Look Up Anyway"}));
        EXPECT_FALSE(dialog.btnAddAllFound->isEnabled());
        // The book is recognised from the library alone: no provider is asked before the user
        // chooses Look Up Anyway.
        EXPECT_TRUE(server.RequestsTo("/api/books").isEmpty());

        dialog.btnLookUpAnyway->click();
        EXPECT_TRUE(QTest::qWaitFor([&] { return RecordShown(dialog); }, 10'000));
        // The line keeps its warning after the look-up, so found does not hide that the book is
        // held.
        EXPECT_TRUE(dialog.lstIsbns->item(0)->text().endsWith(u"found, already in the library"))
            << dialog.lstIsbns->item(0)->text().toStdString();
        EXPECT_FALSE(dialog.btnAddAllFound->isEnabled()) << "Add All Found would add it a second time unasked";
        dialog.btnAdd->click();
        return dialog.result() == QDialog::Accepted;
    });
    ChooseAddByIsbn();
    // Counts under both numbers: the book held before has the ISBN-10, the one just added the
    // ISBN-13.
    EXPECT_EQ(library.QueryValue(QStringLiteral("SELECT COUNT(*) FROM Books WHERE ISBN IN (?, ?)"),
                                 {Fox.toLongLong(), 140328726LL}),
              QVariant(qlonglong(2)));
}

TEST_F(AddByIsbnTest, ABarcodeReadFromAPictureIsEnteredAsIfTypedAndAPictureWithoutOneIsTold)
{
    QTemporaryDir folder;
    // save is given no format, so Qt takes it from the extension of the name: back.jpg becomes a
    // JPEG, the others PNG files.
    const auto save = [&](const QImage& picture, const char* name) {
        const QString path = folder.filePath(QString::fromLatin1(name));
        EXPECT_TRUE(picture.save(path));
        return path;
    };
    // Text under a picture's name: the file exists and opens, so what fails is reading it as a
    // picture.
    const QString notAPicture = folder.filePath(QStringLiteral("notes.png"));
    QFile notes(notAPicture);
    ASSERT_TRUE(notes.open(QIODevice::WriteOnly));
    notes.write("shopping list");
    notes.close();
    QImage blank(300, 200, QImage::Format_RGB32);
    blank.fill(Qt::white);

    // A case has either a Line, the start of the line entered in the list, or a Message, the start
    // of what the user is told; the other stays empty. The barcode in back.jpg is turned by 90
    // degrees and must still be read. 4006381333931 is a valid EAN-13, but books have numbers
    // beginning with 978 or 979, so it is read and then refused.
    const struct
    {
        QString File;
        QString Line;
        QString Message;
    } pictures[] = {
        {save(BarcodePictures::Turned(BarcodePictures::Ean13(Fox), 90), "back.jpg"), Fox + "  Fantastic Mr. Fox", {}},
        {save(blank, "blank.png"), {}, "No book's barcode was found in \"blank.png\"."},
        {save(BarcodePictures::Ean13("4006381333931"), "pencils.png"),
         {},
         "The barcode in \"pencils.png\" reads 4006381333931, which is not a book's ISBN."},
        {notAPicture, {}, "\"notes.png\" could not be read as a picture"},
    };
    for (const auto& picture : pictures) {
        SCOPED_TRACE(picture.File.toStdString());
        services.Clear();
        // The path is the prepared answer to the file dialog that the button opens, so the click
        // runs through without a user.
        services.AnswerOpenDialogWith(picture.File);
        services.AnswerOwnDialogWith([&](QDialog& shown) {
            auto& dialog = dynamic_cast<AddByIsbnDialog&>(shown);
            dialog.btnReadBarcode->click();
            // A refused picture is settled when the click returns. A barcode that was read still
            // has to be looked up, and the title in Line appears only with the answer, so that
            // case waits.
            if (picture.Line.isEmpty())
                EXPECT_EQ(dialog.lstIsbns->count(), 0);
            else
                EXPECT_TRUE(QTest::qWaitFor(
                    [&] {
                        return dialog.lstIsbns->count() == 1
                               && dialog.lstIsbns->item(0)->text().startsWith(picture.Line);
                    },
                    10'000));
            return false;
        });
        ChooseAddByIsbn();
        EXPECT_TRUE(services.Calls().contains("OpenFileDialog: Read Barcode From Picture | Images (*.jpg *.jpeg *.png "
                                              "*.gif *.bmp *.webp *.tif *.tiff);;All files (*)"));
        if (picture.Message.isEmpty())
            EXPECT_TRUE(services.Messages().isEmpty()) << services.Messages().join('\n').toStdString();
        else
            EXPECT_TRUE(services.Messages().value(0).startsWith(picture.Message))
                << services.Messages().join('\n').toStdString();
    }
}

// The machines the tests run on have no camera.
TEST_F(AddByIsbnTest, ScanWithCameraWithoutACameraSaysSoAndEntersNothing)
{
    services.AnswerOwnDialogWith([&](QDialog& shown) {
        auto& dialog = dynamic_cast<AddByIsbnDialog&>(shown);
        dialog.btnScanWithCamera->click();
        EXPECT_EQ(dialog.lstIsbns->count(), 0);
        return false;
    });
    ChooseAddByIsbn();
    EXPECT_EQ(services.Messages(), QStringList({"No camera was found. Read Barcode From Picture... reads the barcode "
                                                "in a photograph instead."}));
    // The filter keeps every recorded call with Dialog: in it. Only the Add By ISBN dialog is
    // left, so no second dialog was opened for the camera.
    EXPECT_EQ(services.Calls().filter("Dialog:"), QStringList({"Dialog: Add By ISBN"}));
}

TEST_F(AddByIsbnTest, CancelStoresNothingThatWasFound)
{
    const int books = library.BookCount();
    services.AnswerOwnDialogWith([&](QDialog& shown) {
        auto& dialog = dynamic_cast<AddByIsbnDialog&>(shown);
        Scan(dialog, Fox);
        // Cancel comes only after Fox is found, so there is a book that could have been stored by
        // mistake.
        EXPECT_TRUE(QTest::qWaitFor([&] { return dialog.btnAddAllFound->isEnabled(); }, 10'000));
        dialog.btnCancel->click();
        return false;
    });
    ChooseAddByIsbn();
    EXPECT_EQ(library.BookCount(), books);
}

TEST_F(AddByIsbnTest, AnIsbnThatCouldNotBeLookedUpIsKeptForTheNextTimeAndLookedUpThen)
{
    LocalHttpServer::Answer failing;
    failing.Status = 503;
    const QString foxRequest = "/api/books?bibkeys=ISBN:" + Fox + "&format=json&jscmd=data";
    // Both providers have to fail: this replaces the fixture's answer to Fox's full query, and the
    // next line makes the other provider fail for any ISBN.
    server.Set(foxRequest, failing);
    server.Set("/books/v1/volumes", failing);
    services.AnswerOwnDialogWith([&](QDialog& shown) {
        auto& dialog = dynamic_cast<AddByIsbnDialog&>(shown);
        Scan(dialog, Fox);
        Scan(dialog, Bare);
        // The line of a failed look-up ends this way; one still under way says looking up and does
        // not match.
        EXPECT_TRUE(QTest::qWaitFor([&] { return dialog.lstIsbns->item(0)->text().endsWith("looked up"); }, 10'000));
        EXPECT_TRUE(dialog.lstIsbns->item(0)->toolTip().contains(u"Open Library could not be asked"));
        // Cancel stores no book, yet the ISBN that failed has to survive it.
        dialog.btnCancel->click();
        return false;
    });
    ChooseAddByIsbn();

    // Open Library is back, and the window was opened anew meanwhile.
    LocalHttpServer::Answer editions;
    editions.Body = ProviderRecords::WithCovers(ProviderRecords::OpenLibraryTwoEditions, server.Address().toString());
    server.Set(foxRequest, editions);
    // The old window is destroyed before the new one opens, so the ISBN cannot have been kept in
    // the window object.
    window.reset();
    OpenActiveMainWindow(window, library.Path(), services);
    const int books = library.BookCount();
    services.AnswerOwnDialogWith([&](QDialog& shown) {
        auto& dialog = dynamic_cast<AddByIsbnDialog&>(shown);
        // Only Fox comes back. Bare was scanned as well, but it is in the library and has nothing
        // left to look up.
        EXPECT_EQ(dialog.lstIsbns->count(), 1);
        // Nothing is scanned this time: opening the dialog is enough to look the kept ISBN up
        // again.
        EXPECT_TRUE(QTest::qWaitFor([&] { return dialog.btnAddAllFound->isEnabled(); }, 10'000));
        dialog.btnAddAllFound->click();
        return true;
    });
    ChooseAddByIsbn();
    EXPECT_EQ(library.BookCount(), books + 1);

    // Nothing is left waiting.
    services.AnswerOwnDialogWith([&](QDialog& shown) {
        EXPECT_EQ(dynamic_cast<AddByIsbnDialog&>(shown).lstIsbns->count(), 0);
        return false;
    });
    ChooseAddByIsbn();
}

TEST_F(AddByIsbnTest, WithLookUpsTurnedOffNothingIsAskedOfAnyProvider)
{
    QAction* allowed = window->MenuBar->findChild<QAction*>(QStringLiteral("EditLookUpBooksOnline"));
    // The action toggles, so it must start checked for the trigger to turn look-ups off and not
    // on.
    ASSERT_TRUE(allowed->isChecked());
    allowed->trigger();
    ChooseAddByIsbn();
    EXPECT_EQ(services.Messages(), QStringList({"Looking books up online is turned off. To turn it on, choose "
                                                "Edit > Look Up Books Online."}));
    // The message comes in place of the dialog, so no ISBN can be entered at all.
    EXPECT_TRUE(services.Calls().filter("Dialog:").isEmpty()) << services.Calls().join("\n").toStdString();
    EXPECT_TRUE(server.Requests.isEmpty());

    // Remembered: a window opened later finds them off too.
    Window1 later(library.Address());
    EXPECT_FALSE(later.MenuBar->findChild<QAction*>(QStringLiteral("EditLookUpBooksOnline"))->isChecked());
}

} // namespace
