#pragma once

#include <QObject>
#include <QWidget>
#include <vector>

namespace BindKit {

class TableConnection;

// What a window holds, in the order the kit walks it. Controls are the
// window's widgets and Objects its non-visual objects (table connections
// among them), both in depth-first creation order, so controls inside group
// boxes and other containers belong to the window too.
namespace WindowContents {

std::vector<QWidget*> Controls(const QWidget* window);
std::vector<QObject*> Objects(const QWidget* window);
// The table connections among the window's objects, in order.
std::vector<TableConnection*> Connections(const QWidget* window);
// The window an object is placed on (through its chain of parents), or
// nullptr when it is on none.
QWidget* WindowOf(const QObject* object);

} // namespace WindowContents
} // namespace BindKit
