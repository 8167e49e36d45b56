/*
 * Turns the text of a search box into a query over one table and puts the rows found in the
 * connection's result list. A text change goes through SearchAsTyped, which starts a background
 * search where the connection's database can serve one and otherwise falls back on Search. Both
 * paths build their statement with Query, except that RunSearch selects the whole table itself for
 * an empty text. Bind has to set Connector before anything can be found. Database errors on either
 * path end in ReportDatabaseError, also those that come after the first rows.
 */
#include "bindkit/SearchField.h"

#include "bindkit/BindableChoice.h"
#include "bindkit/ControlError.h"
#include "bindkit/QueryRowsListBox.h"
#include "bindkit/TableConnection.h"
#include "library/SearchIndex.h"
#include "library/SearchQuery.h"
#include "platform/db/DatabaseException.h"
#include "platform/ui/Services.h"

#include <QKeyEvent>

namespace BindKit {

namespace {

// "BookName,Author" reads "BookName, Author" in the hint.
QString CleanUpCommas(QString text)
{
    // Spaces go first, so that "Title , Author" and "Title,Author" both come out as "Title,
    // Author".
    return text.remove(u' ').replace(u',', QStringLiteral(", "));
}

bool BeginsWithComparison(const QString& text)
{
    return text.startsWith(u'>') || text.startsWith(u'<');
}

} // namespace

SearchField::SearchField(QWidget* parent) : QLineEdit(parent)
{
    // Before Bind a change of the text searches nothing, but TextChanged is still raised.
    connect(this, &QLineEdit::textChanged, this, [this] {
        if (Connector)
            SearchAsTyped();
        if (TextChanged)
            TextChanged();
    });
}

void SearchField::Bind(const TableConnections& connections)
{
    if (Connector)
        return;
    Connector = ChooseConnection(*this, Table, connections);
    if (!Connector)
        return;
    if (Table.isEmpty())
        Table = Connector->Table;
    Connector->BindSearchField(this);
}

void SearchField::UpdateHint()
{
    if (const std::optional<QString> columns = ColumnList())
        setPlaceholderText(HintPrefix + QStringLiteral(": ") + CleanUpCommas(*columns));
}

std::optional<QString> SearchField::ColumnList() const
{
    if (!Columns.isEmpty())
        return Columns;
    if (QueryRowsListBox* list = Connector ? Connector->BoundQueryRowsListBox() : nullptr)
        return list->Columns;
    return std::nullopt;
}

QStringList SearchField::ColumnsToQuery() const
{
    // With no column list this gives one empty string, not an empty list, because split returns at
    // least one part.
    return ColumnList().value_or(QString()).remove(u' ').split(u',');
}

void SearchField::Search()
{
    try {
        RunSearch();
    } catch (const DatabaseException& error) {
        ReportDatabaseError(error);
    }
}

void SearchField::ReportDatabaseError(const DatabaseException& error)
{
    ShowControlError(Error, int(DatabaseError), QStringLiteral("Database Error: ") + error.Message());
}

void SearchField::RunSearch()
{
    if (!Connector)
        return ShowControlError(Error, int(NoConnector), QStringLiteral("The Connector is nil."));
    QueryRowsListBox* list = Connector->BoundQueryRowsListBox();
    if (!list)
        return ShowControlError(Error, int(NoListBox), QStringLiteral("The BoundQueryRowsListBox is nil."));
    Connector->RefillList([this, list] {
        // Emptied before the statement runs, so a failed search leaves an empty list and not the
        // rows of an earlier text.
        list->RemoveAllRows();
        if (!Connector->Connection) {
            // No database to search: a beep, and no message the user could act on.
            CurrentServices().Beep();
            return;
        }
        RowSetPtr rows;
        if (text().isEmpty()) {
            rows = Connector->Connection->SelectSQLInParts(QStringLiteral("SELECT * FROM ")
                                                           + Connector->Connection->QuotedTableName(Table));
        } else {
            // The statement stays in ps after this call, while more of its rows may still be
            // coming; an empty text leaves ps alone.
            SQLQuery(text());
            rows = ps->SelectSQLInParts();
        }
        // Rows that fail to come later are reported as a failed search is.
        list->QueryRows(rows, [field = QPointer<SearchField>(this)](const DatabaseException& error) {
            if (field)
                field->ReportDatabaseError(error);
        });
    });
}

void SearchField::SearchAsTyped()
{
    QueryRowsListBox* list = Connector->BoundQueryRowsListBox();
    // Without a list, Search is called for its NoListBox report. StartInBackground must only be
    // reached with a Connection, which Query dereferences.
    if (!list || !background_.Serves(Connector->Connection))
        return Search();
    try {
        StartInBackground(*list);
    } catch (const DatabaseException& error) {
        ReportDatabaseError(error);
    }
}

// The list is emptied first (which abandons the search before), asking
// about unsaved changes as every refill does; the rows arrive, and fill the
// list, later.
void SearchField::StartInBackground(QueryRowsListBox& list)
{
    Connector->RefillList([&list] { list.RemoveAllRows(); });
    BackgroundSearch::Delivery delivery;
    delivery.Rows = [field = QPointer<SearchField>(this), listShown = QPointer<QueryRowsListBox>(&list)](
                        ListBoxRows&& firstPart, std::function<bool(ListBoxRows&)> nextPart) {
        if (!field || !listShown || !field->Connector)
            return;
        // RefillList would ask about unsaved changes a second time and abandon the search that is
        // delivering these rows.
        field->Connector->FillEmptiedList([&] { listShown->ShowRows(std::move(firstPart), std::move(nextPart)); });
    };
    delivery.Failure = [field = QPointer<SearchField>(this)](const DatabaseException& error) {
        if (field)
            field->ReportDatabaseError(error);
    };
    // Query runs here, on the caller's thread, so an error in building the statement is caught by
    // SearchAsTyped; errors of the search itself arrive through delivery.Failure.
    background_.Start(Query(text()), list.RowReader(), list.ColumnCount(), std::move(delivery));
}

SearchQuery SearchField::Query(const QString& text)
{
    TableConnection& connection = *Connector;
    Database& database = *connection.Connection;
    if (text.isEmpty())
        return {QStringLiteral("SELECT * FROM ") + database.QuotedTableName(Table), {}};
    return SearchIndex::SearchStatement(database, Table, ColumnsToQuery(), text, [&connection](const QString& column) {
        return connection.TableColumnType(column);
    });
}

void SearchField::SQLQuery(const QString& text)
{
    ps = PreparedSearch(*Connector->Connection, Query(text));
}

void SearchField::keyPressEvent(QKeyEvent* event)
{
    const QString key = event->text();
    if (RefusesKey(key)) {
        CurrentServices().Beep();
        event->accept();
        return;
    }
    if (KeyDown && KeyDown(key)) {
        event->accept();
        return;
    }
    QLineEdit::keyPressEvent(event);
}

// A comparison cannot join a range, and a number compared holds one decimal
// point at most.
bool SearchField::RefusesKey(const QString& key) const
{
    // With "10..." typed, ">" is refused; with ">1.5" a second point is. Plain "10." takes further
    // points, or the range "10...50" could not be typed.
    const QString current = text();
    if ((key == u'>' || key == u'<') && current.contains(QStringLiteral("..")))
        return true;
    return key == u'.' && current.contains(u'.') && BeginsWithComparison(current);
}

} // namespace BindKit
