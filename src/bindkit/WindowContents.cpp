/*
 * Lists what a window contains by walking its QObject tree anew on each call and keeping the
 * objects that fit. Controls and Objects split the same walk between widgets and the rest,
 * Connections narrows Objects further, and WindowOf goes the other way, up the parents.
 */
#include "bindkit/WindowContents.h"

#include "bindkit/TableConnection.h"

namespace BindKit::WindowContents {

namespace {

// Depth-first, each parent before its children, children in creation order:
// the order in which a window's designer places its controls.
template <typename Visit>
void Walk(const QObject* parent, Visit&& visit)
{
    // This iterates the live child list, so a visitor must not add, remove or delete children
    // during the walk.
    for (QObject* child : parent->children()) {
        visit(child);
        Walk(child, visit);
    }
}

} // namespace

std::vector<QWidget*> Controls(const QWidget* window)
{
    std::vector<QWidget*> controls;
    if (window)
        Walk(window, [&](QObject* object) {
            if (object->isWidgetType())
                controls.push_back(static_cast<QWidget*>(object));
        });
    return controls;
}

std::vector<QObject*> Objects(const QWidget* window)
{
    std::vector<QObject*> objects;
    if (window)
        Walk(window, [&](QObject* object) {
            if (!object->isWidgetType())
                objects.push_back(object);
        });
    return objects;
}

std::vector<TableConnection*> Connections(const QWidget* window)
{
    std::vector<TableConnection*> connections;
    for (QObject* object : Objects(window))
        if (auto* connection = qobject_cast<TableConnection*>(object))
            connections.push_back(connection);
    return connections;
}

QWidget* WindowOf(const QObject* object)
{
    // The search starts at the parent: a top-level window without one gives nullptr, not itself.
    for (const QObject* parent = object ? object->parent() : nullptr; parent; parent = parent->parent())
        if (parent->isWidgetType())
            return static_cast<const QWidget*>(parent)->window();
    return nullptr;
}

} // namespace BindKit::WindowContents
