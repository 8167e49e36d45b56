/*
 * Checks how the main window makes, opens and reopens libraries, mostly by clicking through its
 * File menu as a user would. Choosing another library does not change the window in place: a new
 * window takes over, and Successor hands it to the test, or null if the command was refused. The
 * dialogs and messages go through the recording services, so answers are set before the menu is
 * clicked and the record is read after. The list of recent libraries is shared through the
 * settings; the tests see it both in the menu and through RecentLibraries, and the last test uses
 * it without a window.
 */
#include "windows/Window1.h"

#include "bindkit/EditingButton.h"
#include "bindkit/QueryRowsListBox.h"
#include "bindkit/TextField.h"
#include "platform/ui/Segment.h"
#include "support/LibraryFileReader.h"
#include "support/MainWindowTesting.h"
#include "support/RecordingServices.h"
#include "support/TempLibrary.h"
#include "windows/RecentLibraries.h"

#include <gmock/gmock.h>

#include <QDir>
#include <QFile>
#include <QMenu>
#include <QMenuBar>
#include <QTest>
#include <cstdio>
#include <memory>

using testing::Contains;
using testing::ElementsAre;
using testing::HasSubstr;

namespace {

// Only compared with what LastOpened returns, never opened, so nothing has to exist at this path.
const LibraryAddress Fallback = LibraryAddress::OfFile(QStringLiteral("/fallback/Tomekeep.sqlite"));

// The recent libraries as the settings keep them.
QStringList RecentTexts()
{
    // The order is kept, latest first, and a library file appears as its plain path.
    QStringList texts;
    for (const LibraryAddress& library : RecentLibraries::List())
        texts << library.Text();
    return texts;
}

// A QString holding the text.
MATCHER_P(Holds, text, "")
{
    // The text is read as UTF-8. The matcher keeps only the pointer it was given, so the
    // characters have to live until the match is done.
    return arg.contains(QString::fromUtf8(text));
}

class LibrariesTest : public testing::Test
{
protected:
    void SetUp() override { Open(); }

    void Open() { OpenActiveMainWindow(window, library.Path(), services); }

    // As the user does it: the File menu from the menu bar, then the item.
    void Choose(const char* itemName)
    {
        QMenu* menu = window->MenuBar->findChild<QMenu*>("FileMenu");
        QAction* item = window->MenuBar->findChild<QAction*>(itemName);
        // A missing item is reported by its name here, before its place in the menu is asked for.
        ASSERT_NE(item, nullptr) << itemName;
        // Activating the entry in the menu bar opens the menu, but it may not be on the screen at
        // once. The wait comes before the click because the click is aimed at the place the item
        // has in the open menu.
        window->MenuBar->setActiveAction(menu->menuAction());
        ASSERT_TRUE(QTest::qWaitFor([&] { return menu->isVisible(); }));
        QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(item).center());
        // A click on a disabled item leaves a menu open, so it is closed here in any case and the
        // next choice starts from a closed one.
        menu->hide();
    }

    // The items of File > Open Recent as the menu shows them.
    QList<QAction*> RecentItems()
    {
        QMenu* recent = window->MenuBar->findChild<QMenu*>("FileOpenRecent");
        // popup() returns at once, unlike exec(), so the test can go on while the menu is open. It
        // is left open for the caller, as ChooseRecent needs it to click in.
        recent->popup(window->mapToGlobal(QPoint(0, 0)));
        // EXPECT and not ASSERT, because ASSERT returns without a value and cannot be used in a
        // function that gives a result.
        EXPECT_TRUE(QTest::qWaitFor([&] { return recent->isVisible(); }));
        return recent->actions();
    }

    // The index counts from 0 at the latest library. That is the one on show, whose item is
    // disabled, so the tests choose 1 to get to another.
    void ChooseRecent(int index)
    {
        QMenu* recent = window->MenuBar->findChild<QMenu*>("FileOpenRecent");
        const QList<QAction*> items = RecentItems();
        ASSERT_LT(index, items.size());
        QTest::mouseClick(recent, Qt::LeftButton, {}, recent->actionGeometry(items.at(index)).center());
        recent->hide();
    }

