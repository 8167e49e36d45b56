#pragma once

#include <QAction>
#include <QPointer>
#include <QWidget>
#include <variant>

class Segment;

namespace BindKit {

// What a command-button slot of a table connection holds: nothing, a desktop
// control (a push button, usually), a toolbar button (a QAction) or one
// segment of a segmented button (platform/ui's Segment, enabled through its
// own setting). The pointers are guarded, so a button that goes away with its
// window reads as nothing.
using ButtonSlot = std::variant<std::monostate, QPointer<QWidget>, QPointer<QAction>, QPointer<::Segment>>;

// The slot content for a widget: a segment goes to the segment alternative,
// any other widget to the control one; nullptr gives an empty slot.
ButtonSlot ButtonSlotFor(QWidget* button);
ButtonSlot ButtonSlotFor(QAction* toolbarButton);

} // namespace BindKit
