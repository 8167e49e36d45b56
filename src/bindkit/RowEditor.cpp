/*
 * Tracks the editing of one table row and writes it back, refusing to overwrite silently what was
 * changed elsewhere since it was loaded. RememberLoadedRow copies the row that ShowStoredRow put
 * on show, so it has to come after it. BeginSave opens the transaction in saving_, reads the row
 * again and compares it with that copy; UpdateStoredRow then writes and commits in the same
 * transaction. When BeginSave reports a difference it has already rolled back, and BeginWriting
 * must open a new transaction before the update. Inserts and deletes use a local transaction
 * instead of saving_.
 */
#include "bindkit/RowEditor.h"

#include "platform/db/DatabaseException.h"

#include <QImage>
#include <QScopeGuard>
#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace BindKit {

namespace {

const QString NoConnectionMessage = QStringLiteral("Error: No connection to the database could be made.");

// A picture that went through lossy storage differs from the original by a
// little in each channel; this much still counts as the same picture.
constexpr int ChannelTolerance = 50;

bool ChannelsClose(QRgb a, QRgb b)
{
    // The bound is inclusive and applies to each channel alone: red 100 against 150 is close, 100
    // against 151 is not, however well the other channels match.
    return std::abs(qRed(a) - qRed(b)) <= ChannelTolerance && std::abs(qGreen(a) - qGreen(b)) <= ChannelTolerance
           && std::abs(qBlue(a) - qBlue(b)) <= ChannelTolerance && std::abs(qAlpha(a) - qAlpha(b)) <= ChannelTolerance;
}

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
        // Two 64-bit integers must not reach the tolerance below: at 1000000000000 it is already
        // about 1, so that number and the next one would count as equal and the edit would be
        // lost.
        if (shown.typeId() == QMetaType::LongLong && value.typeId() == QMetaType::LongLong)
            return shown.toLongLong() == value.toLongLong(); // beyond a double's exact integers
        const double a = shown.toDouble();
        const double b = value.toDouble();
        // The tolerance is absolute up to 1 and relative above it: 0.1 + 0.2 equals 0.3, and at
        // 1000000 a difference of up to 0.000001 is ignored.
        return std::abs(a - b) <= 1e-12 * std::max({1.0, std::abs(a), std::abs(b)});
    }
    if (shown.typeId() == QMetaType::QImage && value.typeId() == QMetaType::QImage) {
        const QImage before = shown.value<QImage>();
        const QImage after = value.value<QImage>();
        // Two null pictures mean that nothing changed, but PicturesIdentical answers false for
        // them, so they are settled here.
        if (before.isNull() || after.isNull())
            return before.isNull() == after.isNull();
        return RowEditor::PicturesIdentical(before, after);
    }
    return shown == value;
}

} // namespace

// The database pointer and the table name are kept as references, so both objects must outlive the
// editor; a temporary string passed as the table would dangle.
RowEditor::RowEditor(const DatabasePtr& database, const QString& table, std::function<QString()> keyColumn,
                     WritingBeside writingBeside, DeletingBeside deletingBeside)
    : database_(database), table_(table), keyColumn_(std::move(keyColumn)), writingBeside_(std::move(writingBeside)),
      deletingBeside_(std::move(deletingBeside))
{
}

bool RowEditor::EditingRow() const
{
    return state_ == State::EditingStoredRow || state_ == State::EnteringNewRow;
}

const DatabaseRow* RowEditor::NewRow() const
{
    return state_ == State::EnteringNewRow ? &newRow_ : nullptr;
}

void RowEditor::ShowNoRow()
{
    state_ = State::NoRow;
    currentRow_ = nullptr;
    newRow_ = DatabaseRow();
    RollBackSave();
}

void RowEditor::ShowStoredRow(RowSetPtr row)
{
    state_ = State::ShowingRow;
    currentRow_ = std::move(row);
    newRow_ = DatabaseRow();
    RollBackSave();
}

void RowEditor::StartEnteringNewRow()
{
    state_ = State::EnteringNewRow;
    currentRow_ = nullptr;
    newRow_ = DatabaseRow();
    RollBackSave();
}

void RowEditor::StartEditingStoredRow()
{
    Connected();
    state_ = State::EditingStoredRow;
}

Database& RowEditor::Connected() const
{
    if (!database_)
        throw DatabaseException(QStringLiteral("The database is not connected."));
    return *database_;
}

RowSetPtr RowEditor::SelectRowWithKey(const QVariant& key)
{
    if (!database_)
        throw DatabaseException(NoConnectionMessage);
    const QString sql = QStringLiteral("SELECT * FROM ") + database_->QuotedTableName(table_)
                        + QStringLiteral(" WHERE ") + database_->QuotedName(keyColumn_()) + QStringLiteral(" = ?");
    return database_->SelectSQL(sql, {key});
}

void RowEditor::RememberLoadedRow(QHash<QString, QVariant> shownValues)
{
    loadedRow_.reset();
    // An empty result leaves loadedRow_ unset, and BeginSave then has nothing to compare.
    if (currentRow_ && !currentRow_->AfterLastRow())
        loadedRow_ = currentRow_->CurrentRow();
    shownValues_ = std::move(shownValues);
}

void RowEditor::ForgetLoadedRow()
{
    // With these gone ShownValueChanged answers false for every column, and BeginSave goes
    // straight to the write without looking for changes.
    shownValues_.clear();
    loadedRow_.reset();
}

bool RowEditor::ShownValueChanged(const QString& column, const QVariant& value) const
{
    const auto shown = shownValues_.constFind(column);
    return shown != shownValues_.cend() && !SameValue(shown.value(), value);
}

