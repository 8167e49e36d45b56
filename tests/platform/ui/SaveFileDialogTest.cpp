/*
 * Tests that a named save dialog reopens in the folder it last saved to, and where program
 * settings are stored. The fixture installs recording services, scripts the user's choice and
 * calls AskForSaveFile, then reads the folder back from the request that reached the services. The
 * remembered folder passes from one call to the next through the program settings.
 */
#include "platform/ui/SaveFileDialog.h"
#include "platform/ui/ProgramSettings.h"
#include "support/RecordingServices.h"
#include "support/TemporarySettings.h"

#include <QDir>
#include <QTemporaryDir>
#include <gmock/gmock.h>

namespace {
class SaveFileDialogTest : public ::testing::Test
{
protected:
    // Asks with the given dialog name, the user choosing `answer` (empty:
    // cancelling); answers the folder the dialog opened in.
    QString OpenedIn(const QString& name, const QString& answer)
    {
        SaveFileRequest request;
        request.Name = name;
        request.InitialFolder = documents.path();
        // Without a scripted answer the recording services cancel, which is how an empty answer
        // plays the user's cancelling.
        if (!answer.isEmpty())
            services.AnswerSaveDialogWith(answer);
        EXPECT_EQ(AskForSaveFile(request), answer);
        // The request built here always names the documents folder, so a different folder in the
        // recorded one was put there by AskForSaveFile.
        return services.SaveFileRequests().back().InitialFolder;
    }

    // Creates the folder on disk, because a remembered folder that does not exist is passed over.
    QString Folder(const QString& name)
    {
        const QString path = elsewhere.filePath(name);
        EXPECT_TRUE(QDir().mkpath(path));
        return path;
    }

    QTemporaryDir documents;
    QTemporaryDir elsewhere;
    RecordingServices services;
    // Must be declared after the services: members are destroyed in reverse order, so the scope
    // ends while the object it put in force still exists.
    ScopedServices scope{services};
};
} // namespace

TEST_F(SaveFileDialogTest, EachDialogOpensWhereItLastSaved)
{
    const QString exports = Folder("exports");
    const QString backups = Folder("backups");

    EXPECT_EQ(OpenedIn("PdfExport", exports + "/books.pdf"), documents.path()) << "the first time";
    EXPECT_EQ(OpenedIn("Backup", backups + "/library.sqlite"), documents.path()) << "another dialog's first time";
    // Opens in the exports folder although Backup has saved elsewhere since, so the memory is kept
    // per dialog name.
    EXPECT_EQ(OpenedIn("PdfExport", QString()), exports) << "cancelled";
    EXPECT_EQ(OpenedIn("PdfExport", QString()), exports) << "a cancelled dialog remembers nothing";
    EXPECT_EQ(OpenedIn("Backup", QString()), backups);
}

TEST_F(SaveFileDialogTest, AFolderThatIsGoneGivesWayToTheRequestsOwn)
{
    const QString exports = Folder("exports");
    OpenedIn("PdfExport", exports + "/books.pdf");
    // An assertion, because the fallback would not be tested if the folder were still there.
    ASSERT_TRUE(QDir(exports).removeRecursively());

    EXPECT_EQ(OpenedIn("PdfExport", QString()), documents.path());
}

TEST_F(SaveFileDialogTest, ADialogWithoutANameRemembersNothing)
{
    const QString exports = Folder("exports");
    OpenedIn(QString(), exports + "/books.pdf");

    EXPECT_EQ(OpenedIn(QString(), QString()), documents.path());
    // Looks at the whole store, so an entry written under an empty or unexpected key would fail
    // the test too.
    EXPECT_TRUE(ProgramSettings().allKeys().isEmpty());
}

// The settings of the program that every test executable uses lie in a
// temporary folder; the user's own are never read or written by a test.
TEST(ProgramSettingsTest, TestsKeepSettingsApartFromTheUsers)
{
    const QString file = ProgramSettings().fileName();

    EXPECT_TRUE(file.startsWith(QDir::tempPath() + '/')) << file.toStdString();
    EXPECT_TRUE(qEnvironmentVariable("XDG_CONFIG_HOME").startsWith(QDir::tempPath() + '/'));
}

TEST(ProgramSettingsTest, TheUsersOwnLieInTheConfigurationFolder)
{
    // An empty folder selects the standard location. The temporary settings are put back before
    // the expectation, so a failure cannot leave later tests on the standard location. Between the
    // two calls the file name is asked for and no value is read or written.
    ProgramSettings::SetFolder(QString());
    const QString file = ProgramSettings().fileName();
    UseTemporarySettings();

    EXPECT_EQ(file, qEnvironmentVariable("XDG_CONFIG_HOME") + "/tomekeep/tomekeep.conf");
}
