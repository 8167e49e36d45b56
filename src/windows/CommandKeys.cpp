#include "windows/CommandKeys.h"

#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QWidget>

CommandKeys::CommandKeys(QWidget& window) : QObject(&window), window_(window)
{
    // The focused control is asked first whether it wants a key (a shortcut
    // override) before any shortcut runs: only the application sees that
    // question for every control of the window, popups included.
    qApp->installEventFilter(this);
}

void CommandKeys::TakeFirst(QAction& action, const QKeySequence& key)
{
    takenFirst_.push_back({key, &action});
}

void CommandKeys::LeaveToControls(QAction& action, const QKeySequence& key)
{
    leftToControls_.push_back({key, &action});
}

bool CommandKeys::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::ShortcutOverride)
        return DecideShortcut(watched, static_cast<QKeyEvent&>(*event));
    if (event->type() == QEvent::KeyPress && watched == &window_)
        return RunReachingCommand(static_cast<QKeyEvent&>(*event));
    return false;
}

// Ignoring the override lets the command's shortcut run; accepting it hands
// the key to the control as a plain key press.
bool CommandKeys::DecideShortcut(QObject* target, QKeyEvent& event) const
{
    // A popup over the window (a list, a calendar, a completer) belongs to
    // it while it is open.
    const bool overWindow = InWindow(target) || QApplication::activePopupWidget() != nullptr;
    if (!overWindow)
        return false;
    if (QApplication::activePopupWidget() == nullptr && ActionFor(takenFirst_, event)) {
        event.ignore();
        return true;
    }
    if (ActionFor(leftToControls_, event)) {
        event.accept();
        return true;
    }
    return false;
}

// A key left to the controls that none of them took, passed on from parent
// to parent up to the window.
bool CommandKeys::RunReachingCommand(QKeyEvent& event) const
{
    QAction* action = ActionFor(leftToControls_, event);
    if (!action)
        return false;
    if (action->isEnabled())
        action->trigger();
    event.accept();
    return true;
}

bool CommandKeys::InWindow(QObject* object) const
{
    return object->isWidgetType() && static_cast<QWidget*>(object)->window() == &window_;
}

QAction* CommandKeys::ActionFor(const std::vector<Command>& commands, const QKeyEvent& event)
{
    const QKeySequence pressed(event.keyCombination());
    for (const Command& command : commands)
        if (command.Action && command.Key == pressed)
            return command.Action;
    return nullptr;
}