// A transaction held while the user types would hold a server session idle
// inside it (servers end such sessions, and they hold back vacuum) and a
// library file's readers back; this look at the stored row protects the
// edit instead.
RowEditor::StoredRow RowEditor::BeginSave(const QVariant& key, std::optional<DatabaseRow>& storedNow)
{
    // The transaction has to open before the row is read; the other way round, another writer
    // could slip in between the comparison and the write.
    BeginWriting();
    storedNow.reset();
    if (!loadedRow_)
        return StoredRow::AsLoaded;
    try {
        RowSetPtr stored = SelectRowWithKey(key);
        if (!stored->AfterLastRow())
            storedNow = stored->CurrentRow();
    } catch (const DatabaseException&) {
        // The transaction stays open on this path, as on the other AsLoaded paths, for
        // UpdateStoredRow to commit.
        return StoredRow::AsLoaded;
    }
    if (storedNow && ColumnsChangedElsewhere(*storedNow).isEmpty())
        return StoredRow::AsLoaded;
    RollBackSave();
    return storedNow ? StoredRow::ChangedElsewhere : StoredRow::DeletedElsewhere;
}

void RowEditor::BeginWriting()
{
    // Any transaction still held in saving_ is destroyed before the new one is constructed.
    saving_.emplace(Connected(), table_);
}

QStringList RowEditor::ColumnsChangedElsewhere(const DatabaseRow& storedNow) const
{
    QStringList changed;
    for (const DatabaseColumn& now : storedNow.Columns()) {
        const DatabaseColumn* loaded = loadedRow_ ? loadedRow_->FindColumn(now.Name()) : nullptr;
        // A column absent from the loaded row counts as changed, and without a loaded row all of
        // them do. Values are compared exactly here, without the tolerance of SameValue.
        if (!loaded || loaded->Value() != now.Value())
            changed << now.Name();
    }
    return changed;
}

void RowEditor::UpdateStoredRow(const QVariant& key, const DatabaseRow& values)
{
    DatabaseRow keyColumns;
    keyColumns.Column(keyColumn_()).SetValue(key);
    Connected().UpdateRow(table_, keyColumns, values);
    // This runs before the commit, so an exception from it leaves the row's update uncommitted,
    // with saving_ still set until RollBackSave ends it.
    if (writingBeside_)
        writingBeside_(key);
    if (!saving_)
        return;
    // The guard empties saving_ even when Commit throws, so TransactionActive never reports a
    // transaction that has ended.
    const auto ended = qScopeGuard([this] { saving_.reset(); });
    saving_->Commit();
}

QVariant RowEditor::InsertNewRow()
{
    Database& database = Connected();
    // An exception before the commit leaves the state and newRow_ untouched, so the entered values
    // are still there for another try.
    Transaction insert(database);
    const QVariant key = database.AddRow(table_, newRow_);
    if (writingBeside_)
        writingBeside_(key);
    insert.Commit();
    ShowNoRow();
    return key;
}

// The statement itself tells whether it found the row, so a delete made
// elsewhere a moment before is never taken for this one.
bool RowEditor::DeleteStoredRow(const QVariant& key)
{
    Database& database = Connected();
    const QString column = database.QuotedName(keyColumn_());
    const QString sql = QStringLiteral("DELETE FROM ") + database.QuotedTableName(table_) + QStringLiteral(" WHERE ")
                        + column + QStringLiteral(" = ? RETURNING ") + column;
    Transaction deleting(database);
    // Called before it is known whether the row still exists; if it turns out to be gone, leaving
    // without a commit undoes what was written here too.
    if (deletingBeside_)
        deletingBeside_(key);
    // Reading every row runs the statement to its end, where it takes effect.
    if (database.SelectSQL(sql, {key})->RowCount() == 0)
        return false; // rolled back
    deleting.Commit();
    return true;
}

void RowEditor::RollBackSave()
{
    if (!saving_)
        return;
    // Declared before the rollback so that saving_ is emptied even if Rollback throws; a later
    // call then finds nothing to do.
    const auto ended = qScopeGuard([this] { saving_.reset(); });
    saving_->Rollback();
}

DatabaseRow RowEditor::NewRowStart(const QStringList& boundColumns) const
{
    DatabaseRow start;
    if (!loadedRow_)
        return start;
    const QString key = keyColumn_();
    // With key column "id" and bound columns "Title" and "ID", only Title is copied: the key is
    // matched regardless of case, so the new row does not take over the old one's key.
    for (const QString& column : boundColumns) {
        const DatabaseColumn* loaded = loadedRow_->FindColumn(column);
        if (loaded && column.compare(key, Qt::CaseInsensitive) != 0)
            start.Column(column).SetValue(loaded->Value());
    }
    return start;
}

bool RowEditor::PicturesIdentical(const QImage& picture1, const QImage& picture2)
{
    if (picture1.isNull() || picture2.isNull() || picture1.size() != picture2.size())
        return false;
    // Both pictures are brought to 32 bits a pixel, because the loop reads each scan line as an
    // array of QRgb; a picture in another depth would be misread.
    const QImage first = picture1.convertToFormat(QImage::Format_ARGB32);
    const QImage second = picture2.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < first.height(); ++y) {
        const auto* line1 = reinterpret_cast<const QRgb*>(first.constScanLine(y));
        const auto* line2 = reinterpret_cast<const QRgb*>(second.constScanLine(y));
        for (int x = 0; x < first.width(); ++x)
            if (!ChannelsClose(line1[x], line2[x]))
                return false;
    }
    return true;
}

} // namespace BindKit
