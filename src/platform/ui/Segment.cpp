/*
 * Shows one command at a time on a button and passes caption and enabled state through to it. A
 * segment starts with a command of its own, its child; SetCommand swaps in one that may live
 * elsewhere, and when that one is destroyed the segment makes its own again.
 */
#include "platform/ui/Segment.h"

#include "platform/ui/SegmentedButton.h"

namespace {
// The caption a button's text shows: "&&" shows one "&".
QString CaptionOf(const QString& buttonText)
{
    QString caption = buttonText;
    return caption.replace(QStringLiteral("&&"), QStringLiteral("&"));
}
} // namespace

Segment::Segment(SegmentedButton& owner, const QString& caption, int width) : QToolButton(&owner), owner_(owner)
{
    setToolButtonStyle(Qt::ToolButtonTextOnly);
    setFocusPolicy(Qt::StrongFocus);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    ShowOwnCommand(caption, true);
    SetWidth(width);
}

void Segment::ShowOwnCommand(const QString& caption, bool enabled)
{
    command_ = new Command(caption, this);
    command_->setEnabled(enabled);
    command_->Attach(*this);
}

void Segment::SetCommand(Command& command)
{
    // Setting the segment's own command again would otherwise delete it in the next step and then
    // attach it.
    if (&command == command_)
        return;
    // The parent tells whose command it is. One from elsewhere only loses its connections to this
    // segment, among them the destroyed handler, which could later replace the newer command.
    if (command_->parent() == this)
        delete command_;
    else
        disconnect(command_, nullptr, this, nullptr);
    command_ = &command;
    command.Attach(*this);
    // The window's menus, which hold its commands, may go before its
    // segments: a segment then goes on showing what it showed.
    connect(&command, &QObject::destroyed, this, [this] { ShowOwnCommand(CaptionOf(text()), isEnabledTo(&owner_)); });
}

QString Segment::Caption() const
{
    return command_->Caption();
}

void Segment::SetCaption(const QString& caption)
{
    command_->SetCaption(caption);
}

bool Segment::Enabled() const
{
    return command_->isEnabled();
}

void Segment::SetEnabled(bool enabled)
{
    command_->setEnabled(enabled);
}

int Segment::Width() const
{
    return width_ > 0 ? width_ : sizeHint().width();
}

void Segment::SetWidth(int width)
{
    width_ = width;
    if (width_ > 0)
        setFixedWidth(width_);
    else {
        // A fixed width set both limits, so both are lifted.
        setMinimumWidth(0);
        setMaximumWidth(QWIDGETSIZE_MAX);
    }
}

bool Segment::Selected() const
{
    return isChecked();
}

void Segment::SetSelected(bool selected)
{
    if (isCheckable())
        setChecked(selected);
}

int Segment::Index() const
{
    return owner_.IndexOf(this);
}
