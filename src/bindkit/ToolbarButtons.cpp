/*
 * Builds the toolbar's command buttons: each subclass only hands its caption, error text, picture
 * and starting state to the shared ToolbarButton constructor. What a press does is decided by
 * Toolbar from the button's class, so nothing here runs a command.
 */
#include "bindkit/ToolbarButtons.h"

#include "platform/ui/NamedPictures.h"

#include <QIcon>
#include <QPixmap>

namespace BindKit {

ToolbarButton::ToolbarButton(const QString& defaultCaption, const QString& errorMessage, const QImage& icon,
                             bool enabled, QObject* parent)
    : QAction(parent), DefaultCaption(defaultCaption), ErrorMessage(errorMessage)
{
    setText(DefaultCaption);
    // A null picture sets no icon, which leaves the button with its caption alone.
    if (!icon.isNull())
        setIcon(QIcon(QPixmap::fromImage(icon)));
    setEnabled(enabled);
}

// Toolbar::RunCommand handles this class before it looks for a connection, so the button works on
// an unbound toolbar too.
BackToolbarButton::BackToolbarButton(QObject* parent)
    : ToolbarButton(QStringLiteral("Back"), {}, backicon(), true, parent)
{
}

DeleteToolbarButton::DeleteToolbarButton(QObject* parent)
    : ToolbarButton(QStringLiteral("Delete"), QStringLiteral("An error occurred while attempting delete."), minusicon(),
                    true, parent)
{
}

EditToolbarButton::EditToolbarButton(QObject* parent)
    : ToolbarButton(QStringLiteral("Edit"), QStringLiteral("An error occurred while attempting to edit or save."),
                    editicon(), true, parent)
{
}

NewToolbarButton::NewToolbarButton(QObject* parent)
    : ToolbarButton(QStringLiteral("New"), {}, plusicon(), false, parent)
{
}

UndoToolbarButton::UndoToolbarButton(QObject* parent)
    : ToolbarButton(QStringLiteral("Undo"),
                    QStringLiteral("An error occurred while attempting undo the changes you made."), undoicon(), false,
                    parent)
{
}

} // namespace BindKit