    // The caller owns the new window. Null means that no window took over, which is how the tests
    // see a refusal.
    std::unique_ptr<Window1> Successor() { return SuccessorOf(*window, services); }

    static QStringList Titles(const Window1& shown)
    {
        QStringList titles;
        for (int row = 0; row < shown.SearchResults->RowCount(); ++row)
            titles << shown.SearchResults->CellTextAt(row, 0);
        return titles;
    }

    // Only builds a path beside the library; no file is made.
    QString InFolder(const QString& name) const { return library.Folder() + u'/' + name; }

    // The window is declared last and so destroyed first, before the services and the library it
    // uses.
    TempLibrary library;
    RecordingServices services;
    ScopedServices scope{services};
    std::unique_ptr<Window1> window;
};

} // namespace

TEST_F(LibrariesTest, NewLibraryIsAnEmptyFileShownInTheWindowsPlace)
{
    const QString made = InFolder("kids.sqlite");
    services.AnswerSaveDialogWith(made);

    Choose("FileNewLibrary");

    EXPECT_THAT(services.Calls().join(u'\n').toStdString(), HasSubstr("SaveFileDialog: New Library | Books.sqlite"));
    ASSERT_TRUE(QFile::exists(made));
    // The file is queried directly, not through the window, so this shows what was really written.
    EXPECT_EQ(WholeNumberInFile(made, QStringLiteral("SELECT COUNT(*) FROM Books")), 0);
    EXPECT_EQ(WholeNumberInFile(made, QStringLiteral("SELECT COUNT(*) FROM pragma_table_info('Books')")), 22);
    const std::unique_ptr<Window1> shown = Successor();
    ASSERT_NE(shown, nullptr);
    // The old window is hidden but not destroyed, so its geometry can still be compared with that
    // of the new one below.
    EXPECT_FALSE(window->isVisible());
    EXPECT_EQ(shown->Library().Text(), made);
    EXPECT_EQ(shown->windowTitle(), QStringLiteral("kids.sqlite — Tomekeep"));
    EXPECT_EQ(shown->SearchResults->RowCount(), 0);
    EXPECT_EQ(shown->geometry(), window->geometry());
    // The new library is the one the next start opens.
    EXPECT_THAT(RecentTexts(), ElementsAre(made, library.Path()));
    EXPECT_EQ(RecentLibraries::LastOpened(Fallback).Text(), made);
    EXPECT_TRUE(services.Messages().isEmpty()) << services.Messages().join(u'\n').toStdString();
}

TEST_F(LibrariesTest, NewLibraryIsNeverMadeOverAFile)
{
    const qint64 books = library.BookCount();
    QFile notes(InFolder("notes.sqlite"));
    ASSERT_TRUE(notes.open(QIODevice::WriteOnly));
    notes.write("mine");
    notes.close();

    // Two cases: the library that is open now, and a file that is no library at all. Neither may
    // be overwritten, even though the save dialog returned its path.
    for (const QString& existing : {library.Path(), notes.fileName()}) {
        services.Clear();
        services.AnswerSaveDialogWith(existing);
        Choose("FileNewLibrary");
        EXPECT_THAT(services.Messages(), ElementsAre(Holds("already: a new library is never made over it")));
        EXPECT_EQ(Successor(), nullptr);
    }
    EXPECT_EQ(library.BookCount(), books);
    ASSERT_TRUE(notes.open(QIODevice::ReadOnly));
    EXPECT_EQ(notes.readAll(), "mine");
    EXPECT_TRUE(window->isVisible());
}

