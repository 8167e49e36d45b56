#pragma once

#include "bindkit/Bindable.h"
#include "bindkit/ButtonSlot.h"
#include "bindkit/RowEditor.h"
#include "platform/db/Database.h"
#include "platform/db/DatabaseRow.h"
#include "platform/db/RowSet.h"

#include <QDateTime>
#include <QImage>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QSet>
#include <QString>
#include <QVariant>
#include <QVariantMap>
#include <functional>
#include <vector>

class DatabaseException;
class QAction;
class QWidget;

namespace BindKit {

class EditingButton;
class NavigationButton;
class QueryRowsListBox;
class SearchField;
class Toolbar;

// One registered entry control and the column it shows, in lower case. The
// widget pointer is guarded so that a control destroyed before its
// connection is passed over instead of touched.
struct BoundControl
{
    BindableWithData* control = nullptr;
    QPointer<QWidget> widget;
    QString Column;
};

// Ties a window's data-aware controls to one table: loads the selected row
// into the entry controls, tracks unsaved changes, creates, edits, saves,
// undoes and deletes rows, and keeps the command buttons in step with its
// editing state. It is a non-visual object placed on its window (the window
// is its QObject parent); the controls find it when the window binds them.
//
// It is always in one of four editing states (no row, showing a row, editing
// a stored row, entering a new row); CurrentRow, NewRowProperty and
// EditingRow tell which. The states, the rows and their writing back are its
// RowEditor's, which knows no widget; the connection shows the rows in the
// controls, keeps the commands in step and asks the user.
class TableConnection : public QObject
{
    Q_OBJECT

public:
    enum DatabaseServer { PostgreSQL = 1 };
    enum MoveLocations { First = 1, Previous = 2, Next = 3, Last = 4 };
    enum ErrorKind {
        ColumnValueError = 0,
        MandatoryValueMissing = 2,
        NoConnectionError = 3,
        RowNotEditable = 4,
        RowNotRemoved = 5,
    };

    explicit TableConnection(QObject* parent = nullptr);
    ~TableConnection() override;

    // ---- Settings (design time) ----
    QString Table;
    QString ConfirmTitle = QStringLiteral("Unsaved Changes");
    QString ConfirmMessage = QStringLiteral("You have unsaved changes.");
    QString ConfirmExplanation = QStringLiteral("If you continue, your changes will not be saved.");
    QString ConfirmContinue = QStringLiteral("Continue");
    QString ConfirmCancel = QStringLiteral("Cancel");
    QString DeleteConfirmTitle = QStringLiteral("Delete Record");
    // <$1>, where the message has it, holds the row's value of RowNameColumn.
    QString DeleteConfirmMessage = QStringLiteral("Are you sure you want to delete this record?");
    QString DeleteConfirmExplanation = QStringLiteral("This action cannot be undone.");
    QString DeleteConfirmContinue = QStringLiteral("Delete");
    // The column whose value names a row to the user, such as a title.
    QString RowNameColumn;
    // Asked at Done when the stored row changed since it was loaded (another
    // copy of the program saved it, say); <$1> holds one ChangedElsewhereColumn
    // line per changed column: its name, the value stored now and the form's.
    QString ChangedElsewhereTitle = QStringLiteral("Record Changed Elsewhere");
    QString ChangedElsewhereMessage =
        QStringLiteral("This record was changed by someone else since you began editing it.");
    QString ChangedElsewhereExplanation = QStringLiteral(
        "Changed meanwhile:\n<$1>\nKeep Mine saves the fields you changed and leaves the others as they are "
        "stored now; Reload shows the record as it is stored now and drops your changes.");
    QString ChangedElsewhereColumn = QStringLiteral("<$1>: theirs \"<$2>\", yours \"<$3>\"");
    QString ChangedElsewhereKeep = QStringLiteral("Keep Mine");
    QString ChangedElsewhereReload = QStringLiteral("Reload");
    // Asked at Done when the stored row was deleted since it was loaded; the
    // other button is ConfirmCancel. Either way the form keeps the values,
    // entered as a new row.
    QString DeletedElsewhereTitle = QStringLiteral("Record Deleted Elsewhere");
    QString DeletedElsewhereMessage =
        QStringLiteral("This record was deleted by someone else since you began editing it.");
    QString DeletedElsewhereExplanation =
        QStringLiteral("Save As New stores the values in the form as a new record. Cancel keeps them in the form as "
                       "a new record not yet saved: Done saves it, Undo drops it.");
    QString DeletedElsewhereSaveAsNew = QStringLiteral("Save As New");
    // Told at Delete when the row was gone already.
    QString DeletedBeforeDeleteMessage =
        QStringLiteral("This record had already been deleted by someone else. Its values stay in the form as a new "
                       "record: Done saves it, Undo drops it.");
    // Said when Done finds the database gone (a server's connection lost).
    QString ConnectionLostMessage =
        QStringLiteral("The connection to the database was lost. Nothing you entered is lost: it is still in the "
                       "form, and Done connects again to save it.");
    QString EditButtonEditCaption = QStringLiteral("Edit");
    QString EditButtonDoneCaption = QStringLiteral("Done");
    bool CreateNewRow = false; // read only by the data toolbar after its Edit command

