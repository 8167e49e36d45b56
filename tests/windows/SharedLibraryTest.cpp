#include "windows/Window1.h"

#include "bindkit/EditingButton.h"
#include "bindkit/QueryRowsListBox.h"
#include "bindkit/SearchField.h"
#include "bindkit/TableConnection.h"
#include "bindkit/TextField.h"
#include "platform/ui/Segment.h"
#include "reports/ExportAllBooksToCSV.h"
#include "reports/ExportAllBooksToExcel.h"
#include "reports/ExportAllBooksToPDF.h"
#include "support/ContractTest.h"
#include "support/MainWindowTesting.h"
#include "support/RecordingServices.h"
#include "windows/BackupAction.h"
#include "windows/winRestoreInstructions.h"

#include <QApplication>
#include <QFile>
#include <QFileInfo>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTextEdit>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <sqlite3.h>

namespace {

// The main window as a user works with it, over a library file and over a
// server library alike; a second connection (the library's own) plays the
// other person.
class SharedLibraryTest : public ContractTest
{
protected:
    void Open()
    {
        window = std::make_unique<Window1>(LibraryAddress::Parse(Library->Address()));
        window->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
        services.RunDeferredCalls();
    }

    void Press(const QString& command) { PressSegment(*window, command); }

    // As typed into the search field, the search run at once.
    void SearchFor(const QString& text)
    {
        window->SearchBooks->setText(text);
        window->SearchBooks->Search();
    }

    void SelectBook(const QString& name) { SelectBookNamed(*window, name); }

    QStringList ListedNames() const { return ListedNamesOf(*window); }

    QVariant Stored(const QString& column, const QString& bookName) const
    {
        // A column name cannot be a bound value, so it is written into the statement, while the
        // book's name is bound. A name that no row has gives an invalid QVariant, which the delete
        // check relies on.
        return Library->QueryValue(QStringLiteral("SELECT %1 FROM Books WHERE BookName = ?").arg(column), {bookName});
    }

