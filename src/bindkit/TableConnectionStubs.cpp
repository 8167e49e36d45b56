/*
 * Gives methods of TableConnection placeholder bodies, so that code calling them links: each
 * ignores its arguments, leaves the object's state alone and, where a result is due, returns a
 * fixed one such as -1, false or a null pointer. No body calls another, so no load, edit or save
 * runs through them. A program may hold one definition of a non-inline member function, so a body
 * has to leave here once its real counterpart, such as LoadRow in TableConnectionLoading.cpp, is
 * linked in.
 */
#include "bindkit/TableConnection.h"
// Temporary bodies: the real ones land file by file.
namespace BindKit {
// This overload takes no key; RewriteListRow and others pass one and so reach a different
// overload. They too read a negative index as a row that is not listed.
int TableConnection::RowWithPrimaryKey() { return -1; }
// The casts to void, here and below, mark parameters as unused on purpose and keep compiler
// warnings quiet.
void TableConnection::BindListBoxControl(BindKit::QueryRowsListBox* list) { (void)list;  }
void TableConnection::BindListBoxColumn(BindKit::QueryRowsListBox* list, int columnIndex, const QString& column) { (void)list; (void)columnIndex; (void)column;  }
bool TableConnection::HasBoundListBox() const { return false; }
// Agrees with HasBoundListBox above: no list is reported by either, whatever was passed to
// BindListBoxControl.
BindKit::QueryRowsListBox* TableConnection::BoundQueryRowsListBox() const { return nullptr; }
void TableConnection::BindSearchField(BindKit::SearchField* field) { (void)field;  }
void TableConnection::BindNewButton(QAbstractButton* button) { (void)button;  }
void TableConnection::BindEditButton(QWidget* button) { (void)button;  }
void TableConnection::BindEditButton(QAction* toolbarButton) { (void)toolbarButton;  }
void TableConnection::BindUndoButton(QWidget* button) { (void)button;  }
void TableConnection::BindUndoButton(QAction* toolbarButton) { (void)toolbarButton;  }
void TableConnection::BindDeleteButton(QWidget* button) { (void)button;  }
void TableConnection::BindDeleteButton(QAction* toolbarButton) { (void)toolbarButton;  }
void TableConnection::BindMoveToFirstRowButton(QWidget* button) { (void)button;  }
void TableConnection::BindMoveToFirstRowButton(QAction* toolbarButton) { (void)toolbarButton;  }
void TableConnection::BindMoveToPreviousRowButton(QWidget* button) { (void)button;  }
void TableConnection::BindMoveToPreviousRowButton(QAction* toolbarButton) { (void)toolbarButton;  }
void TableConnection::BindMoveToNextRowButton(QWidget* button) { (void)button;  }
void TableConnection::BindMoveToNextRowButton(QAction* toolbarButton) { (void)toolbarButton;  }
void TableConnection::BindMoveToLastRowButton(QWidget* button) { (void)button;  }
void TableConnection::BindMoveToLastRowButton(QAction* toolbarButton) { (void)toolbarButton;  }
void TableConnection::BindNavigationButton(BindKit::NavigationButton* button) { (void)button;  }
void TableConnection::BindEditingButton(BindKit::EditingButton* button) { (void)button;  }
void TableConnection::BindToolbar(BindKit::Toolbar* toolbar) { (void)toolbar;  }
void TableConnection::SetButtonEnabledState(const ButtonSlot& button, bool enabled) { (void)button; (void)enabled;  }
void TableConnection::SetEntryControlState(BindableWithData* control, bool editable) { (void)control; (void)editable;  }
void TableConnection::SetEditButtonCaption(const QString& caption) { (void)caption;  }
void TableConnection::SetEditButtonIcon(const QImage& picture) { (void)picture;  }
void TableConnection::SetFocusToFirstControl() {  }
void TableConnection::SetMoveButtonStates() {  }
void TableConnection::MoveToFirstRow() {  }
void TableConnection::MoveToPreviousRow() {  }
void TableConnection::MoveToNextRow() {  }
void TableConnection::MoveToLastRow() {  }
void TableConnection::LoadSelectedRow() {  }
void TableConnection::LoadSelectedRowContinue() {  }
void TableConnection::LoadSelectedRowCancel() {  }
void TableConnection::LoadCurrentRow() {  }
void TableConnection::LoadRow() {  }
// State and current row stay as they are, since ShowNoRow is not reached from here.
void TableConnection::NoRowSelected() {  }
void TableConnection::CheckForRowChange() {  }
// With false, NewRow goes straight on to NewRowContinue and no question about unsaved changes
// comes up.
bool TableConnection::CurrentRowChanged() { return false; }
bool TableConnection::ColumnValueChanged(const QString& column, const QVariant& value) { (void)column; (void)value; return false; }
void TableConnection::SetControlValue(BindableWithData* control, const QString& column, RowSet* rowSet) { (void)control; (void)column; (void)rowSet;  }
// Neither step runs, so the caller's action is neither continued nor cancelled.
void TableConnection::ConfirmUnsavedChanges(Step continueStep, Step cancelStep) { (void)continueStep; (void)cancelStep;  }
QImage TableConnection::ScaleImageTo(const QImage& picture, int width, int height) { (void)picture; (void)width; (void)height; return {}; }
// SameValue takes false as a difference, so two non-null pictures count as changed even when
// equal.
bool TableConnection::ArePicturesIdentical(const QImage& picture1, const QImage& picture2) { (void)picture1; (void)picture2; return false; }
void TableConnection::NewRow() {  }
void TableConnection::NewRowContinue() {  }
void TableConnection::EditRow() {  }
void TableConnection::UndoRowChanges() {  }
void TableConnection::ConfirmDeleteRow(QWidget* window) { (void)window;  }
void TableConnection::RemoveSelectedRow() {  }
// The editing state survives the call, so EditRow still finds EditingRow() true afterwards and
// leaves the New button and the edit icon alone.
void TableConnection::SaveRow() {  }
// The value is dropped without an error, here and in the RowSet overload, and the row keeps what
// it held.
void TableConnection::SetColumnValue(DatabaseRow& row, const QString& column, const QVariant& value) { (void)row; (void)column; (void)value;  }
void TableConnection::SetColumnValue(RowSet& row, const QString& column, const QVariant& value) { (void)row; (void)column; (void)value;  }
void TableConnection::MoveToRow() {  }
void TableConnection::MoveTo(MoveLocations location) { (void)location;  }
void TableConnection::RaiseControlsStateChanged(bool editable) { (void)editable;  }
}
namespace BindKit { void TableConnection::OpenSearchField() {} }
