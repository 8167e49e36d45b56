/*
 * Maps a segment's caption, enabling and selection onto the state of its tool button, so that only
 * the requested width is stored beside it. Captions are escaped on the way into the button text
 * and unescaped on the way out.
 */
#include "platform/ui/Segment.h"

#include "platform/ui/SegmentedButton.h"

namespace {
// A caption is shown literally: "&" would otherwise mark a shortcut letter.
QString ButtonText(const QString& caption)
{
    QString text = caption;
    return text.replace(u'&', QStringLiteral("&&"));
}

// Undoes ButtonText: "R&D" is held as "R&&D" and read back as "R&D".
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
    SetCaption(caption);
    SetWidth(width);
}

QString Segment::Caption() const
{
    return CaptionOf(text());
}

void Segment::SetCaption(const QString& caption)
{
    // Qt names the button to assistive technology by this text.
    setText(ButtonText(caption));
}

bool Segment::Enabled() const
{
    return isEnabledTo(&owner_);
}

void Segment::SetEnabled(bool enabled)
{
    setEnabled(enabled);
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
        // setFixedWidth pins both the minimum and the maximum, so both must be released.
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
    // Without this state the request is dropped, which keeps segments unselected under
    // NoSelection.
    if (isCheckable())
        setChecked(selected);
}

int Segment::Index() const
{
    return owner_.IndexOf(this);
}
