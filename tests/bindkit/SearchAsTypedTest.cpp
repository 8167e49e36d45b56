// The search the user types runs away from the window, on a library file
// and on a server: the window goes on while the statement waits, typing
// over it abandons it, and the list and the form change as before.
#include "bindkit/SearchField.h"
#include "library/OpenLibrary.h"
#include "support/ContractTest.h"
#include "support/KitTestWindow.h"
#include "support/RecordingServices.h"
#include "support/SearchWaiting.h"

#include <gtest/gtest.h>

#include <QAbstractItemModel>
#include <QSignalBlocker>
#include <QTest>
#include <QTimer>

namespace {

const QStringList DoyleTitles{"The Adventures of Sherlock Holmes", "A Study in Scarlet", "The Sign of the Four",
                              "The Hound of the Baskervilles"};

// Another program's hold on the library: until Release, every other
// connection's read of Books waits (a file locked whole, a table locked on
// the server).
class LibraryHold
{
public:
    LibraryHold(const ContractLibrary& library, bool onServer)
        : holder_(OpenLibraryDatabase(LibraryAddress::Parse(library.Address())))
    {
        if (!onServer) {
            holder_->ExecuteSQL("BEGIN EXCLUSIVE");
            return;
        }
        holder_->BeginTransaction();
        holder_->ExecuteSQL("LOCK TABLE " + holder_->QuotedTableName("Books") + " IN ACCESS EXCLUSIVE MODE");
    }
    ~LibraryHold() { Release(); }

    // On the server: how many statements wait for this hold.
    int StatementsWaiting() const
    {
        return static_cast<int>(
            holder_
                ->SelectSQL("SELECT COUNT(*) FROM pg_stat_activity WHERE pg_backend_pid() = ANY(pg_blocking_pids(pid))")
                ->ColumnAt(0)
                .IntegerValue());
    }

    void Release()
    {
        if (held_)
            holder_->RollbackTransaction();
        held_ = false;
    }

private:
    DatabasePtr holder_;
    bool held_ = true;
};

class SearchAsTyped : public ContractTest
{
protected:
    void SetUp() override
    {
        ContractTest::SetUp();
        if (IsSkipped())
            return;
        Window = std::make_unique<KitTestWindow>(Library->Address());
        Field = new BindKit::SearchField(Window.get());
        Field->Table = "Books";
        Field->Columns = "BookName,Author,Series,SeriesNumber";
        Window->Open();
        // The connection reads the table's columns once, on its own
        // connection: before a test holds the library, as a window does.
        Window->Connection->TableColumnType("BookName");
    }

    void Type(const QString& text)
    {
        Field->selectAll();
        QTest::keyClicks(Field, text);
    }

    void WaitForRows() { WaitForSearch(*Field, *Window->List); }

    QStringList ListedTitles() const
    {
        QStringList titles;
        for (int row = 0; row < Window->List->RowCount(); ++row)
            titles << Window->List->CellTextAt(row, 0);
        return titles;
    }

