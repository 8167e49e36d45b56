/*
 * Exercises the test double that stands in for the real services. It logs calls as text, keeps the
 * requests it was given, answers dialogs from a queued script and holds deferred calls until told
 * to run them. The later tests cover how a services object is put in force for a scope, and how a
 * save request builds its filter text.
 */
#include "support/RecordingServices.h"
#include "platform/ui/QtServices.h"

#include <QPrinter>
#include <gmock/gmock.h>

using ::testing::ElementsAre;

namespace {
// Leaves CancelVisible untouched; the log line expected below shows that Cancel is visible by
// default.
MessageDialogRequest UnsavedChangesDialog()
{
    MessageDialogRequest request;
    request.Title = "Unsaved Changes";
    request.Message = "You have unsaved changes.";
    request.Explanation = "If you continue, your changes will not be saved.";
    request.ActionCaption = "Continue";
    request.CancelCaption = "Cancel";
    return request;
}

SaveFileRequest BackupRequest()
{
    SaveFileRequest request;
    request.Title = "Backup";
    request.SuggestedFileName = "Tomekeep.sqlite";
    request.FilterName = "SQLite";
    request.FilterExtension = ".sqlite";
    return request;
}
} // namespace

TEST(RecordingServices, LogsEveryCallInOrder)
{
    RecordingServices services;
    QPrinter printer;

    services.Beep();
    services.MessageBox("Book Name is required.");
    services.ShowMessageDialog(UnsavedChangesDialog());
    services.SetClipboardText("/home/me/Documents/Tomekeep/Tomekeep.sqlite");
    // Reading the clipboard leaves a log entry too, although it changes nothing.
    services.ClipboardText();
    // The log holds the delay; the call itself is kept back and not run here.
    services.CallLater(100, [] {});
    services.ShowSaveFileDialog(BackupRequest());
    services.ShowPrinterDialog(printer, nullptr);
    services.OpenURL("https://example.org/donate");
    services.DebugLog("could not connect");

    EXPECT_THAT(services.Calls(),
                ElementsAre("Beep", "MessageBox: Book Name is required.",
                            "MessageDialog: Unsaved Changes | You have unsaved changes. | "
                            "If you continue, your changes will not be saved. | Continue/Cancel",
                            "SetClipboardText: /home/me/Documents/Tomekeep/Tomekeep.sqlite", "ClipboardText",
                            "CallLater: 100", "SaveFileDialog: Backup | Tomekeep.sqlite | SQLite (*.sqlite)",
                            "PrinterDialog", "OpenURL: https://example.org/donate", "DebugLog: could not connect"));
    // A message box is recorded twice, as a prefixed log line and as bare text in Messages. Dialog
    // texts do not appear in the latter.
    EXPECT_THAT(services.Messages(), ElementsAre("Book Name is required."));
    EXPECT_EQ(services.BeepCount(), 1);
}

TEST(RecordingServices, HiddenCancelButtonIsLeftOutOfTheLogLine)
{
    RecordingServices services;
    MessageDialogRequest request = UnsavedChangesDialog();
    request.CancelVisible = false;

    services.ShowMessageDialog(request);

    EXPECT_THAT(services.Calls(), ElementsAre("MessageDialog: Unsaved Changes | You have unsaved changes. | "
                                              "If you continue, your changes will not be saved. | Continue"));
}

TEST(RecordingServices, ClearForgetsTheRecordButKeepsScriptAndClipboard)
{
    RecordingServices services;
    // Queued before Clear and used only at the end, so the last expectation shows that the unused
    // answer survived.
    services.AnswerDialogWith("Continue");
    services.SetClipboardText("kept");
    services.Beep();
    services.MessageBox("gone");

    services.Clear();

    EXPECT_TRUE(services.Calls().isEmpty());
    EXPECT_TRUE(services.Messages().isEmpty());
    EXPECT_EQ(services.BeepCount(), 0);
    EXPECT_EQ(services.ClipboardText(), "kept");
    EXPECT_EQ(services.ShowMessageDialog(UnsavedChangesDialog()), "Continue");
}

