#include "bindkit/Toolbar.h"

#include "bindkit/BindableChoice.h"
#include "bindkit/TableConnection.h"
#include "platform/db/DatabaseException.h"
#include "platform/ui/Services.h"

#include <QEvent>

namespace BindKit {

Toolbar::Toolbar(QWidget* parent) : QToolBar(parent)
{
    connect(this, &QToolBar::actionTriggered, this, &Toolbar::OnPressed);
    // The window sets the flags after constructing the toolbar.
    QPointer<Toolbar> self(this);
    CurrentServices().CallLater(0, [self] {
        if (self)
            self->CreateButtons();
    });
}

void Toolbar::Bind(const TableConnections& connections)
{
    if (Connector)
        return;
    Connector = ChooseConnection(*this, Table, connections);
    if (Connector)
        Connector->BindToolbar(this);
}

QAction* Toolbar::ButtonAt(int index) const
{
    return actions().value(index, nullptr);
}

int Toolbar::Count() const
{
    return static_cast<int>(actions().size());
}

void Toolbar::CreateButtons()
{
    if (DeleteButton)
        AddButton(new DeleteToolbarButton(this));
    if (NewButton)
        AddButton(new NewToolbarButton(this));
    if (UndoButton)
        AddButton(new UndoToolbarButton(this));
    if (EditButton)
        AddButton(new EditToolbarButton(this));
    // A window that bound its controls before the buttons existed would leave
    // the connection without them.
    if (Connector)
        Connector->BindToolbar(this);
}

void Toolbar::AddButton(ToolbarButton* button)
{
    if (Localize)
        Localize(button);
    addAction(button);
}

void Toolbar::OnPressed(QAction* item)
{
    try {
        RunCommand(item);
    } catch (const DatabaseException&) {
        if (auto* button = qobject_cast<ToolbarButton*>(item); button && !button->ErrorMessage.isEmpty())
            CurrentServices().MessageBox(button->ErrorMessage);
        return;
    }
    emit Pressed(item);
}

void Toolbar::RunCommand(QAction* item)
{
    if (qobject_cast<BackToolbarButton*>(item)) {
        window()->close();
        return;
    }
    if (!Connector)
        return;
    if (qobject_cast<DeleteToolbarButton*>(item)) {
        Connector->ConfirmDeleteRow(window());
    } else if (qobject_cast<UndoToolbarButton*>(item)) {
        Connector->UndoRowChanges();
    } else if (qobject_cast<EditToolbarButton*>(item)) {
        Connector->EditRow();
        // Only the toolbar goes; its own closing leaves the edit it has just
        // started alone (the window's closing is what abandons an edit).
        if (Connector->CreateNewRow)
            close();
    }
}

void Toolbar::showEvent(QShowEvent* event)
{
    QToolBar::showEvent(event);
    WatchWindow();
}

void Toolbar::WatchWindow()
{
    QWidget* current = window();
    if (current == watchedWindow_ || current == this)
        return;
    if (watchedWindow_) {
        watchedWindow_->removeEventFilter(this);
        disconnect(watchedWindow_, &QObject::destroyed, this, nullptr);
    }
    watchedWindow_ = current;
    windowClosing_ = false;
    current->installEventFilter(this);
    // The window announces its destruction before it deletes its children,
    // the connection among them.
    connect(current, &QObject::destroyed, this, [this] { Closing(); });
}

bool Toolbar::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == watchedWindow_) {
        // The window decides on a close after its filters have seen it; only
        // an accepted close goes on to hide it from code.
        if (event->type() == QEvent::Close)
            windowClosing_ = true;
        else if (event->type() == QEvent::Show)
            windowClosing_ = false;
        else if (event->type() == QEvent::Hide && !event->spontaneous() && windowClosing_) {
            windowClosing_ = false;
            Closing();
        }
    }
    return QToolBar::eventFilter(watched, event);
}

void Toolbar::Closing()
{
    // Closing the window in the middle of an edit abandons the edit.
    if (Connector)
        Connector->Close();
}

} // namespace BindKit
