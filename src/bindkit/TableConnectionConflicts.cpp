#include "bindkit/TableConnection.h"

#include "bindkit/BindKit.h"
#include "platform/db/DatabaseException.h"
#include "platform/ui/Services.h"

namespace BindKit {

// Another copy of the program, or any other program, may have saved the row
// while it was being edited. Nothing is saved over that without the user's
// word; since Done writes only the fields the user changed, keeping theirs
// still leaves the other changes in the fields they did not touch.
bool TableConnection::KeepEditOverChangesElsewhere()
{
    const QStringList changed = ColumnsChangedElsewhere();
    if (changed.isEmpty())
        return true;
    CurrentServices().Beep();
    MessageDialogRequest request;
    request.IconKind = MessageDialogRequest::Caution;
    request.Title = ChangedElsewhereTitle;
    request.Message = ChangedElsewhereMessage;
    request.Explanation = LocalizedMessage(ChangedElsewhereExplanation, {changed.join(QStringLiteral(", "))});
    request.ActionCaption = ChangedElsewhereKeep;
    request.CancelCaption = ChangedElsewhereReload;
    request.CancelVisible = true;
    request.CancelIsDefault = true;
    if (SameName(CurrentServices().ShowMessageDialog(request), ChangedElsewhereKeep))
        return true;
    UndoRowChanges();
    return false;
}

// The columns whose stored value differs from the row as it was loaded. A
// row that cannot be read again is left to the update, which reports it.
QStringList TableConnection::ColumnsChangedElsewhere()
{
    if (!loadedRow_)
        return {};
    QStringList changed;
    try {
        RowSetPtr stored = SelectRowWithKey(PrimaryKeyValue);
        if (stored->AfterLastRow())
            return {};
        const DatabaseRow storedNow = stored->CurrentRow();
        for (const DatabaseColumn& now : storedNow.Columns()) {
            const DatabaseColumn* loaded = loadedRow_->FindColumn(now.Name());
            if (!loaded || loaded->Value() != now.Value())
                changed << now.Name();
        }
    } catch (const DatabaseException&) {
        return {};
    }
    return changed;
}

} // namespace BindKit