TEST_F(LibrariesTest, OpenLibraryShowsAnotherLibraryAndRefusesWhatIsNone)
{
    // Made without the sample books, so Matilda is the only title the new window can list.
    TempLibrary other(false);
    other.AddBook({{"BookName", "Matilda"}});
    QFile text(InFolder("notes.sqlite"));
    ASSERT_TRUE(text.open(QIODevice::WriteOnly));
    text.write("not a database at all, just some words of mine");
    text.close();
    // A proper database that lacks the table Books, unlike the text file above, which is no
    // database. Both get the same message.
    TempLibrary noBooks;
    noBooks.Execute(QStringLiteral("DROP TABLE Books"));

    const std::pair<QString, const char*> refused[]{
        {text.fileName(), "is not a Tomekeep library: it has no table Books."},
        {noBooks.Path(), "is not a Tomekeep library: it has no table Books."},
        {InFolder("gone.sqlite"), "There is no library at"},
    };
    for (const auto& [file, reason] : refused) {
        services.Clear();
        services.AnswerOpenDialogWith(file);
        Choose("FileOpenLibrary");
        EXPECT_THAT(services.Messages(), ElementsAre(Holds(reason))) << file.toStdString();
        EXPECT_EQ(Successor(), nullptr);
    }
    // SQLite by default creates a missing file when it is asked to open one, so a refused path
    // must not leave an empty library behind.
    EXPECT_FALSE(QFile::exists(InFolder("gone.sqlite")));

    services.Clear();
    services.AnswerOpenDialogWith(other.Path());
    Choose("FileOpenLibrary");
    EXPECT_THAT(services.Calls(), Contains(Holds("OpenFileDialog: Open Library")));
    EXPECT_TRUE(services.Messages().isEmpty()) << services.Messages().join(u'\n').toStdString();
    const std::unique_ptr<Window1> shown = Successor();
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(Titles(*shown), QStringList{"Matilda"});
    EXPECT_EQ(shown->txtBookName->text(), "Matilda");
}

TEST_F(LibrariesTest, OpenRecentListsTheLibrariesOpenedLatelyAndOpensOne)
{
    TempLibrary other(false);
    other.AddBook({{"BookName", "Matilda"}});
    services.AnswerOpenDialogWith(other.Path());
    Choose("FileOpenLibrary");
    std::unique_ptr<Window1> first = Successor();
    ASSERT_NE(first, nullptr);
    // The helpers work on the member window, so the new window is put there. The old one lives on
    // in first until the test ends.
    std::swap(window, first);

    const QList<QAction*> items = RecentItems();
    // The library opened in SetUp was remembered as well, so it stands second, after the one just
    // opened.
    ASSERT_EQ(items.size(), 2);
    EXPECT_EQ(items.at(0)->text(), other.Path());
    EXPECT_FALSE(items.at(0)->isEnabled()); // the library on show
    EXPECT_EQ(items.at(1)->text(), library.Path());
    EXPECT_TRUE(items.at(1)->isEnabled());

    ChooseRecent(1);
    const std::unique_ptr<Window1> back = Successor();
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->Library().Text(), library.Path());
    EXPECT_EQ(back->SearchResults->RowCount(), library.BookCount());
    EXPECT_EQ(RecentTexts().value(0), library.Path());
}

// Leaving the library would take the edit with it: every way out is refused
// before any dialog, and the edit goes on with what was typed.
TEST_F(LibrariesTest, NoLibraryIsOpenedWhileABookIsEdited)
{
    TempLibrary other;
    // The order decides the menu: the library on show is remembered last and gets index 0, which
    // puts the other one at index 1 for ChooseRecent below.
    RecentLibraries::Remember(other.Address());
    RecentLibraries::Remember(library.Address());
    services.AnswerSaveDialogWith(InFolder("kids.sqlite"));
    services.AnswerOpenDialogWith(other.Path());
    window->EditingButton1->SegmentAt(3)->click();
    // Selecting everything first makes the typed text replace the title instead of adding to it.
    window->txtBookName->selectAll();
    QTest::keyClicks(window->txtBookName, "Typed title");

    for (const char* item : {"FileNewLibrary", "FileOpenLibrary", "FileOpenServerLibrary"}) {
        services.Clear();
        Choose(item);
        // The message has to be the only call recorded, which shows that no dialog was opened
        // before the refusal.
        EXPECT_THAT(services.Calls(), ElementsAre("MessageBox: Another library can not be opened while editing or "
                                                  "creating a book. Press Done or Undo first."))
            << item;
    }
    services.Clear();
    ChooseRecent(1);
    EXPECT_THAT(services.Messages(), ElementsAre(Holds("Another library can not be opened")));

    EXPECT_EQ(Successor(), nullptr);
    EXPECT_FALSE(QFile::exists(InFolder("kids.sqlite")));
    EXPECT_TRUE(window->IsEditing());
    EXPECT_EQ(window->txtBookName->text(), "Typed title");
}

