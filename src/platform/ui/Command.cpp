#include "platform/ui/Command.h"

#include <QAbstractButton>

namespace {

// A caption on a button or in a menu is shown literally: "&" would
// otherwise mark the letter of a shortcut.
QString Literal(const QString& caption)
{
    QString text = caption;
    return text.replace(u'&', QStringLiteral("&&"));
}

} // namespace

Command::Command(const QString& caption, QObject* parent) : QAction(parent)
{
    SetCaption(caption);
}

QString Command::Caption() const
{
    return iconText();
}

void Command::SetCaption(const QString& caption)
{
    setIconText(caption);
    if (!ownMenuText_)
        setText(u'&' + Literal(caption));
}

void Command::SetMenuText(const QString& text)
{
    ownMenuText_ = true;
    setText(text);
}

void Command::SetKeys(const QList<QKeySequence>& keys)
{
    setShortcuts(keys);
    if (!keys.isEmpty())
        setToolTip(QStringLiteral("%1 (%2)").arg(Caption(), keys.first().toString(QKeySequence::NativeText)));
}

void Command::Attach(QAbstractButton& button)
{
    ShowOn(button);
    connect(this, &QAction::changed, &button, [this, &button] { ShowOn(button); });
    // click() does nothing on a disabled button, and the command is
    // disabled with it.
    connect(this, &QAction::triggered, &button, &QAbstractButton::click);
}

void Command::ShowOn(QAbstractButton& button) const
{
    const QString text = Literal(Caption());
    // Setting a button's text lays the window out anew.
    if (button.text() != text)
        button.setText(text);
    button.setIcon(icon());
    button.setEnabled(isEnabled());
    // A command without keys has no tooltip of its own to give.
    if (!shortcut().isEmpty())
        button.setToolTip(toolTip());
}
