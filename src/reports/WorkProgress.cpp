/*
 * Shows a long task's progress in a dialog and tells the task whether to go on. ShownProgress
 * makes its WorkProgress at the first Start and reuses it for later stages, so Start must come
 * before Report.
 */
#include "reports/WorkProgress.h"

#include <QCoreApplication>

WorkProgress::WorkProgress(QWidget* parent, const QString& label, int maximum)
    : dialog_(label, QStringLiteral("Cancel"), 0, maximum, parent)
{
    dialog_.setWindowModality(Qt::ApplicationModal);
    dialog_.setMinimumDuration(1000);
    // Otherwise reaching the maximum would reset and hide the dialog, which Restart may still need
    // for another stage.
    dialog_.setAutoClose(false);
    dialog_.setAutoReset(false);
    dialog_.setValue(0);
}

void WorkProgress::Restart(const QString& label, int maximum)
{
    dialog_.setLabelText(label);
    dialog_.setMaximum(maximum);
    dialog_.setValue(0);
}

bool WorkProgress::Report(int done)
{
    // Once shown, the modal dialog processes events itself and lets only its
    // Cancel button take input.
    dialog_.setValue(done);
    // Before the dialog shows, events are processed here so that windows still repaint, with user
    // input held back.
    if (!dialog_.isVisible())
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    return !dialog_.wasCanceled();
}

void ShownProgress::Start(const QString& label, int maximum)
{
    if (progress_)
        progress_->Restart(label, maximum);
    else
        progress_.emplace(parent_, label, maximum);
}

bool ShownProgress::Report(int done)
{
    return progress_->Report(done);
}
