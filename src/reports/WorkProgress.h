#pragma once

#include <QProgressDialog>
#include <QString>
#include <optional>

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

// The stages of a long piece of work as the work itself reports them, each
// counted from 0: the window shows them, a command line passes them by.
class StagedProgress
{
public:
    virtual ~StagedProgress() = default;
    virtual void Start(const QString& label, int maximum) = 0;
    // False once the user cancelled.
    virtual bool Report(int done) = 0;
};

// Stages shown in a WorkProgress under the parent.
class ShownProgress : public StagedProgress
{
public:
    explicit ShownProgress(QWidget* parent) : parent_(parent) {}
    void Start(const QString& label, int maximum) override;
    bool Report(int done) override;

private:
    QWidget* parent_;
    std::optional<WorkProgress> progress_;
};

// Stages nobody sees, of work that nobody cancels.
class UnshownProgress : public StagedProgress
{
public:
    void Start(const QString&, int) override {}
    bool Report(int) override { return true; }
};
