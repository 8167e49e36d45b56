#include "support/LocalHttpServer.h"
#include "support/MainWindowTesting.h"
#include "support/ProviderRecords.h"
#include "support/ProvidersAt.h"
#include "support/RecordingServices.h"
#include "support/TempLibrary.h"
#include "windows/AddByIsbnDialog.h"

#include "bindkit/QueryRowsListBox.h"

#include <QAction>
#include <QBuffer>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenuBar>
#include <QTest>
#include <gtest/gtest.h>

namespace {

const QString Fox = QStringLiteral("9780140328721");
const QString Bare = QStringLiteral("9780306406157");

QByteArray JpegCover()
{
    QImage image(120, 180, QImage::Format_RGB32);
    image.fill(Qt::darkRed);
    QByteArray jpeg;
    QBuffer buffer(&jpeg);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "JPEG");
    return jpeg;
}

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

class AddByIsbnTest : public ::testing::Test
{
protected:
    AddByIsbnTest() : providers(server.Address()), scope(services)
    {
        LocalHttpServer::Answer editions;
        editions.Body =
            ProviderRecords::WithCovers(ProviderRecords::OpenLibraryTwoEditions, server.Address().toString());
        server.Set("/api/books?bibkeys=ISBN:" + Fox + "&format=json&jscmd=data", editions);
        LocalHttpServer::Answer nothing;
        nothing.Body = ProviderRecords::OpenLibraryNothing;
        server.Set("/api/books", nothing);
        nothing.Body = ProviderRecords::GoogleBooksNothing;
        server.Set("/books/v1/volumes", nothing);
        LocalHttpServer::Answer cover;
        cover.Body = JpegCover();
        cover.ContentType = "image/jpeg";
        server.Set("/b/id/8739161-L.jpg", cover);
        library.AddBook({{"BookName", "Already Here"}, {"ISBN", Bare.toLongLong()}});
        OpenActiveMainWindow(window, library.Path(), services);
    }

    void ChooseAddByIsbn() { window->MenuBar->findChild<QAction*>(QStringLiteral("EditAddByIsbn"))->trigger(); }

    LocalHttpServer server;
    ProvidersAt providers;
    TempLibrary library;
    RecordingServices services;
    ScopedServices scope;
    std::unique_ptr<Window1> window;
};

TEST_F(AddByIsbnTest, AScannedStackShowsEachIsbnAsItIsLookedUpAndAddsTheFoundOnesWithTheirCovers)
{
    const int books = library.BookCount();
    services.AnswerOwnDialogWith([&](QDialog& shown) {
        auto& dialog = dynamic_cast<AddByIsbnDialog&>(shown);
        EXPECT_FALSE(dialog.btnAddAllFound->isEnabled());
        for (const QString& scanned : {QStringLiteral("978-0-14-032872-1"), QStringLiteral("0306406152"),
                                       QStringLiteral("9780306406158"), QStringLiteral("9791034900060")})
            Scan(dialog, scanned);
        EXPECT_TRUE(dialog.txtIsbn->text().isEmpty());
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
    EXPECT_EQ(server.RequestsTo("/api/books").size(), 2);
    ASSERT_EQ(library.BookCount(), books + 1);
    const QVariant added =
        library.QueryValue(QStringLiteral("SELECT BookID FROM Books WHERE ISBN = ?"), {Fox.toLongLong()});
    EXPECT_EQ(library.QueryValue(QStringLiteral("SELECT Author FROM Books WHERE BookID = ?"), {added}),
              QVariant("Roald Dahl & Quentin Blake"));
    EXPECT_EQ(library.QueryValue(QStringLiteral("SELECT Image FROM Covers WHERE BookID = ?"), {added}),
              QVariant(JpegCover()));
    EXPECT_EQ(library.QueryValue(QStringLiteral("SELECT COUNT(*) FROM Books WHERE ISBN = ?"), {Bare.toLongLong()}),
              QVariant(qlonglong(1)));
    EXPECT_EQ(window->SearchResults->RowCount(), books + 1);
}

TEST_F(AddByIsbnTest, CancelStoresNothingThatWasFound)
{
    const int books = library.BookCount();
    services.AnswerOwnDialogWith([&](QDialog& shown) {
        auto& dialog = dynamic_cast<AddByIsbnDialog&>(shown);
        Scan(dialog, Fox);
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
    server.Set(foxRequest, failing);
    server.Set("/books/v1/volumes", failing);
    services.AnswerOwnDialogWith([&](QDialog& shown) {
        auto& dialog = dynamic_cast<AddByIsbnDialog&>(shown);
        Scan(dialog, Fox);
        Scan(dialog, Bare);
        EXPECT_TRUE(QTest::qWaitFor([&] { return dialog.lstIsbns->item(0)->text().endsWith("looked up"); }, 10'000));
        EXPECT_TRUE(dialog.lstIsbns->item(0)->toolTip().contains(u"Open Library could not be asked"));
        dialog.btnCancel->click();
        return false;
    });
    ChooseAddByIsbn();

    // Open Library is back, and the window was opened anew meanwhile.
    LocalHttpServer::Answer editions;
    editions.Body = ProviderRecords::WithCovers(ProviderRecords::OpenLibraryTwoEditions, server.Address().toString());
    server.Set(foxRequest, editions);
    window.reset();
    OpenActiveMainWindow(window, library.Path(), services);
    const int books = library.BookCount();
    services.AnswerOwnDialogWith([&](QDialog& shown) {
        auto& dialog = dynamic_cast<AddByIsbnDialog&>(shown);
        EXPECT_EQ(dialog.lstIsbns->count(), 1);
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
    ASSERT_TRUE(allowed->isChecked());
    allowed->trigger();
    ChooseAddByIsbn();
    EXPECT_EQ(services.Messages(), QStringList({"Looking books up online is turned off. To turn it on, choose "
                                                "Edit > Look Up Books Online."}));
    EXPECT_TRUE(services.Calls().filter("Dialog:").isEmpty()) << services.Calls().join("\n").toStdString();
    EXPECT_TRUE(server.Requests.isEmpty());

    // Remembered: a window opened later finds them off too.
    Window1 later(library.Address());
    EXPECT_FALSE(later.MenuBar->findChild<QAction*>(QStringLiteral("EditLookUpBooksOnline"))->isChecked());
}

} // namespace
