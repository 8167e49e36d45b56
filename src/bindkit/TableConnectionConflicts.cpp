#include "bindkit/TableConnection.h"

#include "bindkit/BindKit.h"
#include "bindkit/QueryRowsListBox.h"
#include "platform/db/DatabaseException.h"
#include "platform/ui/Services.h"

#include <QScopedValueRollback>

namespace BindKit {

namespace {

bool IsPicture(const QVariant& value)
{
    return value.typeId() == QMetaType::QImage || value.typeId() == QMetaType::QByteArray;
}

// A value as a dialog quotes it: on one line, and a long text cut short
// with an ellipsis so that every changed column still fits.
QString ShortText(const QVariant& value)
{
    constexpr qsizetype Longest = 40;
    QString text = DatabaseColumn::TextOf(value).simplified();
    if (text.size() <= Longest)
        return text;
    qsizetype kept = Longest - 1;
    if (text.at(kept - 1).isHighSurrogate())
        --kept; // a character is never cut in two
    return text.left(kept) + QChar(0x2026);
}

} // namespace

// Another copy of the program, or any other program, may have saved or
// deleted the row while it was being edited. Nothing is saved over that
// without the user's word. The check and the write share one transaction;
// only a question to the user comes between them, and no transaction stays
// open while it waits: the save begins again once the user has answered.
bool TableConnection::SaveGoesOnOverChangesElsewhere()
{
    std::optional<DatabaseRow> storedNow;
    bool goesOn = true;
    switch (editor_.BeginSave(PrimaryKeyValue, storedNow)) {
    case RowEditor::StoredRow::AsLoaded: return true;
    case RowEditor::StoredRow::ChangedElsewhere:
        goesOn = KeepEditOverChangesElsewhere(ChangesElsewhere(*storedNow));
        break;
    case RowEditor::StoredRow::DeletedElsewhere: goesOn = SaveAsNewRowAfterDeletionElsewhere(); break;
    }
    if (goesOn && editor_.CurrentState() == RowEditor::State::EditingStoredRow)
        editor_.BeginWriting();
    return goesOn;
}

// Since Done writes only the fields the user changed, keeping theirs still
// leaves the other changes in the fields they did not touch.
bool TableConnection::KeepEditOverChangesElsewhere(const QStringList& changes)
{
    CurrentServices().Beep();
    MessageDialogRequest request;
    request.IconKind = MessageDialogRequest::Caution;
    request.Title = ChangedElsewhereTitle;
    request.Message = ChangedElsewhereMessage;
    request.Explanation = MessageWithData(ChangedElsewhereExplanation, {changes.join(u'\n')});
    request.ActionCaption = ChangedElsewhereKeep;
    request.CancelCaption = ChangedElsewhereReload;
    request.CancelVisible = true;
    request.CancelIsDefault = true;
    if (SameName(CurrentServices().ShowMessageDialog(request), ChangedElsewhereKeep))
        return true;
    UndoRowChanges();
    return false;
}

// Pictures are named only: their bytes say nothing to the user.
QStringList TableConnection::ChangesElsewhere(const DatabaseRow& storedNow)
{
    QStringList changes;
    for (const QString& column : editor_.ColumnsChangedElsewhere(storedNow)) {
        const DatabaseColumn& now = *storedNow.FindColumn(column);
        const DatabaseColumn* loaded = editor_.LoadedRow()->FindColumn(column);
        const QVariant yours = FormValue(now.Name(), loaded);
        if (IsPicture(now.Value()) || IsPicture(yours))
            changes << now.Name();
        else
            changes << MessageWithData(ChangedElsewhereColumn, {now.Name(), ShortText(now.Value()), ShortText(yours)});
    }
    return changes;
}

QVariant TableConnection::FormValue(const QString& column, const DatabaseColumn* loaded)
{
    for (const BoundControl& entry : LiveControls()) {
        if (!SameName(entry.Column, column))
            continue;
        const std::optional<QVariant> value =
            entry.control->ReadValue(ColumnTypeFor(*entry.control, entry.Column, CurrentRow().get()));
        if (value)
            return *value;
    }
    return loaded ? loaded->Value() : QVariant();
}

// Whatever the user answers, nothing they entered is lost: the values stay
// in the form, entered as a new row, and Save As New stores them at once.
bool TableConnection::SaveAsNewRowAfterDeletionElsewhere()
{
    const bool saveAsNew = UserConfirms(DeletedElsewhereTitle, DeletedElsewhereMessage, DeletedElsewhereExplanation,
                                        DeletedElsewhereSaveAsNew, true);
    KeepValuesAsNewRow();
    return saveAsNew;
}

// The edit's transaction is rolled back; the row as loaded and what each
// control showed of it stay, so that Done stores the values on show.
void TableConnection::KeepValuesAsNewRow()
{
    AllowCheckForRowChange = false;
    DropRowFromList();
    editor_.StartEnteringNewRow();
    OpenNewRowEntry();
}

// Taking the row out of the list is no request to load another row.
void TableConnection::DropRowFromList()
{
    QueryRowsListBox* list = BoundListBoxControl.data();
    const int row = RowWithPrimaryKey(PrimaryKeyValue);
    if (!list || row < 0)
        return;
    const QScopedValueRollback keeping(keepingEdit_, true);
    list->RemoveRowAt(row);
}

DatabaseRow TableConnection::NewRowStart() const
{
    QStringList columns;
    for (const BoundControl& entry : LiveControls())
        columns << entry.Column;
    return editor_.NewRowStart(columns);
}

} // namespace BindKit
