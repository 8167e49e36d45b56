/*
 * Lays out segments in a row, applies the selection style to them and tells subclasses about the
 * first show and the closing. A click runs through SegmentClicked to OnPressed and Pressed, while
 * a change of the checked state, also one made from code, reaches SegmentToggled, which unchecks
 * the others under single selection. showEvent starts watching the window and runs Opening; the
 * button's own close, the window's hiding after a close and the window's destruction all lead to
 * RunClosing, whose flags let Closing run at most once.
 */
#include "platform/ui/SegmentedButton.h"

#include "platform/ui/Segment.h"

#include <QCloseEvent>
#include <QHBoxLayout>

SegmentedButton::SegmentedButton(QWidget* parent) : QWidget(parent), layout_(new QHBoxLayout(this))
{
    layout_->setContentsMargins(0, 0, 0, 0);
    layout_->setSpacing(0);
    layout_->addStretch();
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
}

SegmentedButton::~SegmentedButton() = default;

Segment* SegmentedButton::AddSegment(const QString& caption, int width)
{
    auto* segment = new Segment(*this, caption, width);
    // The constructor made this widget the segment's parent, so Qt deletes the segment and
    // segments_ needs only plain pointers.
    segment->setFocusPolicy(segmentFocus_);
    ApplySelectionStyle(*segment);
    // Segments sit left-aligned, before the trailing stretch.
    layout_->insertWidget(SegmentCount(), segment);
    // Appended after the insertion, which needs the old count as its position: the first segment
    // goes to 0 and pushes the stretch to 1.
    segments_.push_back(segment);
    connect(segment, &Segment::clicked, this, [this, segment] { SegmentClicked(*segment); });
    connect(segment, &Segment::toggled, this, [this, segment](bool checked) { SegmentToggled(*segment, checked); });
    return segment;
}

int SegmentedButton::SegmentCount() const
{
    return static_cast<int>(segments_.size());
}

Segment* SegmentedButton::SegmentAt(int index) const
{
    if (index < 0 || index >= SegmentCount())
        return nullptr;
    return segments_[static_cast<size_t>(index)];
}

int SegmentedButton::IndexOf(const Segment* segment) const
{
    for (int index = 0; index < SegmentCount(); ++index)
        if (segments_[static_cast<size_t>(index)] == segment)
            return index;
    return -1;
}

void SegmentedButton::SetSelectionStyle(SelectionStyles style)
{
    selectionStyle_ = style;
    for (Segment* segment : segments_)
        ApplySelectionStyle(*segment);
}

void SegmentedButton::SetTabStop(bool tabStop)
{
    segmentFocus_ = tabStop ? Qt::StrongFocus : Qt::ClickFocus;
    for (Segment* segment : segments_)
        segment->setFocusPolicy(segmentFocus_);
}

void SegmentedButton::ApplySelectionStyle(Segment& segment) const
{
    // Unchecking has to come first, because setChecked does nothing on a button that is no longer
    // checkable.
    if (selectionStyle_ == NoSelection)
        segment.setChecked(false);
    segment.setCheckable(selectionStyle_ != NoSelection);
}

void SegmentedButton::SegmentClicked(Segment& segment)
{
    // A click toggles a checkable button; under single selection a click on
    // the selected segment must leave it selected.
    if (selectionStyle_ == SingleSelection && !segment.isChecked())
        segment.setChecked(true);
    const int index = IndexOf(&segment);
    OnPressed(index);
    emit Pressed(index);
}

void SegmentedButton::SegmentToggled(Segment& segment, bool checked)
{
    // Unchecking the other segments below enters this method again with checked false and returns
    // here, which ends the recursion.
    if (!checked || selectionStyle_ != SingleSelection)
        return;
    for (Segment* other : segments_)
        if (other != &segment)
            other->setChecked(false);
}

void SegmentedButton::OnPressed(int) {}

void SegmentedButton::Opening() {}

void SegmentedButton::Closing() {}

void SegmentedButton::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // The button may have moved to another window since the last show, so the window is looked up
    // each time.
    WatchWindow(window());
    if (!opened_) {
        // Set before the hook, so a show that happens during Opening does not run it twice.
        opened_ = true;
        Opening();
    }
}

void SegmentedButton::closeEvent(QCloseEvent* event)
{
    QWidget::closeEvent(event);
    if (event->isAccepted())
        RunClosing();
}

void SegmentedButton::WatchWindow(QWidget* window)
{
    // A button that is its own window needs no filter, as closeEvent already covers it.
    if (window == watchedWindow_ || window == this)
        return;
    if (watchedWindow_) {
        watchedWindow_->removeEventFilter(this);
        // Left connected, the old window's destruction would run Closing for a button that now
        // lives elsewhere.
        disconnect(watchedWindow_, &QObject::destroyed, this, nullptr);
    }
    watchedWindow_ = window;
    windowClosing_ = false;
    watchedWindow_->installEventFilter(this);
    // QWidget announces its destruction before it deletes its children, so
    // the button (and its subclass) is still whole here.
    connect(watchedWindow_, &QObject::destroyed, this, [this] {
        watchedWindow_ = nullptr;
        RunClosing();
    });
}

bool SegmentedButton::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == watchedWindow_) {
        // The close event comes first and the window decides on it after
        // the filters; only a close it accepted goes on to hide the window,
        // from code rather than from the window system.
        if (event->type() == QEvent::Close)
            windowClosing_ = true;
        else if (event->type() == QEvent::Show)
            windowClosing_ = false;
        else if (event->type() == QEvent::Hide && !event->spontaneous() && windowClosing_)
            RunClosing();
    }
    return QWidget::eventFilter(watched, event);
}

void SegmentedButton::RunClosing()
{
    windowClosing_ = false;
    // A button never shown gets no Closing, and closed_ is set before the hook so that closing
    // again from within it has no effect.
    if (!opened_ || closed_)
        return;
    closed_ = true;
    Closing();
}
