/*
 * Drives the Qt-backed services through real dialogs, the event loop and the clipboard. Showing a
 * modal dialog blocks the test, so the dialog tests first queue an action with WhenDialogShows and
 * then make the blocking call. The dialog's own event loop runs the queued action, which inspects
 * the dialog and closes it, and the call then returns the answer to compare. Queuing after the
 * call would leave the dialog waiting for a user.
 */
#include "platform/ui/QtServices.h"

#include <QApplication>
#include <QFileDialog>
#include <QMessageBox>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <gmock/gmock.h>

namespace {
MessageDialogRequest DeleteDialog()
{
    MessageDialogRequest request;
    request.Title = "Delete Record";
    request.Message = "Are you sure you want to delete this record?";
    request.Explanation = "This action cannot be undone.";
    request.IconKind = MessageDialogRequest::Caution;
    request.ActionCaption = "Delete";
    request.CancelCaption = "Cancel";
    request.CancelIsDefault = true;
    return request;
}

// Acts on the modal dialog once it is up, as a user would.
template <typename Dialog, typename Action>
void WhenDialogShows(Action action)
{
    // The timer cannot fire until an event loop runs, and the first one to run is the dialog's
    // own. The action is captured by copy because this function has returned by then.
    QTimer::singleShot(0, [action] {
        auto* dialog = qobject_cast<Dialog*>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        action(*dialog);
    });
}

// Compares the full button text, so a mnemonic ampersand in it would count as a difference.
// Returns null when no caption matches.
QPushButton* ButtonCaptioned(const QMessageBox& box, const QString& caption)
{
    for (QAbstractButton* button : box.buttons())
        if (button->text() == caption)
            return qobject_cast<QPushButton*>(button);
    return nullptr;
}
} // namespace

TEST(QtServices, MessageDialogShowsTheRequestAndAnswersThePressedCaption)
{
    QtServices services;
    WhenDialogShows<QMessageBox>([](QMessageBox& box) {
        EXPECT_EQ(box.windowTitle(), "Delete Record");
        EXPECT_EQ(box.text(), "Are you sure you want to delete this record?");
        EXPECT_EQ(box.informativeText(), "This action cannot be undone.");
        EXPECT_EQ(box.icon(), QMessageBox::Warning);
        EXPECT_EQ(box.defaultButton(), ButtonCaptioned(box, "Cancel"));
        ButtonCaptioned(box, "Delete")->click();
    });

    EXPECT_EQ(services.ShowMessageDialog(DeleteDialog()), "Delete");
}

TEST(QtServices, MessageDialogClosedWithEscapeAnswersTheCancelCaption)
{
    QtServices services;
    // Escape presses no button, yet the answer must still be the request's cancel caption rather
    // than an empty string.
    WhenDialogShows<QMessageBox>([](QMessageBox& box) { QTest::keyClick(&box, Qt::Key_Escape); });

    EXPECT_EQ(services.ShowMessageDialog(DeleteDialog()), "Cancel");
}

TEST(QtServices, MessageDialogWithAnAlternateAnswersEachOfItsThreeCaptions)
{
    QtServices services;
    MessageDialogRequest request = DeleteDialog();
    request.AlternateCaption = "Discard";
    // A single-shot action serves one dialog, so each round queues a new one with its own copy of
    // the caption.
    for (const QString caption : {"Delete", "Discard", "Cancel"}) {
        WhenDialogShows<QMessageBox>([caption](QMessageBox& box) {
            EXPECT_EQ(box.buttons().size(), 3);
            ButtonCaptioned(box, caption)->click();
        });

        EXPECT_EQ(services.ShowMessageDialog(request), caption);
    }
}

TEST(QtServices, MessageDialogWithoutCancelButtonDefaultsToTheAction)
{
    QtServices services;
    MessageDialogRequest request = DeleteDialog();
    // DeleteDialog still asks for Cancel to be the default. With that button hidden the action has
    // to take over as default, and clicking the default button below proves it.
    request.CancelVisible = false;
    request.IconKind = MessageDialogRequest::Question;
    WhenDialogShows<QMessageBox>([](QMessageBox& box) {
        EXPECT_EQ(box.buttons().size(), 1);
        EXPECT_EQ(box.icon(), QMessageBox::Question);
        box.defaultButton()->click();
    });

    EXPECT_EQ(services.ShowMessageDialog(request), "Delete");
}

TEST(QtServices, SaveDialogOffersTheSuggestedFileAndAnswersTheChosenPath)
{
    QtServices services;
    QTemporaryDir folder;
    SaveFileRequest request;
    request.Title = "Backup";
    request.InitialFolder = folder.path();
    // The suggested name has no extension; the answer is expected to end in ".sqlite", taken from
    // the filter extension.
    request.SuggestedFileName = "Tomekeep";
    request.FilterName = "SQLite";
    request.FilterExtension = ".sqlite";
    WhenDialogShows<QFileDialog>([](QFileDialog& dialog) {
        EXPECT_EQ(dialog.windowTitle(), "Backup");
        EXPECT_THAT(dialog.nameFilters(), ::testing::ElementsAre("SQLite (*.sqlite)"));
        // QFileDialog declares accept as protected, so it is reached by name through the
        // meta-object system.
        QMetaObject::invokeMethod(&dialog, "accept");
    });

    EXPECT_EQ(services.ShowSaveFileDialog(request), folder.filePath("Tomekeep.sqlite"));

    WhenDialogShows<QFileDialog>([](QFileDialog& dialog) { dialog.reject(); });
    EXPECT_EQ(services.ShowSaveFileDialog(request), QString());
}

TEST(QtServices, CallLaterRunsTheCallFromTheEventLoopNotBefore)
{
    QtServices services;
    bool called = false;

    services.CallLater(10, [&called] { called = true; });

    // Nothing has processed events since the call was queued, so it cannot have run yet, however
    // slow the machine is.
    EXPECT_FALSE(called);
    // Processes events until the flag is set, giving up after two seconds.
    EXPECT_TRUE(QTest::qWaitFor([&called] { return called; }, 2000));
}

TEST(QtServices, ClipboardKeepsTheTextSet)
{
    QtServices services;

    services.SetClipboardText("/home/reader/Documents/Tomekeep/Tomekeep.sqlite");

    EXPECT_EQ(services.ClipboardText(), "/home/reader/Documents/Tomekeep/Tomekeep.sqlite");
}
