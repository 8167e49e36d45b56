#pragma once

#include "platform/ui/Services.h"

#include <QStringList>
#include <deque>
#include <functional>
#include <vector>

// A test's stand-in for the user: records every call to the services seam as
// a readable line and answers dialogs from a script the test writes first.
//
// Constructing it installs nothing; a test writes
//     RecordingServices services;
//     ScopedServices scope(services);
//
// Lines in Calls(), in call order:
//     "MessageBox: <text>"
//     "MessageDialog: <title> | <message> | <explanation> | <action>/<cancel>"
//         (just "<action>" at the end when the cancel button is hidden;
//         "<action>/<alternate>/<cancel>" with an alternate button)
//     "Beep"
//     "ClipboardText"
//     "SetClipboardText: <text>"
//     "ClipboardImage"
//     "CallLater: <milliseconds>"
//     "SaveFileDialog: <title> | <suggested name> | <filter>"
//     "OpenFileDialog: <title> | <filter>"
//     "Dialog: <window title>"
//     "PrinterDialog"
//     "OpenURL: <url>"
//     "DebugLog: <text>"
class RecordingServices : public Services
{
public:
    // --- The script -------------------------------------------------------
    // Answers for the next message dialogs, in order; a dialog without an
    // answer left is answered with its cancel caption.
    void AnswerDialogWith(const QString& caption);
    // Runs `meanwhile` while the next message dialog waits for its answer,
    // as the user's other programs may.
    void WhileNextDialogWaits(std::function<void()> meanwhile);
    // Paths for the next save dialogs, in order; without one the dialog is
    // cancelled (empty path).
    void AnswerSaveDialogWith(const QString& path);
    // Paths for the next open dialogs, in order; without one the dialog is
    // cancelled (empty path).
    void AnswerOpenDialogWith(const QString& path);
    // Answers for the next dialogs of the program's own, in order: each is
    // handed the dialog (to read it or set its controls) and answers whether
    // the user accepted it. Without one the dialog is rejected.
    void AnswerOwnDialogWith(std::function<bool(QDialog&)> answer);
    // Answers for the next printer dialogs, in order; without one the dialog
    // is cancelled (false).
    void AnswerPrinterDialogWith(bool confirmed);
    // Whether the next addresses open, in order; without an answer one does.
    void AnswerOpenURLWith(bool opened);

    // --- What happened ----------------------------------------------------
    QStringList Calls() const { return calls_; }
    QStringList Messages() const { return messages_; }
    int BeepCount() const { return beepCount_; }
    // The full requests, for what the log line leaves out (icon, default).
    const std::vector<MessageDialogRequest>& DialogRequests() const { return dialogRequests_; }
    const std::vector<SaveFileRequest>& SaveFileRequests() const { return saveFileRequests_; }
    // Forgets what was recorded so far; the script, the clipboard and pending
    // deferred calls stay.
    void Clear();

    // --- Deferred calls ---------------------------------------------------
    // Deferred calls wait here until the test runs them.
    std::vector<int> PendingCallDelays() const;
    // Runs the waiting calls in the order they were deferred, including any
    // that they defer in turn, until none is left. Answers how many ran.
    int RunDeferredCalls();

    // The picture ClipboardImage answers with from now on.
    void PutPictureOnClipboard(const QImage& picture) { clipboardPicture_ = picture; }

    // --- Services ---------------------------------------------------------
    void MessageBox(const QString& text) override;
    QString ShowMessageDialog(const MessageDialogRequest& request) override;
    void Beep() override;
    QString ClipboardText() override;
    void SetClipboardText(const QString& text) override;
    QImage ClipboardImage() override;
    void CallLater(int milliseconds, std::function<void()> call) override;
    QString ShowSaveFileDialog(const SaveFileRequest& request) override;
    QString ShowOpenFileDialog(const OpenFileRequest& request) override;
    bool ShowDialog(QDialog& dialog) override;
    bool ShowPrinterDialog(QPrinter& printer, QWidget* parent) override;
    bool OpenURL(const QString& url) override;
    void DebugLog(const QString& text) override;

private:
    struct DeferredCall
    {
        int Milliseconds;
        std::function<void()> Call;
    };

    QStringList calls_;
    QStringList messages_;
    int beepCount_ = 0;
    std::vector<MessageDialogRequest> dialogRequests_;
    std::vector<SaveFileRequest> saveFileRequests_;

    std::deque<QString> dialogAnswers_;
    std::deque<QString> saveDialogAnswers_;
    std::deque<QString> openDialogAnswers_;
    std::deque<std::function<bool(QDialog&)>> ownDialogAnswers_;
    std::function<void()> whileDialogWaits_;
    std::deque<bool> printerDialogAnswers_;
    std::deque<bool> openURLAnswers_;

    QString clipboard_;
    QImage clipboardPicture_;
    std::deque<DeferredCall> deferredCalls_;
};
