/*
 * Turns presses on a segmented button into editing commands on a table connection. Bind picks the
 * connection and registers the button with it; from then on a press travels from OnPressed, which
 * maps the position to a command name, to RunCommand, which looks the name up in a table and calls
 * the connection. Positions are worked out afresh from the flags on each use, so the flags must
 * agree with the segments the window added.
 */
#include "bindkit/EditingButton.h"

#include "bindkit/BindKit.h"
#include "bindkit/BindableChoice.h"
#include "bindkit/ControlError.h"
#include "bindkit/TableConnection.h"
#include "platform/db/DatabaseException.h"
#include "platform/ui/Segment.h"

namespace BindKit {

namespace {

struct Command
{
    QString Name;
    QString FailureMessage;
    void (*Run)(TableConnection& connection);
};

// Looked up by exact name, so the order here is free, but the spelling must match PresentCommands.
// Each name is also what the Error handler receives.
const Command Commands[] = {
    {QStringLiteral("Delete"), QStringLiteral("An error occurred while attempting delete the row."),
     [](TableConnection& connection) { connection.ConfirmDeleteRow(nullptr); }},
    {QStringLiteral("Edit"), QStringLiteral("An error occurred while attempting to edit or save the row."),
     [](TableConnection& connection) { connection.EditRow(); }},
    {QStringLiteral("New"), QStringLiteral("An error occurred while attempting create a row."),
     [](TableConnection& connection) { connection.NewRow(); }},
    {QStringLiteral("Undo"), QStringLiteral("An error occurred while attempting undo the changes you made."),
     [](TableConnection& connection) { connection.UndoRowChanges(); }},
};

const Command* CommandNamed(const QString& name)
{
    for (const Command& command : Commands)
        if (command.Name == name)
            return &command;
    return nullptr;
}

} // namespace

EditingButton::EditingButton(QWidget* parent) : SegmentedButton(parent) {}

void EditingButton::Bind(const TableConnections& connections)
{
    // The first successful binding stays; if no connection was chosen, a later call tries again.
    if (Connector)
        return;
    Connector = ChooseConnection(*this, Table, connections);
    if (Connector)
        Connector->BindEditingButton(this);
}

QStringList EditingButton::PresentCommands() const
{
    // The order of these tests fixes the segment positions. With New off and the others on, Delete
    // is 0, Undo is 1 and Edit is 2.
    QStringList commands;
    if (DeleteRow)
        commands << QStringLiteral("Delete");
    if (NewRow)
        commands << QStringLiteral("New");
    if (UndoRowChanges)
        commands << QStringLiteral("Undo");
    if (EditRow)
        commands << QStringLiteral("Edit");
    return commands;
}

int EditingButton::ButtonIndex(const QString& name) const
{
    const QStringList commands = PresentCommands();
    for (int index = 0; index < commands.size(); ++index)
        if (SameName(commands.at(index), name))
            return index;
    return -1;
}

void EditingButton::SetEditButtonCaption(const QString& caption)
{
    if (::Segment* edit = SegmentAt(ButtonIndex(QStringLiteral("Edit"))))
        edit->SetCaption(caption);
}

void EditingButton::OnPressed(int index)
{
    // A press on a segment beyond the present commands runs nothing.
    const QStringList commands = PresentCommands();
    if (index >= 0 && index < commands.size())
        RunCommand(commands.at(index));
}

void EditingButton::RunCommand(const QString& name)
{
    const Command* command = CommandNamed(name);
    if (!command || !Connector)
        return;
    // Only database failures are reported here; any other exception passes on to the caller.
    try {
        command->Run(*Connector);
    } catch (const DatabaseException&) {
        ShowControlError(Error, command->Name, command->FailureMessage);
    }
}

void EditingButton::Opening()
{
    // Every segment acts as a push button: a command leaves no segment selected.
    SetSelectionStyle(NoSelection);
    // Undo starts out disabled, before the window's own handler runs, so that handler can still
    // change it.
    if (::Segment* undo = SegmentAt(ButtonIndex(QStringLiteral("Undo"))))
        undo->SetEnabled(false);
    if (OpeningProperty)
        OpeningProperty();
}

void EditingButton::Closing()
{
    // Closing the window in the middle of an edit abandons the edit.
    if (Connector)
        Connector->Close();
}

} // namespace BindKit
