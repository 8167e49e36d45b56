#pragma once

#include <QKeySequence>
#include <QObject>
#include <QPointer>
#include <vector>

class QAction;
class QKeyEvent;
class QWidget;

// Keeps the window's command keys working wherever the focus is in it.
//
// A key taken first reaches its command before the focused control sees
// it, though the control would take it as its own: a line edit reads Ctrl+E
// as "end of line" on some desktops, and Done must still finish the edit.
//
// A key left to the controls goes to the focused control, or to the popup
// open over it, as any other key: only when nothing takes it and it reaches
// the window does it run its command. Escape thus closes an open list,
// calendar or completer first, and only a further Escape undoes the edit.
class CommandKeys : public QObject
{
public:
    explicit CommandKeys(QWidget& window);

    // key must be one of the action's shortcuts, so that its menu item and
    // tooltip can name it.
    void TakeFirst(QAction& action, const QKeySequence& key);
    void LeaveToControls(QAction& action, const QKeySequence& key);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct Command
    {
        QKeySequence Key;
        QPointer<QAction> Action;
    };

    bool DecideShortcut(QObject* target, QKeyEvent& event) const;
    bool RunReachingCommand(QKeyEvent& event) const;
    bool InWindow(QObject* object) const;
    static QAction* ActionFor(const std::vector<Command>& commands, const QKeyEvent& event);

    QWidget& window_;
    std::vector<Command> takenFirst_;
    std::vector<Command> leftToControls_;
};
