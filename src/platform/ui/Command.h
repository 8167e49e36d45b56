#pragma once

#include <QAction>
#include <QKeySequence>
#include <QList>
#include <QString>

class QAbstractButton;

// One command of a window, held once: its caption, its menu text, its icon,
// whether it is enabled, its keys and the tooltip that names them. A menu item is
// the command itself; a button attached to it shows its caption, icon,
// enabled state and tooltip and follows every change of them, so that menu, keys
// and buttons can never tell different things.
//
// Choosing a command that has a button (from a menu, by a key) presses the
// button, so it does exactly what a press does: the press is what runs the
// work, refusals and a segmented button's own handling of a press included.
class Command : public QAction
{
    Q_OBJECT

public:
    // Its menu text underlines the caption's first letter until it is given
    // one of its own.
    Command(const QString& caption, QObject* parent);

    // What buttons show and screen readers say, taken literally ("&" is no
    // mark of a letter).
    QString Caption() const;
    void SetCaption(const QString& caption);

    // A menu text of its own ("De&lete", "&Print All Books…"); it stays when
    // the caption changes, so it suits a command whose caption does not.
    void SetMenuText(const QString& text);

    // The command's keys; the tooltip names the first after the caption, as
    // it reads now.
    void SetKeys(const QList<QKeySequence>& keys);

    // From now on the button shows this command, and choosing the command
    // presses the button.
    void Attach(QAbstractButton& button);

private:
    void ShowOn(QAbstractButton& button) const;

    bool ownMenuText_ = false;
};
