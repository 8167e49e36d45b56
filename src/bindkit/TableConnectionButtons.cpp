/*
 * Ties the buttons of a form to its table connection and steps through the rows. Binding keeps a
 * widget, a toolbar action or a segment in one kind of slot, so the state methods can enable a
 * button whatever it was bound as. A move starts in MoveTo, which has unsaved changes confirmed
 * first, goes on to MoveToRow, which picks the target, and ends in ShowRowAt, which loads it. The
 * move buttons are then set again from CurrentRowIndex and LastRowIndex.
 */
#include "bindkit/TableConnection.h"

#include "bindkit/BindKit.h"
#include "bindkit/EditingButton.h"
#include "bindkit/NavigationButton.h"
#include "bindkit/Toolbar.h"
#include "platform/ui/Segment.h"

#include <QAbstractButton>
#include <QIcon>
#include <QPixmap>

namespace BindKit {

namespace {

ButtonSlot SegmentSlot(SegmentedButton& button, int index)
{
    return ButtonSlotFor(button.SegmentAt(index));
}

} // namespace

// ---- Registration ----

// A table of one-line registrations reads best kept as a table.
// clang-format off
void TableConnection::BindEditButton(QWidget* button) { EditButton = ButtonSlotFor(button); }
// Shares its slot with the widget overload, the editing button and the toolbar, so the last one
// bound is the one that gets the state changes.
void TableConnection::BindEditButton(QAction* toolbarButton) { EditButton = ButtonSlotFor(toolbarButton); }
void TableConnection::BindMoveToFirstRowButton(QWidget* button) { MoveToFirstRowButton = ButtonSlotFor(button); }
void TableConnection::BindMoveToPreviousRowButton(QWidget* button) { MoveToPreviousRowButton = ButtonSlotFor(button); }
void TableConnection::BindMoveToNextRowButton(QWidget* button) { MoveToNextRowButton = ButtonSlotFor(button); }
void TableConnection::BindMoveToLastRowButton(QWidget* button) { MoveToLastRowButton = ButtonSlotFor(button); }
// Kept whole rather than in slots: SetMoveButtonStates works out its segments anew on each call.
void TableConnection::BindNavigationButton(BindKit::NavigationButton* button) { NavigationButton = button; }
// clang-format on

void TableConnection::BindEditingButton(BindKit::EditingButton* button)
{
    EditingButton = button;
    if (!button)
        return;
    // Only a command the button shows takes over its slot; for the others, a button bound earlier
    // stays in place.
    if (button->DeleteRow)
        DeleteButton = SegmentSlot(*button, button->ButtonIndex(QStringLiteral("Delete")));
    if (button->NewRow)
        NewButton = SegmentSlot(*button, button->ButtonIndex(QStringLiteral("New")));
    if (button->UndoRowChanges)
        UndoButton = SegmentSlot(*button, button->ButtonIndex(QStringLiteral("Undo")));
    if (button->EditRow)
        EditButton = SegmentSlot(*button, button->ButtonIndex(QStringLiteral("Edit")));
}

void TableConnection::BindToolbar(BindKit::Toolbar* toolbar)
{
    Toolbar = toolbar;
    if (!toolbar)
        return;
    // The item's class decides its slot. Items of other classes are passed over, and of two with
    // the same class the later one wins.
    for (int i = 0; i < toolbar->Count(); ++i) {
        QAction* item = toolbar->ButtonAt(i);
        if (qobject_cast<BackToolbarButton*>(item))
            BackButton = ButtonSlotFor(item);
        else if (qobject_cast<DeleteToolbarButton*>(item))
            DeleteButton = ButtonSlotFor(item);
        else if (qobject_cast<EditToolbarButton*>(item))
            EditButton = ButtonSlotFor(item);
        else if (qobject_cast<NewToolbarButton*>(item))
            NewButton = ButtonSlotFor(item);
        else if (qobject_cast<UndoToolbarButton*>(item))
            UndoButton = ButtonSlotFor(item);
    }
}

// ---- State ----

bool TableConnection::HasButton(const ButtonSlot& button)
{
    // False both for a slot that was never bound and for one whose object has since been
    // destroyed, since the QPointer is then null.
    return std::visit(
        [](const auto& content) {
            if constexpr (std::is_same_v<std::decay_t<decltype(content)>, std::monostate>)
                return false;
            else
                return !content.isNull();
        },
        button);
}

// An empty slot, or one whose object is gone, matches no branch, so callers need not check
// HasButton first.
void TableConnection::SetButtonEnabledState(const ButtonSlot& button, bool enabled)
{
    if (auto* widget = std::get_if<QPointer<QWidget>>(&button); widget && *widget)
        (*widget)->setEnabled(enabled);
    else if (auto* action = std::get_if<QPointer<QAction>>(&button); action && *action)
        (*action)->setEnabled(enabled);
    else if (auto* segment = std::get_if<QPointer<Segment>>(&button); segment && *segment)
        (*segment)->SetEnabled(enabled);
}

void TableConnection::SetEntryControlState(BindableWithData* control, bool editable)
{
    control->SetEntryState(editable);
}

// Tries the bound widget, then the toolbar's Edit button, then the editing button. A segment in
// the slot matches neither of the first two, so its caption is set through the EditingButton that
// owns it.
void TableConnection::SetEditButtonCaption(const QString& caption)
{
    if (auto* widget = std::get_if<QPointer<QWidget>>(&EditButton)) {
        if (auto* pushButton = qobject_cast<QAbstractButton*>(widget->data())) {
            pushButton->setText(caption);
            return;
        }
    }
    if (QAction* toolbarButton = EditToolbarButtonInSlot()) {
        toolbarButton->setText(caption);
        return;
    }
    if (EditingButton)
        EditingButton->SetEditButtonCaption(caption);
}

QAction* TableConnection::EditToolbarButtonInSlot() const
{
    const auto* action = std::get_if<QPointer<QAction>>(&EditButton);
    return action ? qobject_cast<EditToolbarButton*>(action->data()) : nullptr;
}

// Only a toolbar action takes the icon, and a null picture leaves the present icon alone.
void TableConnection::SetEditButtonIcon(const QImage& picture)
{
    if (picture.isNull())
        return;
    if (auto* action = std::get_if<QPointer<QAction>>(&EditButton); action && *action)
        (*action)->setIcon(QIcon(QPixmap::fromImage(picture)));
}

void TableConnection::SetFocusToFirstControl()
{
    if (firstBindKitDesktopControlInTabOrder)
        firstBindKitDesktopControlInTabOrder->setFocus();
}

// With CurrentRowIndex 0 and LastRowIndex 4, First and Previous are disabled while Next and Last
// are enabled; when both are 0, all four are disabled.
void TableConnection::SetMoveButtonStates()
{
    const bool notFirst = CurrentRowIndex != 0;
    const bool notLast = CurrentRowIndex != LastRowIndex;
    SetButtonEnabledState(MoveToFirstRowButton, notFirst);
    SetButtonEnabledState(MoveToPreviousRowButton, notFirst);
    SetButtonEnabledState(MoveToNextRowButton, notLast);
    SetButtonEnabledState(MoveToLastRowButton, notLast);
    if (!NavigationButton)
        return;

    // The segments follow the moves the button shows, in the fixed order
    // First, Previous, Next, Last, so that a button without some of them
    // still enables each present segment by its own move's rule.
    const struct
    {
        bool Present;
        bool Enabled;
    } moves[] = {
        {NavigationButton->FirstRow, notFirst},
        {NavigationButton->PreviousRow, notFirst},
        {NavigationButton->NextRow, notLast},
        {NavigationButton->LastRow, notLast},
    };
    // Counts present segments only: if just Previous and Next are shown, Previous is segment 0 and
    // Next is segment 1.
    int index = 0;
    for (const auto& move : moves) {
        if (!move.Present)
            continue;
        if (Segment* segment = NavigationButton->SegmentAt(index++))
            segment->SetEnabled(move.Enabled);
    }
}

// ---- Navigation ----

void TableConnection::MoveToFirstRow()
{
    MoveTo(First);
}
void TableConnection::MoveToPreviousRow()
{
    MoveTo(Previous);
}
void TableConnection::MoveToNextRow()
{
    MoveTo(Next);
}
void TableConnection::MoveToLastRow()
{
    MoveTo(Last);
}

void TableConnection::MoveTo(MoveLocations location)
{
    // Stored in a member because MoveToRow takes no argument: it is also handed to
    // ConfirmUnsavedChanges as a method pointer and reads the target from here.
    MoveLocation = location;
    if (AllowCheckForRowChange && CurrentRowChanged())
        ConfirmUnsavedChanges(&TableConnection::MoveToRow, nullptr);
    else
        MoveToRow();
}

void TableConnection::MoveToRow()
{
    if (Rows) {
        switch (MoveLocation) {
        case First: ShowRowAt(0, &RowSet::MoveToFirstRow); break;
        case Previous:
            // At the first row nothing happens, so an edit in progress is not abandoned; the same
            // holds for Next at the last row. First and Last have no such check and load their row
            // again.
            if (CurrentRowIndex != 0)
                ShowRowAt(CurrentRowIndex - 1, &RowSet::MoveToPreviousRow);
            break;
        case Next:
            if (CurrentRowIndex != LastRowIndex)
                ShowRowAt(CurrentRowIndex + 1, &RowSet::MoveToNextRow);
            break;
        case Last: ShowRowAt(LastRowIndex, &RowSet::MoveToLastRow); break;
        }
    }
    SetMoveButtonStates();
}

void TableConnection::ShowRowAt(int index, void (RowSet::*move)())
{
    // Leaving the row ends its edit: the user has agreed to lose the changes.
    AbandonEdit();
    // The index and the row set's own position must change together, and before LoadCurrentRow, so
    // that the row loaded is the one the move buttons are set for.
    CurrentRowIndex = index;
    (Rows.get()->*move)();
    LoadCurrentRow();
}

} // namespace BindKit
