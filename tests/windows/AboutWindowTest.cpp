/*
 * Opens the About and licence windows, clicks their widgets and reads their labels. The two
 * windows live differently, and the tests hold them to it: the About window is only hidden by its
 * button and comes back with its state, while the licence window is deleted on closing and built
 * anew. Deletion is a posted event, so the tests deliver it with DeleteClosedWindows before they
 * look at a QPointer or count windows. Web pages are not opened but recorded by RecordingServices.
 */
#include "platform/files/ResourcesFolder.h"
#include "platform/ui/NamedPictures.h"
#include "support/RecordingServices.h"
#include "windows/ProgramInfo.h"
#include "windows/winAbout.h"
#include "windows/winLicense.h"

#include <QApplication>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QRegularExpression>
#include <QTest>
#include <QTextEdit>
#include <gmock/gmock.h>

using testing::ElementsAre;

namespace {

// Hidden windows count too, since Qt lists them among the top-level widgets; a count of 0 means
// deleted, not just closed.
template <typename Window>
int CountTopLevel()
{
    int count = 0;
    for (QWidget* widget : QApplication::topLevelWidgets())
        count += qobject_cast<Window*>(widget) != nullptr;
    return count;
}

// deleteLater only posts an event, and nothing is sure to deliver it between two steps of a test;
// undelivered, a closed window would still be counted.
void DeleteClosedWindows()
{
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// Only an ending .exe is cut, in small or capital letters: Tomekeep-1.5 keeps its .5, which a cut
// at the last dot would lose.
TEST(ProgramNameTest, IsTheExecutableNameWithoutExe)
{
    const QList<std::pair<QString, QString>> cases{
        {QStringLiteral("/opt/tomekeep/bin/Tomekeep"), QStringLiteral("Tomekeep")},
        {QStringLiteral("Library.exe"), QStringLiteral("Library")},
        {QStringLiteral("/programs/Library.EXE"), QStringLiteral("Library")},
        {QStringLiteral("/opt/Tomekeep-1.5"), QStringLiteral("Tomekeep-1.5")},
    };
    for (const auto& [executable, name] : cases)
        EXPECT_EQ(ProgramInfo::ProgramName(executable), name) << executable.toStdString();
}

class AboutWindowTest : public testing::Test
{
protected:
    AboutWindowTest() { SetResourcesFolder(QStringLiteral(TOMEKEEP_BINARY_DIR "/Resources")); }
    ~AboutWindowTest() override { SetResourcesFolder(QString()); }

    // scope is built from services, so services comes first: members are built in this order and
    // destroyed in reverse.
    RecordingServices services;
    ScopedServices scope{services};
};

TEST_F(AboutWindowTest, ShowsNameVersionAndThreeCreditLines)
{
    winAbout* about = ShowAboutWindow();
    EXPECT_EQ(about->lblProgramName->text(), QStringLiteral("test_windows"));
    EXPECT_EQ(about->lblVersionNumber->text(), QStringLiteral("1.5.0"));
    EXPECT_EQ(about->lblCopywrite->text().split(u'\n').size(), 3);
    EXPECT_EQ(about->windowTitle(), QStringLiteral("About"));
    EXPECT_EQ(about->size(), QSize(234, 398));
    EXPECT_FALSE(about->imgDonate->pixmap().isNull());
}

TEST_F(AboutWindowTest, AboutTwiceGivesOneWindowThatOkOnlyHides)
{
    QPointer<winAbout> first = ShowAboutWindow();
    EXPECT_EQ(ShowAboutWindow(), first.data());
    EXPECT_EQ(CountTopLevel<winAbout>(), 1);

    // The changed label marks this window; a new one would come up with its own text.
    first->lblProgramName->setText(QStringLiteral("kept"));
    QTest::mouseClick(first->Button1, Qt::LeftButton);
    DeleteClosedWindows();
    ASSERT_FALSE(first.isNull());
    EXPECT_FALSE(first->isVisible());

    EXPECT_EQ(ShowAboutWindow(), first.data());
    EXPECT_TRUE(first->isVisible());
    // Shown again, not opened again: what it held is still there.
    EXPECT_EQ(first->lblProgramName->text(), QStringLiteral("kept"));
    // The window outlives this test, so the label is put back for whatever reads it later.
    first->lblProgramName->setText(ProgramInfo::ProgramName());
}

TEST_F(AboutWindowTest, LinkAndDonationImageOpenTheirPages)
{
    winAbout* about = ShowAboutWindow();
    QTest::mouseClick(about->lblLink, Qt::LeftButton);
    QTest::mouseClick(about->imgDonate, Qt::LeftButton);
    EXPECT_THAT(services.Calls(), ElementsAre(QStringLiteral("OpenURL: ") + ProgramInfo::WebPage,
                                              QStringLiteral("OpenURL: ") + ProgramInfo::DonationPage));
}

TEST_F(AboutWindowTest, LicenseButtonShowsTheOneTermsWindow)
{
    winAbout* about = ShowAboutWindow();
    QTest::mouseClick(about->btnLicense, Qt::LeftButton);
    QTest::mouseClick(about->btnLicense, Qt::LeftButton);
    EXPECT_EQ(CountTopLevel<winLicense>(), 1);
    // Gets hold of the window the button opened. Closing it and delivering the deletion leaves
    // none behind for LicenseWindowTest, which expects a count of 0.
    winLicense* terms = ShowLicenseWindow();
    EXPECT_TRUE(terms->isVisible());
    terms->close();
    DeleteClosedWindows();
}

TEST(LicenseWindowTest, OkClosesAndTheNextWindowShowsTheFixedTextAgain)
{
    QPointer<winLicense> terms = ShowLicenseWindow();
    const QString fixedText = LicenseText(ProgramInfo::ProgramName());
    EXPECT_EQ(terms->txtLicense->toPlainText(), fixedText);
    terms->txtLicense->setPlainText(QStringLiteral("typed by the user"));

    QTest::mouseClick(terms->btnOK, Qt::LeftButton);
    DeleteClosedWindows();
    // The QPointer turns null only when the window object is gone, which tells deletion from
    // hiding.
    ASSERT_TRUE(terms.isNull());
    EXPECT_EQ(CountTopLevel<winLicense>(), 0);

    terms = ShowLicenseWindow();
    EXPECT_EQ(terms->txtLicense->toPlainText(), fixedText);
    terms->close();
    DeleteClosedWindows();
}

TEST(LicenseWindowTest, TermsNameTheProgramAndListFourItems)
{
    const QStringList lines = LicenseText(QStringLiteral("Library")).split(u'\n');
    EXPECT_TRUE(lines.contains(QStringLiteral("Software Title: Library")));
    EXPECT_EQ(lines.filter(QRegularExpression(QStringLiteral("^ - "))).size(), 4);
    EXPECT_TRUE(lines.contains(ProgramInfo::WebPage));
    EXPECT_TRUE(lines.contains(ProgramInfo::SupportEmail));
}

} // namespace
