#pragma once

#include <QWidget>
#include <vector>

class QHBoxLayout;
class Segment;

// A row of push-button segments, each a real tool button (see Segment).
//
// Pressing an enabled segment, by mouse or keyboard, first calls OnPressed
// and then emits Pressed, both with the segment's index: a subclass does its
// own work before the placing window hears of the press.
//
// Lifecycle hooks for subclasses:
// - Opening() runs once, when the button is first shown (the show of its
//   window shows it too).
// - Closing() runs once, at the first of: the window holding the button
//   closes (a close that the window accepted, so the window is being hidden),
//   the button itself is closed with close(), or the holding window is being
//   destroyed (before its children are). A button deleted on its own, outside
//   its window's destruction, runs no Closing: C++ cannot reach a subclass
//   from a base destructor. Closing runs only after Opening has.
class SegmentedButton : public QWidget
{
    Q_OBJECT

public:
    // The values match those the designs use (0, 1, 2).
    enum SelectionStyles { SingleSelection = 0, MultipleSelection = 1, NoSelection = 2 };

    explicit SegmentedButton(QWidget* parent = nullptr);
    ~SegmentedButton() override;

    Segment* AddSegment(const QString& caption, int width = 0);
    int SegmentCount() const;
    int LastSegmentIndex() const { return SegmentCount() - 1; }
    // nullptr when there is no segment at index.
    Segment* SegmentAt(int index) const;
    int IndexOf(const Segment* segment) const;

    SelectionStyles SelectionStyle() const { return selectionStyle_; }
    void SetSelectionStyle(SelectionStyles style);

    // Whether Tab stops at the segments; for segments present and to come.
    void SetTabStop(bool tabStop);

signals:
    void Pressed(int index);

protected:
    virtual void OnPressed(int index);
    virtual void Opening();
    virtual void Closing();

    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void SegmentClicked(Segment& segment);
    void SegmentToggled(Segment& segment, bool checked);
    void ApplySelectionStyle(Segment& segment) const;
    void WatchWindow(QWidget* window);
    void RunClosing();

    QHBoxLayout* layout_;
    std::vector<Segment*> segments_;
    SelectionStyles selectionStyle_ = SingleSelection;
    Qt::FocusPolicy segmentFocus_ = Qt::StrongFocus;
    bool opened_ = false;
    bool closed_ = false;
    QWidget* watchedWindow_ = nullptr;
    bool windowClosing_ = false;
};
