/*
 * Checks the window that tells a user how to restore a library: its text, its copy button, its
 * single instance and its tab order. The fixture points the documents folder at a temporary
 * directory and opens the window on the data file there, so each test begins with a window already
 * made. Recording services take the clipboard's place, and a copy is read back from them. Closing
 * does not delete the window at once, so deferred deletes are flushed before another one is
 * opened.
 */
#include "library/LibraryLocation.h"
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
        // The folder is set first, because DataFile() must already resolve inside the temporary
        // directory, where NativeDataFile() expects it.
        SetDocumentsFolder(documents.path());
        window = ShowRestoreInstructions(LibraryAddress::Parse(DataFile()));
    }
    ~RestoreInstructionsTest() override
    {
        // The destructor body runs while the members still exist, so the window goes before the
        // services it was opened under and before the folder is reset.
        Close();
        SetDocumentsFolder(QString());
    }

    void Close()
    {
        // The QPointer turns null once the window is deleted, so closing twice does no harm.
        if (window)
            window->close();
        // No event loop runs here to carry out the deferred delete, so it is forced; otherwise the
        // old window would still exist at the next ShowRestoreInstructions.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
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

// Gives one entry for each paragraph, blank ones included, so an empty line can be checked as an
// entry of its own.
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
    // Passes over hidden controls and those that take focus by click alone. The chain is a ring,
    // so the window needs at least one tab stop for the walk to end.
    while (!(next->focusPolicy() & Qt::TabFocus) || !next->isVisibleTo(control->window()))
        next = next->nextInFocusChain();
    return next;
}

TEST_F(RestoreInstructionsTest, ShowsTheSentenceAnEmptyLineAndTheLibraryPath)
{
    EXPECT_THAT(ShownLines(*window->TextArea1),
                ElementsAre(QStringLiteral("When the program is not running, copy your backed up data file to:"),
                            QString(), NativeDataFile()));
    // The raw text holds two carriage returns, which the text area shows as the empty paragraph
    // checked above.
    EXPECT_EQ(RestoreInstructionText(LibraryAddress::Parse(DataFile())),
              QStringLiteral("When the program is not running, copy your backed up data file to:\r\r")
                  + NativeDataFile());
    // A window on another library tells of that one.
    EXPECT_EQ(RestoreInstructionText(LibraryAddress::Parse(QStringLiteral("/home/ann/Books/kids.sqlite"))),
              QStringLiteral("When the program is not running, copy your backed up data file to:\r\r")
                  + QDir::toNativeSeparators(QStringLiteral("/home/ann/Books/kids.sqlite")));
}

TEST_F(RestoreInstructionsTest, CopyPathPutsTheTruePathAloneOnTheClipboard)
{
    // With other text in the area, the copied path can only come from the library's address.
    window->TextArea1->setPlainText(QStringLiteral("edited by the user"));
    QTest::mouseClick(window->btnCopyPath, Qt::LeftButton);
    // ElementsAre accepts this one call and no other, counting from before the window was opened.
    EXPECT_THAT(services.Calls(), ElementsAre(QStringLiteral("SetClipboardText: ") + NativeDataFile()));
    EXPECT_EQ(services.ClipboardText(), NativeDataFile());
}

TEST_F(RestoreInstructionsTest, ShownAgainWhileOpenCreatedAnewAfterOk)
{
    EXPECT_EQ(ShowRestoreInstructions(LibraryAddress::Parse(DataFile())), window.data());
    // Marks the old window: if it were only hidden and shown again, this text would still be there
    // at the last check.
    window->TextArea1->setPlainText(QStringLiteral("edited by the user"));

    QTest::mouseClick(window->btnOk, Qt::LeftButton);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_TRUE(window.isNull());

    window = ShowRestoreInstructions(LibraryAddress::Parse(DataFile()));
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(window->TextArea1->toPlainText().split(u'\n').last(), NativeDataFile());
}

// A server library is not a file to copy over: its backup is imported into
// it, and the command for that names the server as a shell must read it.
TEST_F(RestoreInstructionsTest, AServerLibraryIsRestoredByImportingItsBackup)
{
    // The first address has nothing a shell treats specially and stays bare. The second has an &,
    // which unquoted would end the command early, so single quotes are expected.
    const struct
    {
        QString Address;
        QString Command;
    } cases[] = {
        {"postgresql://librarian@db.example.org:5433/books",
         "tomekeep import BACKUP --library postgresql://librarian@db.example.org:5433/books"},
        {"postgresql://db.example.org/books?sslmode=require&application_name=tk",
         "tomekeep import BACKUP --library 'postgresql://db.example.org/books?sslmode=require&application_name=tk'"},
    };
    for (const auto& test : cases) {
        Close();
        services.Clear();
        window = ShowRestoreInstructions(LibraryAddress::Parse(test.Address));

        const QStringList lines = ShownLines(*window->TextArea1);
        // Stops here on a wrong count, because the indexes below reach up to 4.
        ASSERT_EQ(lines.size(), 5) << lines.join('\n').toStdString();
        EXPECT_EQ(lines[0], QStringLiteral("To restore this server library, import your backup file into it: choose "
                                           "Import Books... in the File menu, or run:"));
        EXPECT_EQ(lines[2], test.Command);
        EXPECT_THAT(lines[4].toStdString(), testing::HasSubstr("--skip-duplicates"));
        EXPECT_FALSE(window->TextArea1->toPlainText().contains(NativeDataFile()));

        QTest::mouseClick(window->btnCopyPath, Qt::LeftButton);
        // The button copies the address alone, without the command and, in the second case,
        // without the shell's quotes.
        EXPECT_EQ(services.ClipboardText(), test.Address);
    }
}

TEST_F(RestoreInstructionsTest, TabOrderRunsFromOkThroughTheTextToCopyPath)
{
    // focusWidget() answers for this window's own children, so the check holds even when another
    // window is active.
    EXPECT_EQ(window->focusWidget(), window->btnOk);
    EXPECT_EQ(NextTabStop(window->btnOk), window->TextArea1);
    EXPECT_EQ(NextTabStop(window->TextArea1), window->btnCopyPath);
    EXPECT_TRUE(window->btnOk->isDefault());
    EXPECT_TRUE(window->btnOk->font().bold());
    EXPECT_TRUE(window->btnCopyPath->font().bold());
}

} // namespace