    // Members are destroyed from the last to the first: the window goes while the recorder is
    // still in place, then the scope, then the recorder it refers to. Declared above them, the
    // window would outlive the services it calls.
    RecordingServices services;
    ScopedServices scope{services};
    std::unique_ptr<Window1> window;
};

// The rows of a library file's Books, read without the program's classes.
int BooksInFile(const QString& path, const QString& where = QStringLiteral("1"))
{
    sqlite3* handle = nullptr;
    // Stays -1 when the file cannot be opened or the statement fails, so a failure cannot pass for
    // an empty table, which gives 0.
    int count = -1;
    if (sqlite3_open_v2(path.toUtf8().constData(), &handle, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        sqlite3_stmt* statement = nullptr;
        const QByteArray sql = "SELECT COUNT(*) FROM Books WHERE " + where.toUtf8();
        if (sqlite3_prepare_v2(handle, sql.constData(), -1, &statement, nullptr) == SQLITE_OK
            && sqlite3_step(statement) == SQLITE_ROW)
            count = sqlite3_column_int(statement, 0);
        // Has to come before the close, which SQLite refuses while a statement is not finalized.
        // Both calls accept null, as left by a failed prepare or open.
        sqlite3_finalize(statement);
    }
    sqlite3_close(handle);
    return count;
}

} // namespace

TEST_P(SharedLibraryTest, ListSearchEditNewAndDeleteWorkAsOnAFile)
{
    Library->Execute(QStringLiteral("INSERT INTO Books (BookName, Author) VALUES ('Über die Liebe', 'Ödön Horváth')"));
    Library->Execute(QStringLiteral("INSERT INTO Books (BookName) VALUES ('100% Cotton_Fields')"));
    const int books = Library->BookCount();
    Open();
    EXPECT_EQ(window->SearchResults->RowCount(), books);
    EXPECT_TRUE(services.Messages().isEmpty()) << services.Messages().join('\n').toStdString();

    // The search folds case beyond ASCII on both databases.
    SearchFor(QStringLiteral("über"));
    // The name is stored with a capital Ü, which SQLite's built-in LIKE would not match with ü, as
    // it folds ASCII letters alone.
    EXPECT_EQ(ListedNames(), QStringList{QStringLiteral("Über die Liebe")});
    // A typed % or _ finds itself, not any text.
    for (const QString& typed : {QStringLiteral("%"), QStringLiteral("_"), QStringLiteral("100_")}) {
        // As wildcards, % and _ would list books at large, and 100_ would match the start of "100%
        // Cotton_Fields", its _ standing for the %. The list must stay empty instead.
        SearchFor(typed);
        EXPECT_EQ(ListedNames(), QStringList{}) << typed.toStdString();
    }
    SearchFor(QStringLiteral("100% cotton_"));
    EXPECT_EQ(ListedNames(), QStringList{QStringLiteral("100% Cotton_Fields")});
    SearchFor(QStringLiteral("jane"));
    EXPECT_EQ(ListedNames(), (QStringList{QStringLiteral("Emma"), QStringLiteral("Pride and Prejudice")}));

    SelectBook(QStringLiteral("Emma"));
    Press(QStringLiteral("Edit"));
    window->txtRoom->setText(QStringLiteral("Attic"));
    Press(QStringLiteral("Edit"));
    EXPECT_EQ(Stored(QStringLiteral("Room"), QStringLiteral("Emma")), QStringLiteral("Attic"));
    EXPECT_EQ(Stored(QStringLiteral("BorrowerName"), QStringLiteral("Emma")), QStringLiteral("Margaret"));

    Press(QStringLiteral("New"));
    window->txtBookName->setText(QStringLiteral("Persuasion"));
    // A new book is finished by the same segment as an edit and stays on show afterwards; the
    // Delete below acts on that book.
    Press(QStringLiteral("Edit"));
    EXPECT_EQ(Library->BookCount(), books + 1);
    EXPECT_EQ(window->txtBookName->text(), QStringLiteral("Persuasion"));

    services.AnswerDialogWith(QStringLiteral("Delete"));
    Press(QStringLiteral("Delete"));
    EXPECT_EQ(Library->BookCount(), books);
    EXPECT_FALSE(Stored(QStringLiteral("BookID"), QStringLiteral("Persuasion")).isValid());
    EXPECT_TRUE(services.Messages().isEmpty()) << services.Messages().join('\n').toStdString();
}

namespace {

// What a menu item says, read with its menu open as the user reads it:
// its text without the underlined letter's mark and the ellipsis.
QString ShownCaption(Window1& window, const char* menuName, const char* itemName)
{
    QMenu* menu = window.MenuBar->findChild<QMenu*>(menuName);
    window.MenuBar->setActiveAction(menu->menuAction());
    EXPECT_TRUE(QTest::qWaitFor([&] { return menu->isVisible(); })) << menuName;
    QString text = window.MenuBar->findChild<QAction*>(itemName)->text();
    menu->hide();
    return text.remove(u'&').remove(u'…');
}

} // namespace

// Every menu item and the button it stands for show one enabled state and
// one caption whatever the editing state; the editing commands' own states
// are given as the enabled ones with the Edit command's caption.
TEST_P(SharedLibraryTest, EveryMenuItemAgreesWithItsButtonThroughTheEditingStates)
{
    Open();
    std::vector<ButtonItem> items(std::begin(ButtonItems), std::end(ButtonItems));
    items.push_back({"EditMenu", "EditUndo", "Undo"});
    const auto editingCommands = [this] {
        QStringList enabled;
        for (const char* command : {"New", "Edit", "Undo", "Delete"})
            if (ButtonOf(*window, command)->isEnabled())
                enabled << QString::fromLatin1(command);
        return enabled.join(u' ') + " | " + ButtonOf(*window, "Edit")->text();
    };
    struct Step
    {
        const char* Name;
        std::function<void()> Do;
        QString EditingCommands;
    };
    const Step steps[]{
        {"a book shown", [] {}, "New Edit Delete | Edit"},
        {"Edit", [this] { Press("Edit"); }, "New Edit Delete | Done"},
        {"a change", [this] { window->txtRoom->setText("Attic"); }, "New Edit Undo Delete | Done"},
        {"Done", [this] { Press("Edit"); }, "New Edit Delete | Edit"},
        {"New", [this] { Press("New"); }, "Edit Undo | Done"},
        {"Undo", [this] { Press("Undo"); }, "New | Edit"},
        {"no book found", [this] { SearchFor("no such book anywhere"); }, "New | Edit"},
        {"all books again", [this] { SearchFor(""); }, "New Edit Delete | Edit"},
        {"Delete",
         [this] {
             services.AnswerDialogWith("Delete");
             Press("Delete");
         },
         "New Edit Delete | Edit"},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.Name);
        step.Do();
        EXPECT_EQ(editingCommands().toStdString(), step.EditingCommands.toStdString());
        for (const ButtonItem& item : items) {
            const QAbstractButton& button = *ButtonOf(*window, item.Button);
            EXPECT_EQ(window->MenuBar->findChild<QAction*>(item.Item)->isEnabled(), button.isEnabled()) << item.Item;
            EXPECT_EQ(ShownCaption(*window, item.Menu, item.Item).toStdString(), button.text().toStdString())
                << item.Item;
        }
    }
    EXPECT_TRUE(services.Messages().isEmpty()) << services.Messages().join('\n').toStdString();
}

