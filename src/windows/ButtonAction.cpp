#include "windows/ButtonAction.h"

#include <QAbstractButton>
#include <QEvent>

ButtonAction::ButtonAction(const QString& text, QAbstractButton& button, const QList<QKeySequence>& shortcuts,
                           QObject* parent)
    : QAction(text, parent), button_(&button)
{
    setShortcuts(shortcuts);
    setEnabled(button.isEnabled());
    button.installEventFilter(this);
    // click() does nothing on a disabled button, but the item is disabled
    // with it anyway.
    connect(this, &QAction::triggered, &button, &QAbstractButton::click);
    NameShortcutInToolTip();
}

bool ButtonAction::eventFilter(QObject* watched, QEvent* event)
{
    // The type first: the filter also sees the button's events while it is
    // being destroyed, when it is no longer a button to compare with.
    if (event->type() == QEvent::EnabledChange && watched == button_)
        setEnabled(button_->isEnabled());
    return QAction::eventFilter(watched, event);
}

// "Print All Books (Ctrl+P)"; a button that has a tooltip of its own keeps
// it and gains the shortcut after it.
void ButtonAction::NameShortcutInToolTip()
{
    if (shortcut().isEmpty())
        return;
    const QString toolTip =
        button_->toolTip().isEmpty() ? QAction::text().remove(u'&').remove(u'…') : button_->toolTip();
    button_->setToolTip(QStringLiteral("%1 (%2)").arg(toolTip, shortcut().toString(QKeySequence::NativeText)));
}
