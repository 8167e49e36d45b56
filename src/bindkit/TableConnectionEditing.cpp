#include "bindkit/TableConnection.h"

#include "bindkit/BindKit.h"
#include "bindkit/EditingButton.h"
#include "bindkit/QueryRowsListBox.h"
#include "platform/db/DatabaseException.h"
#include "platform/ui/NamedPictures.h"
#include "platform/ui/Segment.h"
#include "platform/ui/Services.h"

#include <algorithm>

namespace BindKit {

// ---- New ----

void TableConnection::NewRow()
{
    if (AllowCheckForRowChange && CurrentRowChanged())
        ConfirmUnsavedChanges(&TableConnection::NewRowContinue, nullptr);
    else
        NewRowContinue();
}

void TableConnection::NewRowContinue()
{
    AllowCheckForRowChange = false;
    // A stored row's edit ends here, so that the insert never runs inside
    // its transaction.
    editor_.StartEnteringNewRow();
    for (const BoundControl& entry : LiveControls())
        SetControlValue(entry.control, QString(), nullptr);
    RememberShownValues();
    OpenNewRowEntry();
}

void TableConnection::NewRowFrom(const DatabaseRow& values)
{
    if (AllowCheckForRowChange && CurrentRowChanged() && !UserDiscardsChanges())
        return;
    NewRowContinue();
    for (const BoundControl& entry : LiveControls())
        if (const DatabaseColumn* value = values.FindColumn(entry.Column))
            entry.control->ShowValue(value, ColumnTypeFor(*entry.control, entry.Column, nullptr));
}

void TableConnection::OpenNewRowEntry()
{
    for (const BoundControl& entry : LiveControls()) {
        entry.widget->setEnabled(true);
        SetEntryControlState(entry.control, true);
    }
    SetFocusToFirstControl();
    SetButtonEnabledState(NewButton, false);
    SetButtonEnabledState(EditButton, true);
    SetEditButtonCaption(EditButtonDoneCaption);
    SetButtonEnabledState(DeleteButton, false);
    SetButtonEnabledState(UndoButton, true);
    AllowCheckForRowChange = true;
    RaiseControlsStateChanged(true);
}

// ---- Edit and Done ----

void TableConnection::EditRow()
{
    if (!EditingRow() && !CurrentRow())
        return; // no row on show: nothing to edit
    AllowCheckForRowChange = false;
    if (EditingRow()) {
        SaveRow();
        if (!EditingRow()) {
            SetEditButtonIcon(EditIconImage);
            SetButtonEnabledState(NewButton, true);
        }
    } else {
        // A row that cannot be made editable stays shown as it was.
        try {
            editor_.StartEditingStoredRow();
            if (QWidget* window = ParentWindow())
                BindAllControls(window);
            for (const BoundControl& entry : LiveControls())
                SetEntryControlState(entry.control, true);
            SetEditButtonCaption(EditButtonDoneCaption);
            SetEditButtonIcon(DoneIconImage);
            SetFocusToFirstControl();
        } catch (const DatabaseException&) {
            ReportError(RowNotEditable, QStringLiteral("The row cannot be edited due to an error."));
        }
    }
    RaiseControlsStateChanged(EditingRow());
    AllowCheckForRowChange = true;
}

// ---- Saving ----

void TableConnection::SaveRow()
{
    if (QWidget* window = ParentWindow())
        BindAllControls(window);
    if (!MandatoryValuesPresent())
        return;
    try {
        if (editor_.CurrentState() != RowEditor::State::EnteringNewRow && !SaveGoesOnOverChangesElsewhere())
            return;
    } catch (const DatabaseException& error) {
        ReportSaveFailure(error);
        ResumeEditing();
        return;
    }
    // An edit of a row deleted elsewhere may go on as a new row.
    const bool newRow = editor_.CurrentState() == RowEditor::State::EnteringNewRow;
    const QStringList changedColumns = WriteControlsInto(newRow);

    if (SavingRow && !SavingRow(newRow ? nullptr : CurrentRow())) {
        // The window refused the row: a stored row's edit is rolled back and
        // the row shown as stored; a row being entered stays for correction.
        if (newRow)
            ResumeEditing();
        else
            UndoRowChanges();
        return;
    }

    bool stored = false;
    try {
        if (newRow)
            InsertNewRow(stored);
        else
            UpdateCurrentRow(changedColumns, stored);
        SetEditButtonCaption(EditButtonEditCaption);
        SetEditButtonIcon(editicon());
        SetButtonEnabledState(UndoButton, false);
    } catch (const DatabaseException& error) {
        ReportSaveFailure(error);
    }
    // A row that did not reach the table stays in the form, editable, so
    // the user can try again or undo.
    if (!stored)
        ResumeEditing();
}

// The save's transaction ends with it, so that the edit goes on without one
// until the next Done; after a lost connection, that Done connects again
// and stores the form's values at once.
void TableConnection::ReportSaveFailure(const DatabaseException& error)
{
    try {
        editor_.RollBackSave();
    } catch (const DatabaseException&) {
        // Nothing is left to undo on a connection that is gone.
    }
    if (error.NoConnection()) {
        CurrentServices().Beep();
        CurrentServices().MessageBox(ConnectionLostMessage);
    } else {
        CurrentServices().MessageBox(QStringLiteral("Error: ") + error.Message());
    }
}

bool TableConnection::MandatoryValuesPresent()
{
    for (const BoundControl& entry : LiveControls()) {
        BindableWithData& control = *entry.control;
        if (!control.IsMandatory() || control.HasValue())
            continue;
        CurrentServices().Beep();
        const QString text = Error ? Error(MandatoryValueMissing)
                                   : LocalizedMessage(QStringLiteral("To continue <$1> must have a value."),
                                                      {control.DisplayNameValue()});
        if (!text.isEmpty())
            CurrentServices().MessageBox(text);
        return false;
    }
    return true;
}

// Only the columns whose control the user changed are written: an
// untouched field leaves its column as stored (a new row's empty fields
// stay NULL), and an emptied number field or date picker stores NULL. A
// stored row's row set takes the changed values, so that SavingRow sees
// what is about to be saved.
QStringList TableConnection::WriteControlsInto(bool newRow)
{
    // A save that failed before left its values in the row; this one starts
    // again from the form.
    if (newRow)
        editor_.NewRowValues() = NewRowStart();
    QStringList changed;
    for (const BoundControl& entry : LiveControls()) {
        entry.control->SetEntryState(false);
        const std::optional<QVariant> value =
            entry.control->ReadValue(ColumnTypeFor(*entry.control, entry.Column, CurrentRow().get()));
        if (!value || !editor_.ShownValueChanged(entry.Column, *value))
            continue;
        if (newRow)
            SetColumnValue(editor_.NewRowValues(), entry.Column, *value);
        else
            SetColumnValue(*CurrentRow(), entry.Column, *value);
        changed << entry.Column;
    }
    return changed;
}

void TableConnection::InsertNewRow(bool& stored)
{
    const QVariant key = editor_.InsertNewRow();
    stored = true;

    // From here on the new row is the row on show: Edit, Done and Delete act
    // on it, and the list shows it selected.
    ShowStoredRow(editor_.SelectRowWithKey(key));
    PrimaryKeyValue = CurrentRow()->Column(PrimaryKeyColumn()).Value();
    RememberShownValues();
    SetButtonEnabledState(DeleteButton, true);
    AddNewRowToList();
}

void TableConnection::AddNewRowToList()
{
    QueryRowsListBox* list = BoundListBoxControl.data();
    if (!list)
        return;
    // Rows still coming from the database may bring the new row along: it
    // is listed once.
    const bool rowsCame = list->RowsToCome();
    list->FinishAddingRows();
    const int listed = rowsCame ? RowWithPrimaryKey(PrimaryKeyValue) : -1;
    if (listed >= 0) {
        list->SetSelectedRowIndex(listed);
        return;
    }
    list->AddRow();
    const int row = list->LastAddedRowIndex();
    for (int column = 0; column < list->ColumnCount(); ++column) {
        const QString tag = list->ColumnTagAt(column).toString();
        if (!tag.isEmpty())
            list->SetCellTextAt(row, column, list->ColumnValue(tag, *CurrentRow()));
    }
    list->SetRowTagAt(row, PrimaryKeyValue);
    list->SetSelectedRowIndex(row);
}

// The row is found by the key it was shown with; the list shows it as it
// is stored now.
void TableConnection::UpdateCurrentRow(const QStringList& changedColumns, bool& stored)
{
    DatabaseRow values;
    for (const QString& column : changedColumns)
        values.Column(column).SetValue(CurrentRow()->Column(column).Value());
    editor_.UpdateStoredRow(PrimaryKeyValue, values);
    stored = true;
    ShowStoredRow(CurrentRow());
    CurrentRow()->Close();
    ShowStoredRow(editor_.SelectRowWithKey(PrimaryKeyValue));
    RewriteListRow();
    RememberShownValues();
}

// The updated row keeps its place and its selection in the list.
void TableConnection::RewriteListRow()
{
    QueryRowsListBox* list = BoundListBoxControl.data();
    const int row = RowWithPrimaryKey(PrimaryKeyValue);
    if (!list || row < 0)
        return;
    for (int column = 0; column < list->ColumnCount(); ++column) {
        const QString tag = list->ColumnTagAt(column).toString();
        if (!tag.isEmpty())
            list->SetCellTextAt(row, column, list->ColumnValue(tag, *CurrentRow()));
    }
}

// The state is as it was: the row that did not reach the table is still
// entered or edited, and its controls become editable again.
void TableConnection::ResumeEditing()
{
    for (const BoundControl& entry : LiveControls()) {
        entry.widget->setEnabled(true);
        SetEntryControlState(entry.control, true);
    }
}

void TableConnection::SetColumnValue(DatabaseRow& row, const QString& column, const QVariant& value)
{
    WriteColumnValue(row, column, value);
}

void TableConnection::SetColumnValue(RowSet& row, const QString& column, const QVariant& value)
{
    WriteColumnValue(row, column, value);
}

template <typename Row>
void TableConnection::WriteColumnValue(Row& row, const QString& column, const QVariant& value)
{
    try {
        DatabaseColumn& target = row.Column(column);
        if (value.typeId() != QMetaType::QImage)
            target.SetValue(value);
        else if (const QImage picture = value.value<QImage>(); picture.isNull())
            target.SetValue(QVariant()); // no picture
        else
            target.SetPictureValue(picture, DatabaseColumn::PictureFormatPNG, -1);
    } catch (const DatabaseException&) {
        ReportError(ColumnValueError, QStringLiteral("Error: The column could not be set. Column: ") + column);
    }
}

// ---- Undo ----

void TableConnection::UndoRowChanges()
{
    try {
        if (!CurrentRow()) {
            // A row being entered is dropped: the form shows no row.
            NoRowSelected();
            if (QueryRowsListBox* list = BoundListBoxControl.data())
                list->SetSelectedRowIndex(-1);
        } else {
            RowSetPtr stored = editor_.SelectRowWithKey(CurrentRow()->Column(PrimaryKeyColumn()).Value());
            if (stored->AfterLastRow()) {
                // Deleted elsewhere: the changes go, and there is no row to show.
                DropRowFromList();
                NoRowSelected();
            } else {
                ShowStoredRow(stored);
                LoadRow();
            }
        }
        DisableUndoCommand();
        if (HasButton(NewButton))
            SetButtonEnabledState(NewButton, true);
        if (HasButton(EditButton))
            SetEditButtonCaption(EditButtonEditCaption);
        SetEditButtonIcon(EditIconImage);
    } catch (const DatabaseException& error) {
        CurrentServices().MessageBox(QStringLiteral("Error: The row changes could not be undone. Message: ")
                                     + error.Message());
    }
}

void TableConnection::DisableUndoCommand()
{
    if (!EditingButton) {
        SetButtonEnabledState(UndoButton, false);
        return;
    }
    const int index = EditingButton->ButtonIndex(QStringLiteral("Undo"));
    if (index >= 0)
        SetButtonEnabledState(ButtonSlotFor(EditingButton->SegmentAt(index)), false);
}

// ---- Delete ----

void TableConnection::ConfirmDeleteRow(QWidget* window)
{
    if (!ChangesMayGoWithDelete())
        return;
    if (!UserConfirms(DeleteConfirmTitle, LocalizedMessage(DeleteConfirmMessage, {RowName()}), DeleteConfirmExplanation,
                      DeleteConfirmContinue))
        return;
    RemoveSelectedRow();
    // A row that was gone already left its values entered as a new row,
    // which closing the window would drop.
    if (window && !EditingRow())
        window->close();
}

// As loaded: a name being edited is not yet the row's.
QString TableConnection::RowName() const
{
    if (!CurrentRow() || !editor_.LoadedRow() || RowNameColumn.isEmpty())
        return QString();
    const DatabaseColumn* column = editor_.LoadedRow()->FindColumn(RowNameColumn);
    return column ? EncodeUTF8(column->StringValue()) : QString();
}

// The edit itself ends with the delete, which keeps what the form shows
// should the row be gone already.
bool TableConnection::ChangesMayGoWithDelete()
{
    return editor_.CurrentState() != RowEditor::State::EditingStoredRow || !AllowCheckForRowChange
           || !CurrentRowChanged() || UserDiscardsChanges();
}

void TableConnection::RemoveSelectedRow()
{
    if (editor_.CurrentState() == RowEditor::State::EnteringNewRow) {
        // The row being entered is only dropped from the form.
        UndoRowChanges();
        return;
    }
    if (!CurrentRow())
        return; // no row on show: nothing to delete
    if (QWidget* window = ParentWindow())
        BindAllControls(window);
    if (!Connection)
        return;
    try {
        // A delete never waits in an edit's transaction.
        AbandonEdit();
        if (!editor_.DeleteStoredRow(PrimaryKeyValue)) {
            CurrentServices().Beep();
            CurrentServices().MessageBox(DeletedBeforeDeleteMessage);
            KeepValuesAsNewRow();
            return;
        }
        const int listed = RowWithPrimaryKey(PrimaryKeyValue);
        DropRowFromList();
        NoRowSelected();
        ShowNeighbourOfDeletedRow(listed);
    } catch (const DatabaseException&) {
        ReportError(RowNotRemoved, QStringLiteral("Error: The selected row could not be removed. Table: ") + Table);
    }
}

// The user goes on from where the deleted row was listed: the next row, or
// the one before it at the end of the list.
void TableConnection::ShowNeighbourOfDeletedRow(int listedRow)
{
    QueryRowsListBox* list = BoundListBoxControl.data();
    if (!list || listedRow < 0 || list->RowCount() == 0)
        return;
    list->SetSelectedRowIndex(std::min(listedRow, list->LastRowIndex()));
}

} // namespace BindKit