TEST_P(SharedLibraryTest, ASaveByAnotherPersonMeanwhileIsShownAndNeverOverwrittenUnasked)
{
    Open();
    SelectBook(QStringLiteral("Emma"));
    Press(QStringLiteral("Edit"));
    window->txtRoom->setText(QStringLiteral("Attic"));
    // Runs after the edit began, so the window still holds the older values. Room is changed on
    // both sides and Review on the other side alone, which lets the checks tell a real conflict
    // from a change that can simply be taken over.
    Library->Execute(QStringLiteral("UPDATE Books SET Review = 'Read it twice.', Room = 'Cellar' "
                                    "WHERE BookName = 'Emma'"));
    services.AnswerDialogWith(QStringLiteral("Keep Mine"));
    Press(QStringLiteral("Edit"));

    ASSERT_EQ(services.DialogRequests().size(), 1u);
    const MessageDialogRequest& asked = services.DialogRequests().front();
    EXPECT_EQ(asked.Title, QStringLiteral("Record Changed Elsewhere"));
    EXPECT_TRUE(asked.Explanation.contains(QStringLiteral("Cellar"))) << asked.Explanation.toStdString();
    EXPECT_TRUE(asked.Explanation.contains(QStringLiteral("Attic"))) << asked.Explanation.toStdString();
    // Mine where I typed, theirs where I did not.
    EXPECT_EQ(Stored(QStringLiteral("Room"), QStringLiteral("Emma")), QStringLiteral("Attic"));
    EXPECT_EQ(Stored(QStringLiteral("Review"), QStringLiteral("Emma")), QStringLiteral("Read it twice."));
}

TEST_P(SharedLibraryTest, ABookDeletedByAnotherPersonKeepsTheValuesToSaveAsNew)
{
    Open();
    SelectBook(QStringLiteral("Frankenstein"));
    Press(QStringLiteral("Edit"));
    window->txtRoom->setText(QStringLiteral("Attic"));
    // The row goes while its values stand in the form. Room was typed, but the borrower Tom was
    // merely loaded, so finding that name in the new row proves that more than the typed field is
    // kept.
    Library->Execute(QStringLiteral("DELETE FROM Books WHERE BookName = 'Frankenstein'"));
    services.AnswerDialogWith(QStringLiteral("Save As New"));
    Press(QStringLiteral("Edit"));

    ASSERT_EQ(services.DialogRequests().size(), 1u);
    EXPECT_EQ(services.DialogRequests().front().Title, QStringLiteral("Record Deleted Elsewhere"));
    EXPECT_EQ(Stored(QStringLiteral("Room"), QStringLiteral("Frankenstein")), QStringLiteral("Attic"));
    EXPECT_EQ(Stored(QStringLiteral("BorrowerName"), QStringLiteral("Frankenstein")), QStringLiteral("Tom"));
}

