/*
 * Checks that an exception escaping from an event handler is caught by the application object,
 * told to the user in one message, and leaves the program running. The parameterised test throws
 * different kinds of exception from a posted event and expects a second event to arrive all the
 * same. The window test breaks off a real save in the same way, then repeats it. Errors must be
 * raised during event delivery, since that is where App catches them, and RecordingServices
 * collects the messages.
 */
#include "app/App.h"
#include "bindkit/EditingButton.h"
#include "bindkit/QueryRowsListBox.h"
#include "bindkit/TableConnection.h"
#include "bindkit/TextField.h"
#include "platform/db/DatabaseException.h"
#include "platform/ui/Segment.h"
#include "support/RecordingServices.h"
#include "support/TempLibrary.h"
#include "windows/Window1.h"

#include <QTest>
#include <functional>
#include <gmock/gmock.h>
#include <new>
#include <ostream>
#include <string>
#include <system_error>
#include <utility>
#include <vector>

using testing::AllOf;
using testing::ElementsAre;
using testing::HasSubstr;

namespace {

std::vector<std::string> Texts(const QStringList& list)
{
    std::vector<std::string> texts;
    for (const QString& text : list)
        texts.push_back(text.toStdString());
    return texts;
}

// Runs what it is given when the event loop brings it an event.
class Receiver : public QObject
{
public:
    std::function<void()> Handle;
    int Received = 0;

protected:
    bool event(QEvent* event) override
    {
        if (event->type() != QEvent::User)
            return QObject::event(event);
        // Counted before the handler runs, so an event whose handler throws is counted too.
        ++Received;
        // The exchange empties Handle before the call, so although the first event throws, the
        // second finds nothing to run and does not throw again.
        if (Handle)
            std::exchange(Handle, nullptr)();
        return true;
    }
};

struct Failure
{
    const char* Name;
    std::function<void()> Throw;
    // Text that the message must contain; the closing sentence about saved work is checked
    // separately.
    const char* Told;
};

// GoogleTest finds this function by its name and argument type, and prints the case's name in
// place of the raw bytes of the struct.
void PrintTo(const Failure& failure, std::ostream* out)
{
    *out << failure.Name;
}

class UnhandledErrorTest : public testing::TestWithParam<Failure>
{
protected:
    RecordingServices services;
    ScopedServices scope{services};
};

TEST_P(UnhandledErrorTest, IsToldAndTheNextEventStillComes)
{
    // The rest depends on App delivering the events; under a plain QApplication the exception
    // would not be caught.
    ASSERT_NE(qobject_cast<App*>(qApp), nullptr);
    Receiver receiver;
    receiver.Handle = GetParam().Throw;

    // Both events are queued before either is delivered, so the second is already waiting when the
    // first one throws. The queue owns the events and deletes them.
    QCoreApplication::postEvent(&receiver, new QEvent(QEvent::User));
    QCoreApplication::postEvent(&receiver, new QEvent(QEvent::User));
    QCoreApplication::sendPostedEvents(&receiver, QEvent::User);

    EXPECT_EQ(receiver.Received, 2);
    EXPECT_THAT(Texts(services.Messages()),
                ElementsAre(AllOf(HasSubstr(GetParam().Told), HasSubstr("Everything saved before is kept."))));
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, UnhandledErrorTest,
    testing::Values(Failure{"OutOfMemory", [] { throw std::bad_alloc(); }, "There was not enough memory."},
                    Failure{"SystemError",
                            [] {
                                // The standard library joins this text and the error code's own
                                // description with a colon, which gives the message expected
                                // below.
                                throw std::system_error(std::make_error_code(std::errc::resource_unavailable_try_again),
                                                        "thread constructor failed");
                            },
                            "thread constructor failed: Resource temporarily unavailable"},
                    Failure{"DatabaseErrorNoHandlerCaught",
                            [] {
                                throw DatabaseException(QStringLiteral("disk I/O error"), DatabaseError::Kind::Other,
                                                        "10");
                            },
                            "disk I/O error"},
                    Failure{"NotAStandardException", [] { throw 42; }, "An unknown error occurred."}),
    [](const testing::TestParamInfo<Failure>& param) { return std::string(param.param.Name); });

// A save broken off half-way leaves the library as it was last saved, and
// the edit open, so that the user can save it again.
TEST(UnhandledErrorWindowTest, ASaveBrokenOffKeepsTheLibraryAsSavedAndCanBeDoneAgain)
{
    TempLibrary library;
    RecordingServices services;
    ScopedServices scope(services);
    Window1 window(library.Address());
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    services.RunDeferredCalls();
    const QVariant bookID = window.SearchResults->RowTagAt(0);
    // Asks the library and not the text field, which shows the new author even while it is
    // unsaved.
    const auto storedAuthor = [&] {
        return library.QueryValue(QStringLiteral("SELECT Author FROM Books WHERE BookID = ?"), {bookID}).toString();
    };
    const QString savedBefore = storedAuthor();
    // Edit, then Done, each as the event loop brings it. (Not a click: Qt's
    // widgets are built without exception support, so an error passing
    // through a button leaves the button's own clean-up undone.)
    const auto pressEditOrDone = [&] {
        // EditRow opens the edit on one call and saves it on the next. The queued call becomes a
        // MetaCall event that the next line delivers, so an error in saving travels through App as
        // it would in the running program.
        QMetaObject::invokeMethod(window.BooksConnection, &BindKit::TableConnection::EditRow, Qt::QueuedConnection);
        QCoreApplication::sendPostedEvents(window.BooksConnection, QEvent::MetaCall);
    };
    pressEditOrDone();
    window.txtAuthor->setText(QStringLiteral("Mary Wollstonecraft Shelley"));
    // Stands in for memory running out in the middle of a save: the exception leaves the save
    // before the row is written.
    window.BooksConnection->SavingRow = [](const RowSetPtr&) -> bool { throw std::bad_alloc(); };

    pressEditOrDone();

    ASSERT_THAT(Texts(services.Messages()), ElementsAre(HasSubstr("There was not enough memory.")));
    EXPECT_EQ(storedAuthor(), savedBefore);

    // With the throwing hook gone, the next press saves, because the edit is still open. Had the
    // failure closed it, the press would open a new edit and the stored author would stay as it
    // was.
    window.BooksConnection->SavingRow = nullptr;
    pressEditOrDone();

    EXPECT_EQ(storedAuthor(), QStringLiteral("Mary Wollstonecraft Shelley"));
    // The caption is back to Edit once the edit has ended; the message count below shows that the
    // second save raised no further error.
    EXPECT_EQ(window.EditingButton1->SegmentAt(3)->Caption(), QStringLiteral("Edit"));
    EXPECT_EQ(services.Messages().size(), 1);
}

} // namespace
