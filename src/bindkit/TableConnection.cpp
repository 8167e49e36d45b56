/*
 * Starts a window's connection to its table: opens the database, binds the controls and finds out
 * which columns and primary key the table has. The constructor schedules FireOpeningEvent, which
 * binds, checks the bound columns, opens the search field and then raises Opening, in that order.
 * Both forms of Connected go through ConnectNew, which leaves Connection set only if the database
 * connected. Column facts are read from the database on first need and kept in TableColumns and
 * PrimaryKeyColumnName. A failure to read them is shown in a message box, but PrimaryKeyColumn
 * throws when Table is empty.
 */
#include "bindkit/TableConnection.h"

#include "bindkit/BindKit.h"
#include "bindkit/WindowContents.h"
#include "library/OpenLibrary.h"
#include "platform/db/DatabaseException.h"
#include "platform/ui/NamedPictures.h"
#include "platform/ui/Services.h"

namespace BindKit {

namespace {

// The lookups below also throw this text when Connection is null, but their own catch blocks lead
// to another message in its place.
const QString NoConnectionMessage = QStringLiteral("Error: No connection to the database could be made.");

} // namespace

TableConnection::TableConnection(QObject* parent)
    : QObject(parent), editor_(
                           Connection, Table, [this] { return PrimaryKeyColumn(); },
                           [this](const QVariant& key) {
                               if (SavingBesideColumns)
                                   SavingBesideColumns(key);
                           },
                           [this](const QVariant& key) {
                               if (DeletingBesideColumns)
                                   DeletingBesideColumns(key);
                           })
{
    EditIconImage = editicon();
    DoneIconImage = doneicon();

    // The opening step runs from the event loop, once the window that places
    // this connection has created all of its controls.
    QPointer<TableConnection> self(this);
    CurrentServices().CallLater(100, [self] {
        // The connection may be destroyed before the step runs; the guarded pointer then makes it
        // do nothing.
        if (self)
            self->FireOpeningEvent();
    });
}

TableConnection::~TableConnection() = default;

void TableConnection::FireOpeningEvent()
{
    if (QWidget* window = ParentWindow()) {
        // Nothing above the event loop could handle the error, so it is
        // reported here and the opening goes on without the bindings.
        try {
            BindAllControls(window);
            CheckBoundColumns();
        } catch (const DatabaseException& error) {
            CurrentServices().MessageBox(error.Message());
        }
    }
    // Reached also without a parent window or after a failed binding, so an Opening handler cannot
    // count on bound controls.
    OpenSearchField();
    if (Opening)
        Opening();
}

void TableConnection::ReportError(int kind, const QString& defaultText)
{
    const QString text = Error ? Error(kind) : defaultText;
    if (text.isEmpty())
        return;
    CurrentServices().Beep();
    CurrentServices().MessageBox(text);
}

void TableConnection::RaiseControlsStateChanged(bool editable)
{
    if (ControlsStateChanged)
        ControlsStateChanged(editable);
}

std::vector<BoundControl> TableConnection::LiveControls() const
{
    // A copy, so callers may change BoundControls or missingColumns_ while they go through it, as
    // CheckBoundColumns does with missingColumns_.
    std::vector<BoundControl> live;
    live.reserve(BoundControls.size());
    for (const BoundControl& entry : BoundControls)
        if (entry.widget && !missingColumns_.contains(entry.Column))
            live.push_back(entry);
    return live;
}

void TableConnection::CheckBoundColumns()
{
    if (TableColumns.isEmpty())
        CacheTableColumnInfo();
    // Going on would count every bound column as missing and disable its control.
    if (TableColumns.isEmpty())
        return; // the table could not be read at all, which was reported
    QSet<QString> present;
    // Lower case matches BoundControl's Column: "BookName" in the table is found as "bookname".
    for (const QVariantMap& entry : std::as_const(TableColumns))
        present.insert(entry.value(QStringLiteral("ColumnName")).toString().toLower());
    QStringList missingNames;
    for (const BoundControl& entry : LiveControls()) {
        if (present.contains(entry.Column))
            continue;
        missingColumns_.insert(entry.Column);
        missingNames << (entry.control->Column.isEmpty() ? entry.control->ControlName() : entry.control->Column);
        SetControlValue(entry.control, QString(), nullptr);
        entry.widget->setEnabled(false);
    }
    if (missingNames.isEmpty())
        return;
    CurrentServices().Beep();
    CurrentServices().MessageBox(
        LocalizedMessage(QStringLiteral("The table <$1> lacks the columns <$2>: their fields stay empty and nothing "
                                        "is saved in them. Every other field shows, edits and saves as usual."),
                         {Table, missingNames.join(QStringLiteral(", "))}));
}

bool TableConnection::Connected(const QString& file)
{
    // An open connection is kept whatever file is named; an empty file name without one answers
    // false, with no message.
    if (Connection || file.isEmpty())
        return Connection != nullptr;
    return ConnectNew([&file] { return LibraryDatabase(LibraryAddress::Parse(file)); });
}

// The password stays in the connection's memory; it is never shown, logged
// or written anywhere.
bool TableConnection::Connected(DatabaseServer, const QString& host, int port, const QString& databaseName,
                                const QString& userName, const QString& password)
{
    if (Connection)
        return true;
    return ConnectNew(
        [&] { return LibraryDatabase(LibraryAddress::OfServer(host, port, databaseName, userName), password); });
}

bool TableConnection::ConnectNew(const std::function<DatabasePtr()>& make)
{
    try {
        // If make throws, nothing is assigned and Connection stays null. That failure goes through
        // ReportError, while a failed Connect below only answers false.
        Connection = make();
    } catch (const DatabaseException&) {
        ReportError(NoConnectionError, NoConnectionMessage);
        return false;
    }
    try {
        Connection->Connect();
        return true;
    } catch (const DatabaseException&) {
        // A database that never connected is no connection: a later call
        // must not take it for one.
        Connection.reset();
        return false;
    }
}

QString TableConnection::TableNameWithoutSchema() const
{
    return WithoutSchema(Table);
}

// On a server a schema-qualified table is found through the search path.
void TableConnection::UseTableSchema()
{
    const qsizetype dot = Table.indexOf(u'.');
    // "library.Books" becomes "Books" once UseSchema accepts "library"; otherwise Table keeps its
    // full name.
    if (dot >= 0 && Connection && Connection->UseSchema(Table.left(dot)))
        Table.remove(0, dot + 1);
}

void TableConnection::CacheTableColumnInfo()
{
    try {
        if (!Connection)
            throw DatabaseException(NoConnectionMessage);
        RowSetPtr columns = Connection->TableColumns(Table);
        for (; !columns->AfterLastRow(); columns->MoveToNextRow()) {
            QVariantMap entry;
            entry[QStringLiteral("ColumnName")] = columns->Column(QStringLiteral("ColumnName")).StringValue();
            entry[QStringLiteral("FieldType")] =
                static_cast<int>(columns->Column(QStringLiteral("FieldType")).IntegerValue());
            entry[QStringLiteral("IsPrimary")] = columns->Column(QStringLiteral("IsPrimary")).BooleanValue();
            entry[QStringLiteral("NotNull")] = columns->Column(QStringLiteral("NotNull")).BooleanValue();
            entry[QStringLiteral("Length")] =
                static_cast<int>(columns->Column(QStringLiteral("Length")).IntegerValue());
            TableColumns.append(entry);
        }
    } catch (const DatabaseException&) {
        CurrentServices().MessageBox(QStringLiteral("Error getting table columns."));
    }
}

int TableConnection::TableColumnType(const QString& column)
{
    // Empty counts as not read yet, so after a read that gave nothing the next lookup tries again.
    if (TableColumns.isEmpty())
        CacheTableColumnInfo();
    for (const QVariantMap& entry : std::as_const(TableColumns))
        if (SameName(entry.value(QStringLiteral("ColumnName")).toString(), column))
            return entry.value(QStringLiteral("FieldType")).toInt();
    // 0 answers for a column not found, whether the table lacks it or its columns could not be
    // read.
    return 0;
}

QString TableConnection::PrimaryKeyColumn()
{
    if (!PrimaryKeyColumnName.isEmpty())
        return PrimaryKeyColumnName;
    // The one failure here that is thrown instead of shown: callers have to be ready for
    // DatabaseException.
    if (Table.isEmpty())
        throw DatabaseException(QStringLiteral("The primary key cannot be found without a Table."));
    try {
        if (!Connection)
            throw DatabaseException(NoConnectionMessage);
        RowSetPtr columns = Connection->TableColumns(TableNameWithoutSchema());
        for (; !columns->AfterLastRow(); columns->MoveToNextRow()) {
            if (columns->Column(QStringLiteral("IsPrimary")).BooleanValue()) {
                PrimaryKeyColumnName = columns->Column(QStringLiteral("ColumnName")).StringValue();
                return PrimaryKeyColumnName;
            }
        }
    } catch (const DatabaseException&) {
    }
    // A missing connection, a failed read and a table without a primary key all end here. The
    // empty answer is not kept, so the next call looks again.
    CurrentServices().MessageBox(QStringLiteral("Error: The primary key for ") + Table
                                 + QStringLiteral(" could not be determined."));
    return {};
}

void TableConnection::Close()
{
    // Only an edit or a new row under way needs ending; Close itself leaves Connection set.
    if (EditingRow())
        UndoRowChanges();
}

void TableConnection::QueryRows(RowSetPtr rows)
{
    Rows = std::move(rows);
    // Three rows give 2; an empty set or nullptr gives -1, so no index counts as the last row.
    LastRowIndex = Rows ? Rows->RowCount() - 1 : -1;
    if (Rows && !Rows->AfterLastRow())
        LoadCurrentRow();
    // Runs for an empty or null set too, although neither loads a row.
    SetMoveButtonStates();
}

} // namespace BindKit