TEST_P(SharedLibraryTest, ExportAndBackupHoldEveryBook)
{
    const int books = Library->BookCount();
    QTemporaryDir output;
    const QString csv = output.filePath(QStringLiteral("books.csv"));
    services.AnswerSaveDialogWith(csv);
    ExportAllBooksToCSV(LibraryAddress::Parse(Library->Address()), nullptr);
    QFile written(csv);
    ASSERT_TRUE(written.open(QIODevice::ReadOnly)) << services.Messages().join('\n').toStdString();
    EXPECT_EQ(written.readAll().count('\n'), books + 1);

    // The report and the spreadsheet say only that they are done.
    const QString pdf = output.filePath(QStringLiteral("books.pdf"));
    services.AnswerSaveDialogWith(pdf);
    EXPECT_EQ(ExportAllBooksToPDF(LibraryAddress::Parse(Library->Address()), nullptr), pdf)
        << services.Messages().join('\n').toStdString();
    EXPECT_GT(QFileInfo(pdf).size(), 1000);
    const QString xlsx = output.filePath(QStringLiteral("books.xlsx"));
    services.AnswerSaveDialogWith(xlsx);
    ExportAllBooksToExcel(LibraryAddress::Parse(Library->Address()), nullptr);
    EXPECT_GT(QFileInfo(xlsx).size(), 1000) << services.Messages().join('\n').toStdString();

    const QString backup = output.filePath(QStringLiteral("backup.sqlite"));
    services.AnswerSaveDialogWith(backup);
    BackupData(LibraryAddress::Parse(Library->Address()));
    EXPECT_EQ(BooksInFile(backup), books);
    const qint64 emma = Stored(QStringLiteral("BookID"), QStringLiteral("Emma")).toLongLong();
    EXPECT_EQ(BooksInFile(backup,
                          QStringLiteral("BookID = %1 AND BookName = 'Emma' AND BorrowDate = '2026-10-02'").arg(emma)),
              1);
    ASSERT_FALSE(services.Messages().isEmpty());
    EXPECT_TRUE(services.Messages().back().startsWith(QStringLiteral("Data is backed up")))
        << services.Messages().back().toStdString();
}

