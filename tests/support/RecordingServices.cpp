/*
 * Plays the user's part in tests: service calls are logged as text lines, and dialogs are answered
 * from queues filled beforehand. Each kind of dialog has its own queue, so the order of answers
 * matters only within one kind. A call first records itself, then takes its answer or falls back
 * to a default. Deferred calls are only stored, and run when the test asks, so no test depends on
 * real time.
 */
#include "support/RecordingServices.h"

#include <QDialog>
#include <utility>

namespace {
// Takes the oldest answer off the queue, or returns the given default when none is left. An empty
// queue is therefore not an error.
template <typename Answer>
Answer TakeAnswer(std::deque<Answer>& answers, Answer unanswered)
{
    if (answers.empty())
        return unanswered;
    // Moved out before pop_front, which destroys the element.
    Answer answer = std::move(answers.front());
    answers.pop_front();
    return answer;
}
} // namespace

void RecordingServices::AnswerDialogWith(const QString& caption)
{
    dialogAnswers_.push_back(caption);
}

void RecordingServices::AnswerSaveDialogWith(const QString& path)
{
    saveDialogAnswers_.push_back(path);
}

void RecordingServices::AnswerOpenDialogWith(const QString& path)
{
    openDialogAnswers_.push_back(path);
}

void RecordingServices::AnswerOwnDialogWith(std::function<bool(QDialog&)> answer)
{
    ownDialogAnswers_.push_back(std::move(answer));
}

void RecordingServices::AnswerPrinterDialogWith(bool confirmed)
{
    printerDialogAnswers_.push_back(confirmed);
}

void RecordingServices::AnswerOpenURLWith(bool opened)
{
    openURLAnswers_.push_back(opened);
}

void RecordingServices::Clear()
{
    // The answer queues are left alone, so answers not yet used still apply to later dialogs.
    calls_.clear();
    messages_.clear();
    beepCount_ = 0;
    dialogRequests_.clear();
    saveFileRequests_.clear();
}

std::vector<int> RecordingServices::PendingCallDelays() const
{
    std::vector<int> delays;
    for (const DeferredCall& deferred : deferredCalls_)
        delays.push_back(deferred.Milliseconds);
    return delays;
}

int RecordingServices::RunDeferredCalls()
{
    int ran = 0;
    // Delays are ignored: a call deferred by 500 ms runs before one deferred later by 10 ms. A
    // call that always defers itself again would keep this loop from ending.
    while (!deferredCalls_.empty()) {
        // Taken off the queue first: the call may defer further calls.
        DeferredCall deferred = std::move(deferredCalls_.front());
        deferredCalls_.pop_front();
        deferred.Call();
        ++ran;
    }
    return ran;
}

void RecordingServices::MessageBox(const QString& text)
{
    calls_ << QStringLiteral("MessageBox: ") + text;
    messages_ << text;
}

void RecordingServices::WhileNextDialogWaits(std::function<void()> meanwhile)
{
    whileDialogWaits_ = std::move(meanwhile);
}

QString RecordingServices::ShowMessageDialog(const MessageDialogRequest& request)
{
    // Captions are joined in the order action, alternate, cancel: "Save", "Discard" and "Cancel"
    // give "Save/Discard/Cancel".
    QString buttons = request.ActionCaption;
    if (!request.AlternateCaption.isEmpty())
        buttons += u'/' + request.AlternateCaption;
    if (request.CancelVisible)
        buttons += u'/' + request.CancelCaption;
    calls_ << QStringLiteral("MessageDialog: %1 | %2 | %3 | %4")
                  .arg(request.Title, request.Message, request.Explanation, buttons);
    dialogRequests_.push_back(request);
    // The hook is emptied before it runs, so it runs once, and a dialog shown from inside it does
    // not start it again.
    if (const std::function<void()> meanwhile = std::exchange(whileDialogWaits_, nullptr))
        meanwhile();
    // The answer is taken after the hook, so one queued by the hook can still serve this dialog.
    // The fallback is the cancel caption even when that button is hidden.
    return TakeAnswer(dialogAnswers_, request.CancelCaption);
}

void RecordingServices::Beep()
{
    calls_ << QStringLiteral("Beep");
    ++beepCount_;
}

QString RecordingServices::ClipboardText()
{
    calls_ << QStringLiteral("ClipboardText");
    return clipboard_;
}

QImage RecordingServices::ClipboardImage()
{
    calls_ << QStringLiteral("ClipboardImage");
    return clipboardPicture_;
}

void RecordingServices::SetClipboardText(const QString& text)
{
    calls_ << QStringLiteral("SetClipboardText: ") + text;
    clipboard_ = text;
}

void RecordingServices::CallLater(int milliseconds, std::function<void()> call)
{
    calls_ << QStringLiteral("CallLater: %1").arg(milliseconds);
    deferredCalls_.push_back({milliseconds, std::move(call)});
}

QString RecordingServices::ShowSaveFileDialog(const SaveFileRequest& request)
{
    calls_ << QStringLiteral("SaveFileDialog: %1 | %2 | %3")
                  .arg(request.Title, request.SuggestedFileName, request.Filter());
    saveFileRequests_.push_back(request);
    return TakeAnswer(saveDialogAnswers_, QString());
}

QString RecordingServices::ShowOpenFileDialog(const OpenFileRequest& request)
{
    calls_ << QStringLiteral("OpenFileDialog: %1 | %2").arg(request.Title, request.Filter);
    return TakeAnswer(openDialogAnswers_, QString());
}

bool RecordingServices::ShowDialog(QDialog& dialog)
{
    calls_ << QStringLiteral("Dialog: %1").arg(dialog.windowTitle());
    const auto answer = TakeAnswer(ownDialogAnswers_, std::function<bool(QDialog&)>());
    // An empty function counts as a rejection and must be tested first, since calling it would
    // throw std::bad_function_call.
    return answer && answer(dialog);
}

bool RecordingServices::ShowPrinterDialog(QPrinter&, QWidget*)
{
    calls_ << QStringLiteral("PrinterDialog");
    return TakeAnswer(printerDialogAnswers_, false);
}

bool RecordingServices::OpenURL(const QString& url)
{
    calls_ << QStringLiteral("OpenURL: ") + url;
    return TakeAnswer(openURLAnswers_, true);
}

void RecordingServices::DebugLog(const QString& text)
{
    calls_ << QStringLiteral("DebugLog: ") + text;
}
