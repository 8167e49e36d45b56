#pragma once

#include "bindkit/BackgroundSearch.h"
#include "bindkit/Bindable.h"
#include "platform/db/PreparedSQLStatement.h"

#include <QLineEdit>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <optional>

class DatabaseException;

namespace BindKit {

class TableConnection;

// A search box over one table. Every change of its text runs a search and
// hands the rows found to the connection's result list. Plain text finds the
// rows with a word in a text column that begins with it (the word rule of
// SearchWords.h); numeric columns also take ">n",
// "<n", "n" and ranges "a...b" (see SearchQuery.h). Values are always bound.
//
// A search as the user types runs away from the user-interface thread, on a
// connection of its own (see BackgroundSearch), where the database can make
// one: the window never waits for it, and a newer text abandons it. Search()
// itself, which the window calls (opening, refreshing, after changes made
// elsewhere), runs the statement at once on the connection's database.
class SearchField : public QLineEdit, public Bindable
{
    Q_OBJECT

public:
    // Error codes handed to the Error event.
    enum SearchErrors { DatabaseError = 0, NoConnector = 1, NoListBox = 2 };

    explicit SearchField(QWidget* parent = nullptr);

    // Design-time properties.
    QString Table;                       // empty: the table of the first connection offered
    QPointer<TableConnection> Connector; // nil until bound
    // Comma-separated columns to search; empty: the result list's Columns.
    QString Columns;
    // The connection searches once with the empty text as the window opens.
    bool ShowAllRowsByDefault = false;
    QString HintPrefix = QStringLiteral("Search");
    // Help on the syntax for the window to show as it likes.
    QString ToolTipMessage =
        QStringLiteral("Text values are found that have a word beginning with the text you enter. For numeric values "
                       "you can use >, < or to search for a range, separate the two numbers with three periods. "
                       "For example, 10...50.");

    // The statement of the last search with a text run by Search() (one run
    // away from the window lives on its own thread).
    std::unique_ptr<PreparedSQLStatement> ps;

    // Raised after each change of the text, once its search has run.
    std::function<void()> TextChanged;
    // Given a typed key the field itself lets through; true swallows it.
    std::function<bool(const QString& key)> KeyDown;
    // Given a SearchErrors code; returns the text to show, empty for none.
    std::function<QString(int)> Error;

    void Bind(const TableConnections& connections) override;
    void Search();
    void UpdateHint();
    // A search typed is being sought and none of its rows has reached the
    // list yet (the list is empty meanwhile).
    bool SearchUnderWay() const { return background_.Waiting(); }
    // Nothing more of the search typed reaches the list.
    void AbandonSearch() { background_.Abandon(); }
    // Nothing of the search holds the library any longer (see
    // BackgroundSearch::Close).
    void CloseSearchConnection() { background_.Close(); }
    // The search under way begins again, away from the window, for a table
    // that changed meanwhile (the statement may have read it before).
    void SearchAgainUnderWay() { SearchAsTyped(); }

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    void RunSearch();
    // The search for a change of the text: away from the window where it can.
    void SearchAsTyped();
    void StartInBackground(QueryRowsListBox& list);
    SearchQuery Query(const QString& text);
    void ReportDatabaseError(const DatabaseException& error);
    void SQLQuery(const QString& text);
    // Columns, or the result list's; nothing when neither can be read.
    std::optional<QString> ColumnList() const;
    QStringList ColumnsToQuery() const;
    bool RefusesKey(const QString& key) const;

    BackgroundSearch background_;
};

} // namespace BindKit
