#include "bindkit/TableConnection.h"

#include "bindkit/BindKit.h"
#include "bindkit/QueryRowsListBox.h"
#include "bindkit/SearchField.h"
#include "platform/db/DatabaseException.h"
#include "platform/db/FieldType.h"
#include "platform/ui/Services.h"

#include <QScopeGuard>

namespace BindKit {

// ---- Loading the selected row ----

void TableConnection::LoadSelectedRow()
{
    if (keepingEdit_)
        return;
    if (EditingRow() && AllowCheckForRowChange && CurrentRowChanged()) {
        if (!EditedRowStillSelected())
            ConfirmUnsavedChanges(&TableConnection::LoadSelectedRowContinue, &TableConnection::LoadSelectedRowCancel);
        return;
    }
    LoadSelectedRowContinue();
}

// A row being entered is not listed: any row selected is another one.
bool TableConnection::EditedRowStillSelected()
{
    if (editor_.CurrentState() == RowEditor::State::EnteringNewRow)
        return false;
    const QueryRowsListBox* list = BoundListBoxControl.data();
    return list && list->SelectedRowCount() == 1 && list->SelectedRowIndex() == RowWithPrimaryKey(PrimaryKeyValue);
}

void TableConnection::LoadSelectedRowContinue()
{
    try {
        // Whatever is loaded next, the edit is over: a form showing another
        // row, or none, must not keep the old row's transaction open.
        AbandonEdit();
        QueryRowsListBox* list = BoundListBoxControl.data();
        if (!list || list->SelectedRowCount() != 1) {
            NoRowSelected();
            return;
        }
        PrimaryKeyValue = list->RowTagAt(list->SelectedRowIndex());
        RowSetPtr row = editor_.SelectRowWithKey(PrimaryKeyValue);
        if (row->AfterLastRow()) {
            // Gone from the table since the list was filled.
            NoRowSelected();
            return;
        }
        ShowStoredRow(row);
        if (LoadingRow && !LoadingRow(CurrentRow()))
            return;
        LoadRow();
        SetButtonEnabledState(DeleteButton, true);
        SetButtonEnabledState(EditButton, true);
        SetButtonEnabledState(UndoButton, false);
    } catch (const DatabaseException& error) {
        CurrentServices().MessageBox(error.Message());
    }
}

// The edit stays open, whether or not its row is listed; a list being
// refilled selects it once the refill is over.
void TableConnection::LoadSelectedRowCancel()
{
    keepingEdit_ = true;
    if (!refillingList_)
        ShowEditedRowSelected();
}

void TableConnection::ShowEditedRowSelected()
{
    keepingEdit_ = true;
    const auto kept = qScopeGuard([this] { keepingEdit_ = false; });
    if (QueryRowsListBox* list = BoundListBoxControl.data()) {
        // The edited row may be among the rows still to come.
        list->FinishAddingRows();
        list->SetSelectedRowIndex(RowWithPrimaryKey(PrimaryKeyValue));
    }
}

void TableConnection::RefillList(const std::function<void()>& refill)
{
    if (SearchField)
        SearchField->AbandonSearch();
    Refill(refill);
}

void TableConnection::Refill(const std::function<void()>& refill)
{
    refillingList_ = true;
    const auto refilled = qScopeGuard([this] {
        refillingList_ = false;
        if (keepingEdit_)
            ShowEditedRowSelected();
    });
    refill();
}

void TableConnection::FillEmptiedList(const std::function<void()>& fill)
{
    if (EditingRow())
        keepingEdit_ = true;
    Refill(fill);
}

void TableConnection::AbandonEdit()
{
    if (!EditingRow())
        return;
    if (editor_.CurrentState() == RowEditor::State::EnteringNewRow)
        SetButtonEnabledState(NewButton, true);
    SetEditButtonCaption(EditButtonEditCaption);
    SetEditButtonIcon(EditIconImage);
    if (CurrentRow())
        ShowStoredRow(CurrentRow());
    else
        ShowNoRow();
}

void TableConnection::LoadCurrentRow()
{
    const QString key = PrimaryKeyColumn();
    // Moving to another row ends an edit of the row left, rolled back.
    ShowStoredRow(editor_.SelectRowWithKey(Rows->Column(key).Value()));
    PrimaryKeyValue = CurrentRow()->Column(key).Value();
    LoadRow();
    SetButtonEnabledState(DeleteButton, true);
    SetButtonEnabledState(EditButton, true);
}

// ---- Filling and emptying the controls ----

void TableConnection::LoadRow()
{
    // The changes that filling causes are the row itself, not the user's.
    AllowCheckForRowChange = false;
    if (QWidget* window = ParentWindow())
        BindAllControls(window);
    for (const BoundControl& entry : LiveControls()) {
        SetEntryControlState(entry.control, false);
        SetControlValue(entry.control, entry.Column, CurrentRow().get());
    }
    RememberShownValues();
    SetEditButtonCaption(EditButtonEditCaption);
    RaiseControlsStateChanged(false);
    AllowCheckForRowChange = true;
}

void TableConnection::NoRowSelected()
{
    AllowCheckForRowChange = false;
    for (const BoundControl& entry : LiveControls()) {
        entry.widget->setEnabled(false);
        SetControlValue(entry.control, QString(), nullptr);
    }
    editor_.ForgetLoadedRow();
    RaiseControlsStateChanged(false);
    ShowNoRow();
    SetButtonEnabledState(EditButton, false);
    SetButtonEnabledState(UndoButton, false);
    SetButtonEnabledState(DeleteButton, false);
}

void TableConnection::SetControlValue(BindableWithData* control, const QString& column, RowSet* rowSet)
{
    try {
        const DatabaseColumn* value = rowSet ? &rowSet->Column(column) : nullptr;
        control->ShowValue(value, rowSet ? ColumnTypeFor(*control, column, rowSet) : FieldType::Unknown);
    } catch (const DatabaseException& error) {
        CurrentServices().MessageBox(QStringLiteral("Error: The value of the control ") + control->ControlName()
                                     + QStringLiteral(" could not be set. Message: ") + error.Message());
    }
}

void TableConnection::RememberShownValues()
{
    QHash<QString, QVariant> shown;
    for (const BoundControl& entry : LiveControls()) {
        const std::optional<QVariant> value =
            entry.control->ReadValue(ColumnTypeFor(*entry.control, entry.Column, CurrentRow().get()));
        if (value)
            shown.insert(entry.Column, *value);
    }
    editor_.RememberLoadedRow(std::move(shown));
}

// ---- Comparing the controls with the row ----

void TableConnection::CheckForRowChange()
{
    if (AllowCheckForRowChange && HasButton(UndoButton) && editor_.CurrentState() != RowEditor::State::EnteringNewRow)
        SetButtonEnabledState(UndoButton, CurrentRowChanged());
}

bool TableConnection::CurrentRowChanged()
{
    if (editor_.CurrentState() == RowEditor::State::EnteringNewRow)
        return true;
    if (!CurrentRow())
        return false;
    for (const BoundControl& entry : LiveControls()) {
        const std::optional<QVariant> value =
            entry.control->ReadValue(ColumnTypeFor(*entry.control, entry.Column, CurrentRow().get()));
        if (value && ColumnValueChanged(entry.Column, *value))
            return true;
    }
    if (ChangedBesideColumns && ChangedBesideColumns())
        return true;
    RaiseControlsStateChanged(false);
    return false;
}

int TableConnection::ColumnTypeFor(const BindableWithData& control, const QString& column, RowSet* row)
{
    if (!control.TakesColumnType())
        return FieldType::Unknown;
    if (!row)
        return TableColumnType(column);
    const int index = IndexOf(*row, column);
    return index < 0 ? FieldType::Unknown : row->ColumnType(index);
}

// The control's value is compared with what it showed when the row was
// loaded, not with the stored value: a control the user did not touch is no
// change, whether or not it can show the stored value exactly.
bool TableConnection::ColumnValueChanged(const QString& column, const QVariant& value)
{
    if (editor_.CurrentState() == RowEditor::State::EnteringNewRow || !CurrentRow())
        return false;
    return editor_.ShownValueChanged(column, value);
}

// ---- The unsaved-changes dialog ----

bool TableConnection::UserDiscardsChanges()
{
    return UserConfirms(ConfirmTitle, ConfirmMessage, ConfirmExplanation, ConfirmContinue);
}

bool TableConnection::UserConfirms(const QString& title, const QString& message, const QString& explanation,
                                   const QString& continueCaption, bool continueIsDefault)
{
    CurrentServices().Beep();
    MessageDialogRequest request;
    request.IconKind = MessageDialogRequest::Caution;
    request.Title = title;
    request.Message = message;
    request.Explanation = explanation;
    request.ActionCaption = continueCaption;
    request.CancelCaption = ConfirmCancel;
    request.CancelVisible = true;
    request.CancelIsDefault = !continueIsDefault;
    return SameName(CurrentServices().ShowMessageDialog(request), continueCaption);
}

void TableConnection::ConfirmUnsavedChanges(Step continueStep, Step cancelStep)
{
    if (UserDiscardsChanges()) {
        if (continueStep)
            (this->*continueStep)();
    } else if (cancelStep) {
        (this->*cancelStep)();
    }
}

} // namespace BindKit
