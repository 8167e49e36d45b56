#include "bindkit/TableConnection.h"

#include "bindkit/BindKit.h"
#include "bindkit/ControlValues.h"
#include "bindkit/DateTimePicker.h"
#include "bindkit/QueryRowsListBox.h"
#include "bindkit/RadioGroup.h"
#include "platform/db/DatabaseException.h"
#include "platform/db/FieldType.h"
#include "platform/ui/Services.h"

#include <algorithm>
#include <cmath>

namespace BindKit {

namespace {

bool IsNumber(const QVariant& value)
{
    switch (value.typeId())
    {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Double:
    case QMetaType::Float:
        return true;
    default:
        return false;
    }
}

// Numbers compare by value, so a stored 5 equals a field's 5.0; a percentage
// shown and read back may differ in its last bits only.
bool SameValue(const QVariant& stored, const QVariant& value)
{
    if (IsNumber(stored) && IsNumber(value))
    {
        const double a = stored.toDouble();
        const double b = value.toDouble();
        return std::abs(a - b) <= 1e-12 * std::max({1.0, std::abs(a), std::abs(b)});
    }
    return stored == value;
}

} // namespace

// ---- Loading the selected row ----

void TableConnection::LoadSelectedRow()
{
    if (EditingRow && AllowCheckForRowChange && CurrentRowChanged())
    {
        if (!EditedRowStillSelected())
            ConfirmUnsavedChanges(&TableConnection::LoadSelectedRowContinue, &TableConnection::LoadSelectedRowCancel);
        return;
    }
    LoadSelectedRowContinue();
}

bool TableConnection::EditedRowStillSelected()
{
    const QueryRowsListBox* list = BoundListBoxControl.data();
    return list && list->SelectedRowCount() == 1 && list->SelectedRowIndex() == RowWithPrimaryKey();
}

void TableConnection::LoadSelectedRowContinue()
{
    try
    {
        // Whatever is loaded next, the edit is over: a form showing another
        // row, or none, must not keep the old row's transaction open.
        AbandonEdit();
        QueryRowsListBox* list = BoundListBoxControl.data();
        if (!list || list->SelectedRowCount() != 1)
        {
            NoRowSelected();
            return;
        }
        PrimaryKeyValue = list->RowTagAt(list->SelectedRowIndex());
        RowSetPtr row = SelectRowWithKey(PrimaryKeyValue);
        if (row->AfterLastRow())
        {
            // Gone from the table since the list was filled.
            NoRowSelected();
            return;
        }
        CurrentRow = row;
        if (LoadingRow && !LoadingRow(CurrentRow))
            return;
        NewRowProperty.reset();
        LoadRow();
        SetButtonEnabledState(DeleteButton, true);
        SetButtonEnabledState(EditButton, true);
        SetButtonEnabledState(UndoButton, false);
    }
    catch (const DatabaseException& error)
    {
        CurrentServices().MessageBox(error.Message());
    }
}

// The edited row is selected again; a row being entered stays as it was.
void TableConnection::LoadSelectedRowCancel()
{
    if (QueryRowsListBox* list = BoundListBoxControl.data())
        list->SetSelectedRowIndex(RowWithPrimaryKey());
}

void TableConnection::AbandonEdit()
{
    if (!EditingRow)
        return;
    const bool wasNewRow = NewRowProperty.has_value();
    EditingRow = false;
    NewRowProperty.reset();
    if (wasNewRow)
        SetButtonEnabledState(NewButton, true);
    SetEditButtonCaption(EditButtonEditCaption);
    SetEditButtonIcon(EditIconImage);
    TransactionEnd(false);
}

void TableConnection::LoadCurrentRow()
{
    const QString key = PrimaryKeyColumn();
    CurrentRow = SelectRowWithKey(Rows->Column(key).Value());
    PrimaryKeyValue = CurrentRow->Column(key).Value();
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
    untouchedNullDates_.clear();
    for (const BoundControl& entry : LiveControls())
    {
        SetEntryControlState(entry.control, false);
        SetControlValue(entry.control, entry.Column, CurrentRow.get());
    }
    SetEditButtonCaption(EditButtonEditCaption);
    RaiseControlsStateChanged(false);
    AllowCheckForRowChange = true;
}

void TableConnection::NoRowSelected()
{
    AllowCheckForRowChange = false;
    untouchedNullDates_.clear();
    for (const BoundControl& entry : LiveControls())
    {
        entry.widget->setEnabled(false);
        SetControlValue(entry.control, QString(), nullptr);
    }
    RaiseControlsStateChanged(false);
    CurrentRow = nullptr;
    SetButtonEnabledState(EditButton, false);
    SetButtonEnabledState(UndoButton, false);
    SetButtonEnabledState(DeleteButton, false);
}

void TableConnection::SetControlValue(BindableWithData* control, const QString& column, RowSet* rowSet)
{
    try
    {
        ControlValues::Show(*control, column, rowSet);
        RememberUntouchedNullDate(*control, column, rowSet);
    }
    catch (const DatabaseException& error)
    {
        CurrentServices().MessageBox(QStringLiteral("Error: The value of the control ") + control->ControlName()
                                     + QStringLiteral(" could not be set. Message: ") + error.Message());
    }
}

void TableConnection::RememberUntouchedNullDate(BindableWithData& control, const QString& column, RowSet* rowSet)
{
    auto* picker = dynamic_cast<DateTimePicker*>(&control);
    if (picker && rowSet && rowSet->Column(column).IsNull())
        untouchedNullDates_.insert(&control, picker->SelectedDate());
}

bool TableConnection::IsUntouchedNullDate(BindableWithData& control) const
{
    const auto shown = untouchedNullDates_.constFind(&control);
    return shown != untouchedNullDates_.cend()
           && static_cast<DateTimePicker&>(control).SelectedDate() == shown.value();
}

// ---- Comparing the controls with the row ----

void TableConnection::CheckForRowChange()
{
    if (AllowCheckForRowChange && HasButton(UndoButton) && !NewRowProperty)
        SetButtonEnabledState(UndoButton, CurrentRowChanged());
}

bool TableConnection::CurrentRowChanged()
{
    if (NewRowProperty)
        return true;
    if (!CurrentRow)
        return false;
    for (const BoundControl& entry : LiveControls())
    {
        if (IsUntouchedNullDate(*entry.control))
            continue;
        const std::optional<QVariant> value
            = ControlValues::Read(*entry.control, ColumnTypeForControl(*entry.control, entry.Column));
        if (value && ColumnValueChanged(entry.Column, *value))
            return true;
    }
    RaiseControlsStateChanged(false);
    return false;
}

// Only a radio group's value depends on its column's type: the type of the
// row on show, or, for a row being entered, the table's.
int TableConnection::ColumnTypeForControl(BindableWithData& control, const QString& column)
{
    if (!dynamic_cast<RadioGroup*>(&control))
        return FieldType::Unknown;
    if (!CurrentRow)
        return TableColumnType(column);
    const int index = IndexOf(*CurrentRow, column);
    return index < 0 ? FieldType::Unknown : CurrentRow->ColumnType(index);
}

bool TableConnection::ColumnValueChanged(const QString& column, const QVariant& value)
{
    if (NewRowProperty || !CurrentRow)
        return false;
    try
    {
        const int index = IndexOf(*CurrentRow, column);
        if (index < 0)
            return false; // a column the row lacks has nothing to differ from
        DatabaseColumn& stored = CurrentRow->ColumnAt(index);
        if (FieldType::IsBinary(CurrentRow->ColumnType(index)))
        {
            const QImage picture = value.typeId() == QMetaType::QImage ? value.value<QImage>() : QImage();
            return !picture.isNull() && !ArePicturesIdentical(picture, stored.PictureValue());
        }
        if (value.typeId() == QMetaType::QString)
            return value.toString() != stored.StringValue();
        // An empty number field over a NULL column holds 0: no change.
        if (stored.IsNull())
            return value.toDouble() != 0;
        return !SameValue(stored.Value(), value);
    }
    catch (const DatabaseException&)
    {
        ReportError(ColumnValueError, QStringLiteral("Determining if the value of column has changed could not be "
                                                     "completed because the column could not be accessed. Column: ")
                                          + column);
        return false;
    }
}

// ---- The unsaved-changes dialog ----

bool TableConnection::UserDiscardsChanges()
{
    return UserConfirms(ConfirmTitle, ConfirmMessage, ConfirmExplanation, ConfirmContinue);
}

bool TableConnection::UserConfirms(const QString& title, const QString& message, const QString& explanation,
                                   const QString& continueCaption)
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
    request.CancelIsDefault = true;
    return SameName(CurrentServices().ShowMessageDialog(request), continueCaption);
}

void TableConnection::ConfirmUnsavedChanges(Step continueStep, Step cancelStep)
{
    if (UserDiscardsChanges())
    {
        if (continueStep)
            (this->*continueStep)();
    }
    else if (cancelStep)
    {
        (this->*cancelStep)();
    }
}

} // namespace BindKit
