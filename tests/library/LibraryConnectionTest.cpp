#include "library/LibraryConnection.h"

#include "platform/db/DatabaseException.h"
#include "platform/ui/PasswordDialog.h"
#include "support/ContractLibrary.h"
#include "support/RecordingServices.h"

#include <QFile>
#include <QLineEdit>
#include <gtest/gtest.h>
#include <optional>

namespace {

std::function<bool(QDialog&)> Type(const QString& password)
{
    return [password](QDialog& dialog) {
        auto& asked = dynamic_cast<PasswordDialog&>(dialog);
        EXPECT_EQ(asked.PasswordField->echoMode(), QLineEdit::Password);
        asked.PasswordField->setText(password);
        return true;
    };
}

// The window's prompt, asking through the services, for one test.
struct WindowsPasswordPrompt
{
    WindowsPasswordPrompt() { SetPasswordPrompt(AskForPassword); }
    ~WindowsPasswordPrompt() { SetPasswordPrompt({}); }
};

} // namespace

// Without ~/.pgpass or PGPASSWORD the user is asked; a wrong password is
// asked for again with the server's reason, the right one serves every
// later connection of the run, and no message ever holds it.
TEST(LibraryConnectionTest, AServerThatWantsAPasswordAsksTheUserOnceItServes)
{
    const QString password = TestServerPassword();
    const std::unique_ptr<ContractLibrary> library = ContractLibrary::Make(DatabaseKind::PostgreSQL);
    if (!library || password.isEmpty())
        GTEST_SKIP() << NoTestServer;
    const WithoutPasswordFile onlyTyped;
    RecordingServices services;
    ScopedServices scope(services);
    const WindowsPasswordPrompt prompt;

    services.AnswerOwnDialogWith(Type(QStringLiteral("wrong")));
    services.AnswerOwnDialogWith(Type(password));
    const DatabasePtr first = ConnectToExistingLibrary(LibraryAddress::Parse(library->Address()));
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(services.Calls().count(QStringLiteral("Dialog: Server Password")), 2);

    services.Clear();
    const DatabasePtr second = ConnectToExistingLibrary(LibraryAddress::Parse(library->Address()));
    ASSERT_NE(second, nullptr);
    EXPECT_TRUE(services.Calls().isEmpty());
    EXPECT_EQ(second->SelectSQL(QStringLiteral("SELECT COUNT(*) FROM Books"))->ColumnAt(0).IntegerValue(),
              library->BookCount());
}

// Cancelled in the window, or where nobody is there to ask (a command,
// which installs no prompt), the connection fails with the same message.
TEST(LibraryConnectionTest, NoPasswordGivenFailsWithAClearMessage)
{
    const std::unique_ptr<ContractLibrary> library = ContractLibrary::Make(DatabaseKind::PostgreSQL);
    if (!library)
        GTEST_SKIP() << NoTestServer;
    const WithoutPasswordFile onlyTyped;
    RecordingServices services;
    ScopedServices scope(services);

    for (const bool windowAsks : {true, false}) {
        std::optional<WindowsPasswordPrompt> prompt;
        if (windowAsks)
            prompt.emplace();
        services.Clear();
        // A different address each time, so no password typed before serves.
        const QString address =
            library->Address() + QStringLiteral("&application_name=cancelled%1").arg(int(windowAsks));
        try {
            ConnectToExistingLibrary(LibraryAddress::Parse(address));
            ADD_FAILURE() << "connected without a password";
        } catch (const DatabaseException& error) {
            EXPECT_TRUE(error.Message().startsWith(
                QStringLiteral("The library server asked for a password, and none was given.")))
                << error.Message().toStdString();
        }
        EXPECT_EQ(services.Calls().count(QStringLiteral("Dialog: Server Password")), windowAsks ? 1 : 0);
    }
}

TEST(LibraryConnectionTest, AMissingLibraryFileIsNeverCreated)
{
    const QString missing = QStringLiteral("/nonexistent/folder/Tomekeep.sqlite");
    EXPECT_EQ(ConnectToExistingLibrary(LibraryAddress::Parse(missing)), nullptr);
    EXPECT_FALSE(QFile::exists(missing));
}