    RecordingServices Services;
    ScopedServices Scope{Services};
    std::unique_ptr<KitTestWindow> Window;
    BindKit::SearchField* Field = nullptr;
};
INSTANTIATE_CONTRACT_TESTS(SearchAsTyped);

TEST_P(SearchAsTyped, AWaitingStatementLeavesTheWindowFreeAndOnlyTheNewestTextIsShown)
{
    QStringList everShown;
    QObject::connect(Window->List->model(), &QAbstractItemModel::rowsInserted,
                     [&](const QModelIndex&, int first, int last) {
                         for (int row = first; row <= last; ++row)
                             everShown << Window->List->CellTextAt(row, 0);
                     });
    // A key typed that waited for the held file on the window's connection
    // would wait out the test's time.
    if (!OnPostgreSQL())
        Window->Connection->Connection->ExecuteSQL("PRAGMA busy_timeout = 3600000");
    LibraryHold hold(*Library, OnPostgreSQL());

    Type("jane");

    EXPECT_TRUE(Field->SearchUnderWay());
    EXPECT_EQ(Window->List->RowCount(), 0);
    bool eventLoopRan = false;
    QTimer::singleShot(0, [&] { eventLoopRan = true; });
    QTRY_VERIFY(eventLoopRan);
    EXPECT_TRUE(Field->SearchUnderWay()) << "the statement still waits for the library";

    Type("arthur");
    EXPECT_EQ(Field->text(), "arthur");
    if (OnPostgreSQL())
        QTRY_COMPARE_WITH_TIMEOUT(hold.StatementsWaiting(), 1, 20000); // every older statement was cancelled
    hold.Release();
    WaitForRows();

    EXPECT_EQ(ListedTitles(), DoyleTitles);
    EXPECT_EQ(everShown, DoyleTitles) << "no row of an older text ever reached the list";
    EXPECT_EQ(Window->txtBookName->text(), DoyleTitles.front());
    EXPECT_TRUE(Services.Messages().isEmpty()) << Services.Messages().join("; ").toStdString();
}

// Asked on the window's thread as the text changes, before any row of the
// new search arrives, and never again when they do.
TEST_P(SearchAsTyped, UnsavedChangesAreAskedAboutOnceBeforeTheListChanges)
{
    struct Case
    {
        QString Answer;
        QString Typed;
        bool EditKept;
        QStringList Listed;
        int SelectedRow;
        QString Author; // the form's
    };
    const std::vector<Case> cases{
        {"Continue", "arthur", false, DoyleTitles, 0, "Arthur Conan Doyle"},
        {"Cancel", "arthur", true, DoyleTitles, -1, "J. Austen"},
        {"Cancel", "jane", true, {"Pride and Prejudice", "Emma"}, 0, "J. Austen"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE((c.Answer + " " + c.Typed).toStdString());
        Field->clear();
        WaitForRows();
        Window->SelectBook(1);
        Window->Press("Edit");
        Window->txtAuthor->setText("J. Austen");
        Services.Clear();
        Services.AnswerDialogWith(c.Answer);

        Type(c.Typed);

        ASSERT_EQ(Services.DialogRequests().size(), 1u);
        EXPECT_EQ(Services.DialogRequests().front().Title, "Unsaved Changes");
        EXPECT_EQ(Window->List->RowCount(), 0);
        WaitForRows();
        EXPECT_EQ(Services.DialogRequests().size(), 1u);
        EXPECT_EQ(ListedTitles(), c.Listed);
        EXPECT_EQ(Window->Connection->EditingRow(), c.EditKept);
        EXPECT_EQ(Window->List->SelectedRowIndex(), c.SelectedRow);
        EXPECT_EQ(Window->txtAuthor->text(), c.Author);
        EXPECT_EQ(Library->QueryValue("SELECT Author FROM Books WHERE BookID = 1").toString(), "Jane Austen");
        if (Window->Connection->EditingRow())
            Window->Press("Undo");
    }
}

// A list filled by other means (a chart's filter, say) while a search typed
// is under way keeps its rows: the search's would replace them.
TEST_P(SearchAsTyped, ARefillOfTheListsOwnAbandonsTheSearchUnderWay)
{
    const int books = Library->BookCount();
    Type("jane");
    ASSERT_TRUE(Field->SearchUnderWay());

    // As a chart's filter does: the field is emptied quietly, so that a
    // search again (for changes elsewhere) lists what the refill lists.
    {
        const QSignalBlocker quiet(Field);
        Field->clear();
    }
    Window->Connection->RefillList([this] { Window->FillList(); });
    EXPECT_FALSE(Field->SearchUnderWay());
    QTest::qWait(300); // the abandoned search's rows would have come by now

    EXPECT_EQ(Window->List->RowCount(), books);
    EXPECT_TRUE(Services.Messages().isEmpty()) << Services.Messages().join("; ").toStdString();
}

TEST_P(SearchAsTyped, ASearchAfterASaveShowsTheSavedValues)
{
    Window->SelectBook(2);
    Window->Press("Edit");
    Window->txtBookName->setText("Emma, a Novel");
    Window->Press("Edit"); // Done
    ASSERT_FALSE(Window->Connection->EditingRow());

    Type("emma");
    WaitForRows();

    EXPECT_EQ(ListedTitles(), QStringList{"Emma, a Novel"});
}

TEST_P(SearchAsTyped, AFailingStatementIsReportedAsBefore)
{
    Field->Columns = "SeriesNumber"; // "a...b" gives it no condition: the WHERE stays empty
    Services.Clear();

    Field->setText("a...b");
    WaitForRows();

    EXPECT_EQ(Window->List->RowCount(), 0);
    ASSERT_EQ(Services.Calls().size(), 2) << Services.Calls().join("; ").toStdString();
    EXPECT_EQ(Services.Calls()[0], "Beep");
    EXPECT_TRUE(Services.Calls()[1].startsWith("MessageBox: Database Error: ")) << Services.Calls()[1].toStdString();
}

} // namespace
