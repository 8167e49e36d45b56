#pragma once

#include <QAction>
#include <QPointer>
#include <QWidget>
#include <variant>

class SegmentedButton;

namespace BindKit {

// One segment of a segmented button, named by its position.
struct Segment
{
    QPointer<SegmentedButton> Button;
    int Index = -1;
};

// What a command-button slot of a table connection holds: nothing, a desktop
// control (a push button, usually), a toolbar button (a QAction) or one
// segment of a segmented button. The pointers are guarded, so a button that
// goes away with its window reads as nothing.
using ButtonSlot = std::variant<std::monostate, QPointer<QWidget>, QPointer<QAction>, Segment>;

} // namespace BindKit
