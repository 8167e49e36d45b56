#pragma once

#include <QToolButton>

class SegmentedButton;

// One segment of a SegmentedButton. It is a real tool button, so it takes
// keyboard focus and a screen reader announces it by its caption.
class Segment : public QToolButton
{
    Q_OBJECT

public:
    // Width 0 or less lets the segment fit its caption.
    Segment(SegmentedButton& owner, const QString& caption, int width);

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
    SegmentedButton& owner_;
    int width_ = 0;
};
