#include "bindkit/TableConnection.h"

#include "bindkit/BindKit.h"
#include "bindkit/QueryRowsListBox.h"
#include "platform/db/DatabaseException.h"
#include "platform/db/FieldType.h"
#include "platform/ui/Services.h"

#include <QScopeGuard>
#include <algorithm>
#include <cmath>

namespace BindKit {

namespace {

bool IsNumber(const QVariant& value)
{
    switch (value.typeId()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Double:
    case QMetaType::Float: return true;
    default: return false;
    }
}

// Numbers compare by value, so an integer 5 equals a double 5.0; pictures
// by their pixels, within the tolerance of lossy storage.
bool SameValue(const QVariant& shown, const QVariant& value)
{
    if (IsNumber(shown) && IsNumber(value)) {
        if (shown.typeId() == QMetaType::LongLong && value.typeId() == QMetaType::LongLong)
            return shown.toLongLong() == value.toLongLong(); // beyond a double's exact integers
        const double a = shown.toDouble();
        const double b = value.toDouble();
        return std::abs(a - b) <= 1e-12 * std::max({1.0, std::abs(a), std::abs(b)});
    }
    if (shown.typeId() == QMetaType::QImage && value.typeId() == QMetaType::QImage) {
        const QImage before = shown.value<QImage>();
        const QImage after = value.value<QImage>();
        if (before.isNull() || after.isNull())
            return before.isNull() == after.isNull();
        return TableConnection::ArePicturesIdentical(before, after);
    }
    return shown == value;
}

} // namespace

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
    if (state_ == EditingState::EnteringNewRow)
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
        RowSetPtr row = SelectRowWithKey(PrimaryKeyValue);
        if (row->AfterLastRow()) {
            // Gone from the table since the list was filled.
            NoRowSelected();
            return;
        }
        ShowStoredRow(row);
        if (LoadingRow && !LoadingRow(currentRow_))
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
    refillingList_ = true;
    const auto refilled = qScopeGuard([this] {
        refillingList_ = false;
        if (keepingEdit_)
            ShowEditedRowSelected();
    });
    refill();
}

void TableConnection::AbandonEdit()
{
    if (!EditingRow())
        return;
    if (state_ == EditingState::EnteringNewRow)
        SetButtonEnabledState(NewButton, true);
    SetEditButtonCaption(EditButtonEditCaption);
    SetEditButtonIcon(EditIconImage);
    if (currentRow_)
        ShowStoredRow(currentRow_);
    else
        ShowNoRow();
}

void TableConnection::LoadCurrentRow()
{
    const QString key = PrimaryKeyColumn();
    // Moving to another row ends an edit of the row left, rolled back.
    ShowStoredRow(SelectRowWithKey(Rows->Column(key).Value()));
    PrimaryKeyValue = currentRow_->Column(key).Value();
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
        SetControlValue(entry.control, entry.Column, currentRow_.get());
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
    shownValues_.clear();
    loadedRow_.reset();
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
    loadedRow_.reset();
    if (currentRow_ && !currentRow_->AfterLastRow())
        loadedRow_ = currentRow_->CurrentRow();
    shownValues_.clear();
    for (const BoundControl& entry : LiveControls()) {
        const std::optional<QVariant> value =
            entry.control->ReadValue(ColumnTypeFor(*entry.control, entry.Column, currentRow_.get()));
        if (value)
            shownValues_.insert(entry.Column, *value);
    }
}

// ---- Comparing the controls with the row ----

void TableConnection::CheckForRowChange()
{
    if (AllowCheckForRowChange && HasButton(UndoButton) && state_ != EditingState::EnteringNewRow)
        SetButtonEnabledState(UndoButton, CurrentRowChanged());
}

bool TableConnection::CurrentRowChanged()
{
    if (state_ == EditingState::EnteringNewRow)
        return true;
    if (!currentRow_)
        return false;
    for (const BoundControl& entry : LiveControls()) {
        const std::optional<QVariant> value =
            entry.control->ReadValue(ColumnTypeFor(*entry.control, entry.Column, currentRow_.get()));
        if (value && ColumnValueChanged(entry.Column, *value))
            return true;
    }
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
    if (state_ == EditingState::EnteringNewRow || !currentRow_)
        return false;
    return ShownValueChanged(column, value);
}

bool TableConnection::ShownValueChanged(const QString& column, const QVariant& value) const
{
    const auto shown = shownValues_.constFind(column);
    return shown != shownValues_.cend() && !SameValue(shown.value(), value);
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