    // ---- Run time ----
    DatabasePtr Connection;

    // Events the placing window may handle; empty means not handled.
    std::function<void()> Opening;
    // Given CurrentRow (nullptr for a new row); false stops the save.
    std::function<bool(RowSetPtr)> SavingRow;
    // Whether the window holds changes of the row beside its columns (a
    // book's cover, kept in a table of its own): they count as unsaved
    // changes, as a changed control does.
    std::function<bool()> ChangedBesideColumns;
    // Within a save's transaction, once the row is written under this key:
    // the window writes its changes beside the columns there, so that they
    // are stored with the row or not at all. Throws DatabaseException.
    std::function<void(const QVariant& key)> SavingBesideColumns;
    // Within a delete's transaction, before the row with this key is
    // deleted: the window keeps what is to outlive the row (a copy of it in
    // a trash), so that the row goes only once it is kept. Throws
    // DatabaseException, which leaves the row where it is.
    std::function<void(const QVariant& key)> DeletingBesideColumns;
    // Given the row just read; false leaves it out of the controls.
    std::function<bool(RowSetPtr)> LoadingRow;
    // True when the step made the entry controls editable.
    std::function<void(bool)> ControlsStateChanged;
    // Given an ErrorKind; returns the text to show, empty for none.
    std::function<QString(int)> Error;

    // ---- Row and editing state ----
    // The stored row on show, also while it is edited; nullptr otherwise.
    const RowSetPtr& CurrentRow() const { return editor_.CurrentRow(); }
    // The row being entered; nullptr unless a new row is entered.
    const DatabaseRow* NewRowProperty() const;
    // A stored row is edited or a new one entered.
    bool EditingRow() const;
    // A save of an edited row is under way: its transaction is open only
    // from Done's check of the stored row to the write, never while the
    // user types or is asked anything.
    bool TransactionActive() const { return editor_.TransactionActive(); }
    QVariant PrimaryKeyValue;
    bool AllowCheckForRowChange = false;
    QString PrimaryKeyColumnName;
    QList<QVariantMap> TableColumns; // ColumnName, FieldType, IsPrimary, NotNull, Length

    // ---- Registry ----
    std::vector<BoundControl> BoundControls;
    QPointer<BindKit::QueryRowsListBox> BoundListBoxControl;
    QPointer<BindKit::SearchField> SearchField;
    QPointer<QWidget> firstBindKitDesktopControlInTabOrder;

    // ---- Buttons and navigation ----
    ButtonSlot NewButton;
    ButtonSlot EditButton;
    ButtonSlot UndoButton;
    ButtonSlot DeleteButton;
    ButtonSlot MoveToFirstRowButton;
    ButtonSlot MoveToPreviousRowButton;
    ButtonSlot MoveToNextRowButton;
    ButtonSlot MoveToLastRowButton;
    ButtonSlot BackButton;
    QPointer<BindKit::NavigationButton> NavigationButton;
    QPointer<BindKit::EditingButton> EditingButton;
    QPointer<BindKit::Toolbar> Toolbar;
    QImage EditIconImage;
    QImage DoneIconImage;
    RowSetPtr Rows;
    int CurrentRowIndex = 0;
    int LastRowIndex = -1;
    MoveLocations MoveLocation = First;

    // ---- Database, schema cache, primary key ----
    bool Connected(const QString& file);
    bool Connected(DatabaseServer server, const QString& host, int port, const QString& databaseName,
                   const QString& userName, const QString& password);
    QString PrimaryKeyColumn();
    int TableColumnType(const QString& column);
    QString TableNameWithoutSchema() const;
    // The list row that carries the key; -1 when none does.
    int RowWithPrimaryKey(const QVariant& key) const;
    void Close();
    // Hands the connection a row set to navigate without a result list.
    void QueryRows(RowSetPtr rows);

