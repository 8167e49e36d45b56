#pragma once

#include <QAction>
#include <QKeySequence>
#include <QList>
#include <QPointer>

class QAbstractButton;

// A menu item, with its shortcuts, that stands for a button of the window:
// choosing it clicks the button, so it does exactly what the button does,
// refusals included, and it is enabled exactly while the button is. The
// button's tooltip names the first shortcut.
class ButtonAction : public QAction
{
    Q_OBJECT

public:
    ButtonAction(const QString& text, QAbstractButton& button, const QList<QKeySequence>& shortcuts, QObject* parent);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void NameShortcutInToolTip();

    QPointer<QAbstractButton> button_;
};