TEST(RecordingServices, AnswersDialogsFromTheScriptInOrderThenCancels)
{
    RecordingServices services;
    services.AnswerDialogWith("Continue");
    services.AnswerDialogWith("Delete");

    MessageDialogRequest request = UnsavedChangesDialog();
    EXPECT_EQ(services.ShowMessageDialog(request), "Continue");
    EXPECT_EQ(services.ShowMessageDialog(request), "Delete");
    // Both scripted answers are used up by now. The changed caption shows that the fallback is
    // read from the request itself and is not a fixed "Cancel".
    request.CancelCaption = "Keep";
    EXPECT_EQ(services.ShowMessageDialog(request), "Keep");
    // Stops here if the count is wrong, since the next line indexes the third element.
    ASSERT_EQ(services.DialogRequests().size(), 3u);
    EXPECT_EQ(services.DialogRequests()[2].CancelCaption, "Keep");
}

TEST(RecordingServices, AnswersSaveAndPrinterDialogsFromTheScriptThenCancels)
{
    RecordingServices services;
    QPrinter printer;
    // Save and printer dialogs are given one answer each. The second call of either kind finds no
    // answer left and reports cancellation, as an empty path or as false.
    services.AnswerSaveDialogWith("/tmp/one.sqlite");
    services.AnswerPrinterDialogWith(true);

    EXPECT_EQ(services.ShowSaveFileDialog(BackupRequest()), "/tmp/one.sqlite");
    EXPECT_EQ(services.ShowSaveFileDialog(BackupRequest()), QString());
    EXPECT_TRUE(services.ShowPrinterDialog(printer, nullptr));
    EXPECT_FALSE(services.ShowPrinterDialog(printer, nullptr));
    ASSERT_EQ(services.SaveFileRequests().size(), 2u);
    EXPECT_EQ(services.SaveFileRequests()[0].SuggestedFileName, "Tomekeep.sqlite");
}

TEST(RecordingServices, DeferredCallsWaitUntilRunThenRunInOrderWithTheirOwn)
{
    RecordingServices services;
    QStringList ran;
    // Queued with the longer delay on purpose: calls run in the order they were queued, so "first"
    // at 100 still precedes "second" at 0.
    services.CallLater(100, [&] {
        ran << "first";
        services.CallLater(0, [&] { ran << "deferred by first"; });
    });
    services.CallLater(0, [&] { ran << "second"; });

    // Even a delay of 0 does not run the call on the spot.
    EXPECT_TRUE(ran.isEmpty());
    EXPECT_THAT(services.PendingCallDelays(), ElementsAre(100, 0));

    // The count is 3 although two calls were pending, because the one queued by "first" while
    // running joins the end of the queue and runs in the same pass.
    EXPECT_EQ(services.RunDeferredCalls(), 3);
    EXPECT_THAT(ran, ElementsAre("first", "second", "deferred by first"));
    EXPECT_TRUE(services.PendingCallDelays().empty());
}

TEST(RecordingServices, IsInForceOnlyWithinItsScope)
{
    RecordingServices outer;
    RecordingServices inner;
    {
        ScopedServices outerScope(outer);
        {
            ScopedServices innerScope(inner);
            EXPECT_EQ(&CurrentServices(), &inner);
        }
        // Leaving the inner scope brings back the services that were in force before it, not the
        // default ones.
        EXPECT_EQ(&CurrentServices(), &outer);
    }
    // With no scope left, the Qt-backed services are in force again.
    EXPECT_NE(dynamic_cast<QtServices*>(&CurrentServices()), nullptr);
}

TEST(RecordingServices, ConstructingDoesNotInstall)
{
    // Compares addresses before and after, so the test does not depend on which services happen to
    // be current.
    Services* before = &CurrentServices();
    RecordingServices services;
    EXPECT_EQ(&CurrentServices(), before);
}

TEST(SaveFileRequest, FilterCombinesNameAndExtension)
{
    SaveFileRequest request;
    // With neither name nor extension the filter is empty; with an extension alone it is the bare
    // pattern.
    EXPECT_EQ(request.Filter(), QString());
    // Given without a dot here and with one in BackupRequest. Both forms yield a single dot:
    // "*.xlsx" and "*.sqlite".
    request.FilterExtension = "xlsx";
    EXPECT_EQ(request.Filter(), "*.xlsx");
    request.FilterName = "Excel";
    EXPECT_EQ(request.Filter(), "Excel (*.xlsx)");
}
