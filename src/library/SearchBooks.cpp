/*
 * Gives the whole Books table for an empty text; otherwise it gathers the column types, has
 * SearchIndex build the statement, and runs it prepared, reading in parts.
 */
#include "library/SearchIndex.h"
#include "library/SearchQuery.h"

#include <QHash>

RowSetPtr SearchBooks(Database& library, const QStringList& columns, const QString& text)
{
    const QString table = QStringLiteral("Books");
    if (text.isEmpty())
        return library.SelectSQLInParts(QStringLiteral("SELECT * FROM ") + library.QuotedTableName(table));
    // Keyed in lower case, as the lookup below folds its column too; a column the table lacks
    // gives 0.
    QHash<QString, int> types;
    const RowSetPtr tableColumns = library.TableColumns(table);
    for (; !tableColumns->AfterLastRow(); tableColumns->MoveToNextRow())
        types.insert(tableColumns->Column(QStringLiteral("ColumnName")).StringValue().toLower(),
                     static_cast<int>(tableColumns->Column(QStringLiteral("FieldType")).IntegerValue()));
    const SearchQuery query = SearchIndex::SearchStatement(
        library, table, columns, text, [&types](const QString& column) { return types.value(column.toLower()); });
    return PreparedSearch(library, query)->SelectSQLInParts();
}
