#include "platform/ui/LibraryLocation.h"
#include "support/RecordingServices.h"
#include "windows/winRestoreInstructions.h"

#include <QCoreApplication>
#include <QDir>
#include <QPointer>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBlock>
#include <QTextEdit>
#include <gmock/gmock.h>

using testing::ElementsAre;

namespace {

class RestoreInstructionsTest : public testing::Test
{
protected:
    RestoreInstructionsTest()
    {
        SetDocumentsFolder(documents.path());
        window = ShowRestoreInstructions();
    }
    ~RestoreInstructionsTest() override
    {
        if (window)
            window->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        SetDocumentsFolder(QString());
    }

    QString NativeDataFile() const
    {
        return QDir::toNativeSeparators(documents.path() + QStringLiteral("/Tomekeep/Tomekeep.sqlite"));
    }

    QTemporaryDir documents;
    RecordingServices services;
    ScopedServices scope{services};
    QPointer<winRestoreInstructions> window;
};

QStringList ShownLines(const QTextEdit& area)
{
    QStringList lines;
    for (QTextBlock block = area.document()->begin(); block.isValid(); block = block.next())
        lines << block.text();
    return lines;
}

// The next control the Tab key reaches, as Qt walks the focus chain.
QWidget* NextTabStop(QWidget* control)
{
    QWidget* next = control->nextInFocusChain();
    while (!(next->focusPolicy() & Qt::TabFocus) || !next->isVisibleTo(control->window()))
        next = next->nextInFocusChain();
    return next;
}

TEST_F(RestoreInstructionsTest, ShowsTheSentenceAnEmptyLineAndTheLibraryPath)
{
    EXPECT_THAT(ShownLines(*window->TextArea1),
                ElementsAre(QStringLiteral("When the program is not running, copy your backed up data file to:"),
                            QString(), NativeDataFile()));
    EXPECT_EQ(RestoreInstructionText(),
              QStringLiteral("When the program is not running, copy your backed up data file to:\r\r")
                  + NativeDataFile());
}

TEST_F(RestoreInstructionsTest, CopyPathPutsTheTruePathAloneOnTheClipboard)
{
    window->TextArea1->setPlainText(QStringLiteral("edited by the user"));
    QTest::mouseClick(window->btnCopyPath, Qt::LeftButton);
    EXPECT_THAT(services.Calls(), ElementsAre(QStringLiteral("SetClipboardText: ") + NativeDataFile()));
    EXPECT_EQ(services.ClipboardText(), NativeDataFile());
}

TEST_F(RestoreInstructionsTest, ShownAgainWhileOpenCreatedAnewAfterOk)
{
    EXPECT_EQ(ShowRestoreInstructions(), window.data());
    window->TextArea1->setPlainText(QStringLiteral("edited by the user"));

    QTest::mouseClick(window->btnOk, Qt::LeftButton);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_TRUE(window.isNull());

    window = ShowRestoreInstructions();
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(window->TextArea1->toPlainText().split(u'\n').last(), NativeDataFile());
}

TEST_F(RestoreInstructionsTest, TabOrderRunsFromOkThroughTheTextToCopyPath)
{
    EXPECT_EQ(window->focusWidget(), window->btnOk);
    EXPECT_EQ(NextTabStop(window->btnOk), window->TextArea1);
    EXPECT_EQ(NextTabStop(window->TextArea1), window->btnCopyPath);
    EXPECT_TRUE(window->btnOk->isDefault());
    EXPECT_TRUE(window->btnOk->font().bold());
    EXPECT_TRUE(window->btnCopyPath->font().bold());
}

} // namespace