    // ---- Binding and registry ----
    void BindAllControls(QWidget* window);
    QWidget* ParentWindow() const;
    void BindEntryControl(BindableWithData* control, const QString& column);
    BindableWithData* ControlForColumnDesktop(const QString& column) const;
    void BindListBoxControl(BindKit::QueryRowsListBox* list);
    void BindListBoxColumn(BindKit::QueryRowsListBox* list, int columnIndex, const QString& column);
    bool HasBoundListBox() const;
    BindKit::QueryRowsListBox* BoundQueryRowsListBox() const;
    void BindSearchField(BindKit::SearchField* field);
    // Runs a refill of the bound list (emptying it, then filling it), which
    // may move its selection many times: the user is asked about unsaved
    // changes at most once, and an edit the user keeps stays open with its
    // row selected again when the new list holds it. A search typed that is
    // still under way is abandoned: its rows would replace these.
    void RefillList(const std::function<void()>& refill);
    // The second half of a refill whose list was emptied earlier (by a
    // RefillList that only emptied it, while the rows were sought on another
    // thread): an edit still open then is one the user chose to keep when
    // asked, or began since. It stays open without a second question, its
    // row selected again when the new list holds it.
    void FillEmptiedList(const std::function<void()>& fill);

    // ---- Button registration ----
    void BindEditButton(QWidget* button);
    void BindEditButton(QAction* toolbarButton);
    void BindMoveToFirstRowButton(QWidget* button);
    void BindMoveToPreviousRowButton(QWidget* button);
    void BindMoveToNextRowButton(QWidget* button);
    void BindMoveToLastRowButton(QWidget* button);
    void BindNavigationButton(BindKit::NavigationButton* button);
    void BindEditingButton(BindKit::EditingButton* button);
    void BindToolbar(BindKit::Toolbar* toolbar);

    // ---- Button and entry-control state ----
    static bool HasButton(const ButtonSlot& button);
    void SetButtonEnabledState(const ButtonSlot& button, bool enabled);
    void SetEntryControlState(BindableWithData* control, bool editable);
    void SetEditButtonCaption(const QString& caption);
    void SetEditButtonIcon(const QImage& picture);
    void SetFocusToFirstControl();
    void SetMoveButtonStates();

    // ---- Navigation over Rows ----
    void MoveToFirstRow();
    void MoveToPreviousRow();
    void MoveToNextRow();
    void MoveToLastRow();

    // ---- Row loading and control values ----
    void LoadSelectedRow();
    void LoadSelectedRowContinue();
    void LoadSelectedRowCancel();
    void LoadCurrentRow();
    void LoadRow();
    void NoRowSelected();
    void CheckForRowChange();
    bool CurrentRowChanged();
    bool ColumnValueChanged(const QString& column, const QVariant& value);
    // rowSet nullptr empties the control.
    void SetControlValue(BindableWithData* control, const QString& column, RowSet* rowSet);
    using Step = void (TableConnection::*)();
    void ConfirmUnsavedChanges(Step continueStep, Step cancelStep);
    static QImage ScaleImageTo(const QImage& picture, int width, int height);
    static bool ArePicturesIdentical(const QImage& picture1, const QImage& picture2);

    // ---- Editing lifecycle ----
    void NewRow();
    void NewRowContinue();
    // New, with the controls of these columns showing their values instead
    // of starting empty: they are the new row's changes, which Done stores,
    // Undo drops and the unsaved-changes question counts. Nothing happens
    // when the user keeps the unsaved changes of the row on show.
    void NewRowFrom(const DatabaseRow& values);
    void EditRow();
    void UndoRowChanges();
    void ConfirmDeleteRow(QWidget* window);
    void RemoveSelectedRow();
    void SaveRow();
    void SetColumnValue(DatabaseRow& row, const QString& column, const QVariant& value);
    void SetColumnValue(RowSet& row, const QString& column, const QVariant& value);

    // The common error step: the window's Error text, or the default text,
    // after a beep; an empty text from the window shows nothing.
    void ReportError(int kind, const QString& defaultText);

    // The table was changed by other means than this connection (another
    // program, or the window putting a deleted row back): the list is
    // searched again, at once or once the edit under way ends.
    void TableChangedElsewhere();

private:
    // The editor's changes of state (see RowEditor), and then the list's
    // refresh that waited for the edit to end.
    void ShowNoRow();
    void ShowStoredRow(RowSetPtr row);
    // RefillList without abandoning a search.
    void Refill(const std::function<void()>& refill);