// A library file is restored by copying its backup over it; a server
// library by importing its backup into it, which the window says with the
// server's address.
TEST_P(SharedLibraryTest, RestoreInstructionsFitTheLibrary)
{
    // The window exists once at a time: one left by an earlier test goes.
    for (QWidget* widget : QApplication::topLevelWidgets())
        if (widget->inherits("winRestoreInstructions"))
            widget->close();
    // Closing a window may merely post its deletion. Delivering those events here removes the old
    // one at once, so the search below cannot meet it.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    Open();

    window->btnRestoreDataInstructions->click();

    winRestoreInstructions* instructions = nullptr;
    for (QWidget* widget : QApplication::topLevelWidgets())
        if (widget->inherits("winRestoreInstructions") && widget->isVisible())
            instructions = static_cast<winRestoreInstructions*>(widget);
    ASSERT_NE(instructions, nullptr);
    const QString text = instructions->TextArea1->toPlainText();
    if (OnPostgreSQL()) {
        EXPECT_TRUE(text.startsWith(QStringLiteral("To restore this server library, import your backup file")))
            << text.toStdString();
        EXPECT_TRUE(text.contains(QStringLiteral("tomekeep import BACKUP --library '%1'").arg(Library->Address())))
            << text.toStdString();
    } else {
        EXPECT_TRUE(text.startsWith(QStringLiteral("When the program is not running, copy your backed up data file")))
            << text.toStdString();
    }
    instructions->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// Tests written with TEST_P need their fixture instantiated, and the derived fixture below does
// not inherit these tests, so it has an instantiation of its own.
INSTANTIATE_CONTRACT_TESTS(SharedLibraryTest);

namespace {

// What only a server library does: tell of others' changes, and lose its
// connection. Run on the server alone.
class ServerLibraryWindowTest : public SharedLibraryTest
{
protected:
    // The server process of the window's connection that reads lists, and
    // of the one that saves.
    qint64 ListReadersServerProcess() const
    {
        return window->BooksConnection->Connection->SelectSQLInParts(QStringLiteral("SELECT pg_backend_pid()"))
            ->ColumnAt(0)
            .IntegerValue();
    }
    qint64 SaversServerProcess() const
    {
        return window->BooksConnection->Connection->SelectSQL(QStringLiteral("SELECT pg_backend_pid()"))
            ->ColumnAt(0)
            .IntegerValue();
    }
    // Ends the window's two server sessions, as a server's restart does, and
    // waits until they are gone: a session still ending when the window next
    // reaches it would be lost mid-statement instead.
    bool EndSessions(qint64 listReader, qint64 saver) const
    {
        Library->Execute(
            QStringLiteral("SELECT pg_terminate_backend(%1), pg_terminate_backend(%2)").arg(listReader).arg(saver));
        const QString stillThere =
            QStringLiteral("SELECT COUNT(*) FROM pg_stat_activity WHERE pid IN (%1, %2)").arg(listReader).arg(saver);
        return QTest::qWaitFor([&] { return Library->QueryValue(stillThere).toInt() == 0; }, 10000);
    }
};

} // namespace

TEST_P(ServerLibraryWindowTest, AnotherPersonsChangeReachesTheListAndTheSelectionStays)
{
    Open();
    SelectBook(QStringLiteral("Frankenstein"));
    Library->Execute(QStringLiteral("UPDATE Books SET BookName = 'Emma (second copy)' WHERE BookName = 'Emma'"));
    // The news arrives while events are processed, so the wait runs the event loop and ends as
    // soon as the name appears, after 5 seconds at most. The selected row is asked for afresh,
    // since refilling the list may have moved it.
    EXPECT_TRUE(QTest::qWaitFor([&] { return ListedNames().contains(QStringLiteral("Emma (second copy)")); }, 5000));
    const int selected = window->SearchResults->SelectedRowIndex();
    ASSERT_GE(selected, 0);
    EXPECT_EQ(window->SearchResults->CellTextAt(selected, 0), QStringLiteral("Frankenstein"));
    EXPECT_EQ(window->txtBookName->text(), QStringLiteral("Frankenstein"));

    // While a book is edited the list waits, and shows the change once the edit ends.
    Press(QStringLiteral("Edit"));
    Library->Execute(QStringLiteral("INSERT INTO Books (BookName) VALUES ('Persuasion')"));
    QTest::qWait(300);
    EXPECT_FALSE(ListedNames().contains(QStringLiteral("Persuasion")));
    EXPECT_EQ(window->txtBookName->text(), QStringLiteral("Frankenstein"));
    Press(QStringLiteral("Edit"));
    EXPECT_TRUE(QTest::qWaitFor(
        [&] {
            // The refresh put off by the edit may sit among the recorder's deferred calls, so each
            // round runs these before looking.
            services.RunDeferredCalls();
            return ListedNames().contains(QStringLiteral("Persuasion"));
        },
        5000));
    EXPECT_EQ(window->txtBookName->text(), QStringLiteral("Frankenstein"));
    EXPECT_TRUE(services.Messages().isEmpty()) << services.Messages().join('\n').toStdString();
}

// No session of the window waits inside a transaction while a book is
// edited (a server ends such sessions, and they hold back its clean-up);
// Done still finds the other person's change and loses nothing.
TEST_P(ServerLibraryWindowTest, NoTransactionIsOpenWhileABookIsEditedAndDoneStillSeesChangesElsewhere)
{
    Open();
    SelectBook(QStringLiteral("Emma"));
    const qint64 listReader = ListReadersServerProcess();
    const qint64 saver = SaversServerProcess();
    Press(QStringLiteral("Edit"));
    window->txtRoom->setText(QStringLiteral("Attic"));

    // Looked at from the library's own session. The trailing % takes in the aborted form of the
    // state as well; a count of 0 means that neither session holds a transaction open.
    EXPECT_EQ(Library
                  ->QueryValue(QStringLiteral("SELECT COUNT(*) FROM pg_stat_activity WHERE pid IN (%1, %2) "
                                              "AND state LIKE 'idle in transaction%'")
                                   .arg(listReader)
                                   .arg(saver))
                  .toLongLong(),
              0);
    Library->Execute(QStringLiteral("UPDATE Books SET Review = 'Read it twice.' WHERE BookName = 'Emma'"));
    services.AnswerDialogWith(QStringLiteral("Keep Mine"));
    Press(QStringLiteral("Edit"));

    // The two sides changed different columns, Room here and Review there, and still the question
    // comes: a changed row is enough.
    ASSERT_EQ(services.DialogRequests().size(), 1u);
    EXPECT_EQ(services.DialogRequests().front().Title, QStringLiteral("Record Changed Elsewhere"));
    EXPECT_EQ(Stored(QStringLiteral("Room"), QStringLiteral("Emma")), QStringLiteral("Attic"));
    EXPECT_EQ(Stored(QStringLiteral("Review"), QStringLiteral("Emma")), QStringLiteral("Read it twice."));
}

// As when the server restarts mid-edit: every connection of the window is
// gone, yet no transaction went with them, so Done connects again and saves
// at once.
TEST_P(ServerLibraryWindowTest, ALostConnectionMidEditKeepsTheValuesAndDoneSavesThem)
{
    Open();
    SelectBook(QStringLiteral("Emma"));
    const qint64 listReader = ListReadersServerProcess();
    const qint64 saver = SaversServerProcess();
    Press(QStringLiteral("Edit"));
    window->txtRoom->setText(QStringLiteral("Attic"));
    ASSERT_TRUE(EndSessions(listReader, saver));

    Press(QStringLiteral("Edit"));
    EXPECT_TRUE(services.Messages().isEmpty()) << services.Messages().join('\n').toStdString();
    EXPECT_FALSE(window->BooksConnection->EditingRow());
    EXPECT_EQ(Stored(QStringLiteral("Room"), QStringLiteral("Emma")), QStringLiteral("Attic"));
    EXPECT_EQ(window->txtRoom->text(), QStringLiteral("Attic"));
}

// As when the server restarted while nobody was editing: the next action
// connects again and nothing is said.
TEST_P(ServerLibraryWindowTest, AConnectionLostWhileIdleIsMadeAgainUnseen)
{
    Open();
    const qint64 listReader = ListReadersServerProcess();
    const qint64 saver = SaversServerProcess();
    ASSERT_NE(listReader, saver);
    ASSERT_TRUE(EndSessions(listReader, saver));

    SearchFor(QStringLiteral("jane"));
    EXPECT_EQ(ListedNames(), (QStringList{QStringLiteral("Emma"), QStringLiteral("Pride and Prejudice")}));
    SelectBook(QStringLiteral("Emma"));
    Press(QStringLiteral("Edit"));
    window->txtRoom->setText(QStringLiteral("Attic"));
    Press(QStringLiteral("Edit"));
    EXPECT_EQ(Stored(QStringLiteral("Room"), QStringLiteral("Emma")), QStringLiteral("Attic"));
    EXPECT_TRUE(services.Messages().isEmpty()) << services.Messages().join('\n').toStdString();
}

INSTANTIATE_TEST_SUITE_P(Server, ServerLibraryWindowTest, ::testing::Values(DatabaseKind::PostgreSQL),
                         DatabaseKindName);