// Another program (a copy, a sync tool) puts a file in the open library's
// place: the window's connection stays on the file that lost its name, and
// no save can reach the library any more. Done says so, and keeps the edit.
TEST_F(LibrariesTest, ALibraryFileReplacedUnderTheWindowIsNamedAndTheEditKept)
{
    window->EditingButton1->SegmentAt(3)->click();
    window->txtBookName->selectAll();
    QTest::keyClicks(window->txtBookName, "Typed title");
    TempLibrary replacement;
    // The rename puts the new file in the place of the old in one step, while a connection already
    // open stays on the old file. QFile::rename would not do, as it refuses to replace an existing
    // file.
    ASSERT_EQ(
        ::rename(QFile::encodeName(replacement.Path()).constData(), QFile::encodeName(library.Path()).constData()), 0);
    services.Clear();

    // The segment that started the edit now ends it as Done, and this is where the lost file is
    // noticed.
    window->EditingButton1->SegmentAt(3)->click();

    // Held in a variable because the matcher below keeps only a pointer to these bytes.
    const QByteArray named = QStringLiteral("The library file %1 was replaced, moved or deleted by another program")
                                 .arg(QDir::toNativeSeparators(library.Path()))
                                 .toUtf8();
    EXPECT_THAT(services.Messages(), ElementsAre(Holds(named.constData())));
    EXPECT_TRUE(window->IsEditing());
    EXPECT_EQ(window->txtBookName->text(), "Typed title");
}

TEST(RecentLibraries, KeepTheLatestFirstAndOpenOnlyWhatIsStillThere)
{
    TempLibrary kept;
    // Two more than the list can hold, so the two oldest, 0 and 1, drop out.
    for (int index = 0; index < RecentLibraries::MaximumCount + 2; ++index)
        RecentLibraries::Remember(LibraryAddress::OfFile(QStringLiteral("/nowhere/%1.sqlite").arg(index)));
    // A library already listed moves to the front and is not listed twice, so the size stays at
    // the maximum.
    RecentLibraries::Remember(LibraryAddress::OfFile(QStringLiteral("/nowhere/3.sqlite")));
    const QStringList recent = RecentTexts();
    EXPECT_EQ(recent.size(), RecentLibraries::MaximumCount);
    EXPECT_EQ(recent.value(0), "/nowhere/3.sqlite");
    EXPECT_EQ(recent.count("/nowhere/3.sqlite"), 1);
    EXPECT_FALSE(recent.contains("/nowhere/0.sqlite"));

    // A file gone since is not made again: the start opens the fallback.
    EXPECT_EQ(RecentLibraries::LastOpened(Fallback), Fallback);
    // This file exists, so it is chosen over the fallback, unlike the made-up paths before it.
    RecentLibraries::Remember(kept.Address());
    EXPECT_EQ(RecentLibraries::LastOpened(Fallback).Text(), kept.Path());
    // A server library has no file to look for, so its address comes back as it was remembered and
    // not as the fallback.
    const LibraryAddress server = LibraryAddress::Parse(QStringLiteral("postgresql://books@server.lan/library"));
    RecentLibraries::Remember(server);
    EXPECT_EQ(RecentLibraries::LastOpened(Fallback), server);
    EXPECT_TRUE(RecentLibraries::LastOpened(Fallback).IsServer());
}
