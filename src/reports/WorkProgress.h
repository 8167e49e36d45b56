#pragma once

#include <QProgressDialog>
#include <QString>

class QWidget;

// The progress of a long report or export. It appears only when the work
// takes a while; until then the windows keep painting but take no input, and
// once shown it is modal, so no second report can start under it.
class WorkProgress
{
public:
    WorkProgress(QWidget* parent, const QString& label, int maximum);

    // Moves on to the next stage of the work, counted from 0 again.
    void Restart(const QString& label, int maximum);
    // Shows how far the work got and lets the windows paint; false once the
    // user cancelled.
    bool Report(int done);

private:
    QProgressDialog dialog_;
};
