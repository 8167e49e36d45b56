#pragma once

#include "platform/db/Database.h"
#include "platform/db/DatabaseRow.h"
#include "platform/db/RowSet.h"
#include "platform/db/Transaction.h"

#include <QHash>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <functional>
#include <optional>

class QImage;

namespace BindKit {

// The editing lifecycle of one table's rows, without a widget: which of the
// four states the editing is in (no row, showing a row, editing a stored
// row, entering a new row), the row on show, the row being entered, the
// stored row as it was loaded and what the form showed of it, and the
// writing back of a row. Whoever holds it shows the rows in controls and
// asks the user; the editor answers what a save found, so that the holder
// can ask before the save goes on.
//
// A transaction is open only while a save is under way, from its look at the
// stored row to its write: never while the user types or is asked anything.
class RowEditor
{
public:
    enum class State { NoRow, ShowingRow, EditingStoredRow, EnteringNewRow };
    // What a save found when it looked at the stored row again.
    enum class StoredRow { AsLoaded, ChangedElsewhere, DeletedElsewhere };

    // Told of each row written, within the save's transaction, with its
    // key: what is kept beside the row's columns is written there too.
    using WritingBeside = std::function<void(const QVariant& key)>;
    // Told of each row about to be deleted, within the delete's
    // transaction, with its key: what is to outlive the row (a copy of it
    // kept elsewhere) is written there first.
    using DeletingBeside = std::function<void(const QVariant& key)>;

    // The database, the table and its key column are the holder's, read at
    // each use: the holder may change them.
    RowEditor(const DatabasePtr& database, const QString& table, std::function<QString()> keyColumn,
              WritingBeside writingBeside = {}, DeletingBeside deletingBeside = {});

    State CurrentState() const { return state_; }
    // A stored row is edited or a new one entered.
    bool EditingRow() const;
    // The stored row on show, also while it is edited; nullptr otherwise.
    const RowSetPtr& CurrentRow() const { return currentRow_; }
    // The row being entered; nullptr unless a new row is entered.
    const DatabaseRow* NewRow() const;
    DatabaseRow& NewRowValues() { return newRow_; }
    bool TransactionActive() const { return saving_.has_value(); }

    // The changes of state. ShowNoRow, ShowStoredRow and StartEnteringNewRow
    // set the rows that go with the new state and, as their last step, roll
    // back a save's transaction: should the rollback fail (it throws then),
    // the state has changed all the same.
    void ShowNoRow();
    void ShowStoredRow(RowSetPtr row);
    void StartEnteringNewRow();
    // Throws, the state unchanged, when no database is connected.
    void StartEditingStoredRow();

    // The key is always a bound value, never part of the statement's text.
    RowSetPtr SelectRowWithKey(const QVariant& key);

    // Takes the row on show as the row as loaded, and what each column's
    // control shows of it; forgotten when no row is shown.
    void RememberLoadedRow(QHash<QString, QVariant> shownValues);
    void ForgetLoadedRow();
    const std::optional<DatabaseRow>& LoadedRow() const { return loadedRow_; }
    // Whether a control's value differs from what it showed of the loaded
    // row; a column it did not show is no change.
    bool ShownValueChanged(const QString& column, const QVariant& value) const;

    // A save of the edited row with the given key begins: its transaction
    // holds the right to write the table from the start, so that nothing
    // changes the row between this look at it and its write. The row as
    // stored now is compared with the row as loaded; when it differs, or is
    // gone, the transaction is rolled back for the user to be asked, and
    // storedNow holds it. A row that cannot be read again is left to the
    // write, which reports it.
    StoredRow BeginSave(const QVariant& key, std::optional<DatabaseRow>& storedNow);
    // Begins the save's transaction again after the user was asked.
    void BeginWriting();
    // The columns whose stored value differs from the row as loaded.
    QStringList ColumnsChangedElsewhere(const DatabaseRow& storedNow) const;
    // Writes the changed values of the edited row and commits; a failed
    // commit was rolled back by the guard.
    void UpdateStoredRow(const QVariant& key, const DatabaseRow& values);
    // Inserts the row being entered in a transaction of its own and answers
    // its key; stored, the row is no longer being entered (no row is shown),
    // so that another Done does not insert it twice.
    QVariant InsertNewRow();
    // True when the delete removed the row, false when it was gone already
    // (nothing is then written beside it). The row and what is written
    // beside it go in one transaction, or neither.
    bool DeleteStoredRow(const QVariant& key);
    // A failed save's transaction ends with it.
    void RollBackSave();

    // The columns a new row starts from: of the given bound columns, those
    // of the row as loaded, its key left out (the values of a row deleted
    // elsewhere, kept); none without a loaded row.
    DatabaseRow NewRowStart(const QStringList& boundColumns) const;

    // Two pictures of one size whose pixels differ by at most 50 in every
    // channel, as lossy storage leaves them, are the same picture.
    static bool PicturesIdentical(const QImage& picture1, const QImage& picture2);

private:
    Database& Connected() const;

    const DatabasePtr& database_;
    const QString& table_;
    std::function<QString()> keyColumn_;
    WritingBeside writingBeside_;
    DeletingBeside deletingBeside_;

    State state_ = State::NoRow;
    RowSetPtr currentRow_;
    DatabaseRow newRow_;
    std::optional<Transaction> saving_;
    // The stored row as it was when loaded, to tell changes saved elsewhere;
    // kept when the row was deleted elsewhere and its values entered as a
    // new row, which starts from it.
    std::optional<DatabaseRow> loadedRow_;
    // What each column's control held right after its row was shown or a new
    // row was begun. Done writes only the columns whose control the user
    // changed from this, so a value the form cannot show faithfully (a text in
    // a number column, an unreadable date, NULL) stays as stored.
    QHash<QString, QVariant> shownValues_;
};

} // namespace BindKit