    bool ConnectNew(const std::function<DatabasePtr()>& make);
    void FireOpeningEvent();
    void UseTableSchema();
    // Says why a save failed; the edit stays for another try.
    void ReportSaveFailure(const DatabaseException& error);
    // Others' changes to the table reach the list (where the database tells
    // of them): at once, or once the edit under way ends.
    void WatchForChangesElsewhere();
    void RefreshListIfChangedElsewhere();
    void OpenSearchField();
    void CacheTableColumnInfo();
    void RaiseControlsStateChanged(bool editable);
    // The registered controls whose widgets still exist and whose column the
    // table has, in registration order.
    std::vector<BoundControl> LiveControls() const;
    // Tells the user once, as the connection opens, which bound columns the
    // table lacks; their controls then stay empty and disabled.
    void CheckBoundColumns();

    void MoveToRow();
    void MoveTo(MoveLocations location);
    void ShowRowAt(int index, void (RowSet::*move)());
    // The Edit slot's toolbar button when it is the kit's Edit toolbar button.
    QAction* EditToolbarButtonInSlot() const;

    // The unsaved-changes dialog; true when the user chose to continue.
    bool UserDiscardsChanges();
    // Beeps and asks, with the cancel button as the default unless the
    // question says otherwise; true when the user pressed continueCaption.
    bool UserConfirms(const QString& title, const QString& message, const QString& explanation,
                      const QString& continueCaption, bool continueIsDefault = false);
    // Ends an edit or a new row without saving: the transaction is rolled
    // back and the commands read as they do while a row is shown.
    void AbandonEdit();
    bool EditedRowStillSelected();
    // The field-type code of the column in row (the table's when row is
    // nullptr), for a control whose value depends on it; FieldType::Unknown
    // for the others, which need not ask.
    int ColumnTypeFor(const BindableWithData& control, const QString& column, RowSet* row);
    // Takes what every control holds now as what the row looks like in the
    // form; a control that still holds it is untouched.
    void RememberShownValues();
    // Selects the edited row in the list again (none when it is not listed)
    // without asking about its changes once more.
    void ShowEditedRowSelected();

    bool MandatoryValuesPresent();
    // Done on an edited row looks at the row as stored now. False stops the
    // save: the user chose to reload a row changed elsewhere, or to keep a
    // row deleted elsewhere unsaved. After Save As New the edit has become
    // the entry of a new row.
    bool SaveGoesOnOverChangesElsewhere();
    bool KeepEditOverChangesElsewhere(const QStringList& changes);
    // One ChangedElsewhereColumn line per column whose stored value differs
    // from the row as it was loaded.
    QStringList ChangesElsewhere(const DatabaseRow& storedNow);
    // What the form holds for a column: its control's value, or the row's
    // value as loaded for a column the form does not show.
    QVariant FormValue(const QString& column, const DatabaseColumn* loaded);
    bool SaveAsNewRowAfterDeletionElsewhere();
    // The row on show is gone from the table: it leaves the list, and what
    // the form shows of it stays, entered as a new row.
    void KeepValuesAsNewRow();
    void DropRowFromList();
    // The columns a new row starts from before the user's changes (see
    // RowEditor::NewRowStart), of the bound columns.
    DatabaseRow NewRowStart() const;
    // Answers the columns written into a stored row.
    QStringList WriteControlsInto(bool newRow);
    void InsertNewRow(bool& stored);
    void UpdateCurrentRow(const QStringList& changedColumns, bool& stored);
    void AddNewRowToList();
    void RewriteListRow();
    void ResumeEditing();
    // Makes the controls editable and the commands those of a new row's
    // entry, whatever the controls hold.
    void OpenNewRowEntry();
    void DisableUndoCommand();
    // The changes to a stored row being edited go with its delete: true when
    // the user agrees or there are none.
    bool ChangesMayGoWithDelete();
    QString RowName() const;
    void ShowNeighbourOfDeletedRow(int listedRow);
    template <typename Row>
    void WriteColumnValue(Row& row, const QString& column, const QVariant& value);

    RowEditor editor_;
    // Bound columns the table lacks, in lower case.
    QSet<QString> missingColumns_;
    std::weak_ptr<Database> watched_;
    bool listChangedElsewhere_ = false;
    // The user chose to keep an edit: selection changes made to show it again
    // are no request to load another row.
    bool keepingEdit_ = false;
    bool refillingList_ = false;
};

} // namespace BindKit
