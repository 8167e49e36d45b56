#pragma once

#include "platform/ui/Command.h"

#include <QPointer>
#include <QToolButton>

class SegmentedButton;

// One segment of a SegmentedButton. It is a real tool button, so it takes
// keyboard focus and a screen reader announces it by its caption.
//
// Its caption and enabled state are those of the command it shows: its own,
// made with it, until the window gives it one that a menu item shows too.
class Segment : public QToolButton
{
    Q_OBJECT

public:
    // Width 0 or less lets the segment fit its caption.
    Segment(SegmentedButton& owner, const QString& caption, int width);

    Command& SegmentCommand() const { return *command_; }
    // From now on the segment shows command, takes its caption and state from
    // it and is pressed when it is chosen.
    void SetCommand(Command& command);

    QString Caption() const;
    void SetCaption(const QString& caption);

    // The segment's own setting: a segment stays Enabled() while the whole
    // segmented button is disabled.
    bool Enabled() const;
    void SetEnabled(bool enabled);

    int Width() const;
    void SetWidth(int width);

    // Always false under SegmentedButton::NoSelection.
    bool Selected() const;
    void SetSelected(bool selected);

    SegmentedButton& Owner() const { return owner_; }
    int Index() const;

private:
    void ShowOwnCommand(const QString& caption, bool enabled);

    SegmentedButton& owner_;
    QPointer<Command> command_;
    int width_ = 0;
};
