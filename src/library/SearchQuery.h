#pragma once

#include "platform/db/Database.h"
#include "platform/db/ParameterType.h"

#include <QString>
#include <QStringList>
#include <QVariant>
#include <functional>
#include <vector>

// One value for a "?" of a search statement, with the bind type the prepared
// statement is told before the value is bound.
struct BoundValue
{
    ParameterType BindType = ParameterType::Text;
    QVariant Value;

    bool operator==(const BoundValue&) const = default;
};

// A search statement: its text and its values in placeholder order.
struct SearchQuery
{
    QString SQL;
    std::vector<BoundValue> Values;
    // The words the text columns look for, unfolded and with blanks for
    // separators; empty when no text column takes part.
    QString Words = {};
};

// The field-type code of a column; 0 for a column the table does not have.
using ColumnTypeLookup = std::function<int(const QString& column)>;
// A column's name as the database's SQL writes it (Database::QuotedName).
using NameQuoting = std::function<QString(const QString& name)>;

// Turns the text typed into a search field into a WHERE clause over the given
// columns, joined with OR, appended to `sql`; each column as quotedName
// writes it:
//   text columns     the column's folded words (SearchWords::FoldedWordsOf)
//                      LIKE LOWER(?) ESCAPE '\'   bound to "% " + text + "%", its separators
//                                                  blanks, its own %, _ and \ escaped:
//                                                  the text begins one of the column's words
//   numeric columns  column BETWEEN ? AND ?        for "a...b" with two numbers
//                    column > ?, < ? or = ?        otherwise, by the text's first character
//   other columns    no condition
// A leading ">" or "<" that a numeric column consumed is gone from every
// value bound afterwards, text columns included.
SearchQuery WhereClause(const QString& sql, const QStringList& columns, const QString& text,
                        const ColumnTypeLookup& columnType, const NameQuoting& quotedName);

// The bind type for the values of a column that takes part in a search (a
// text or numeric field-type code).
ParameterType SearchBindType(int fieldType);

// The search statement prepared on the database, each value bound in
// placeholder order as its bind type.
std::unique_ptr<PreparedSQLStatement> PreparedSearch(Database& database, const SearchQuery& query);

// The books the search field lists for the text, over these columns of
// Books: every book for an empty text. The rows come in parts, as a long
// list reads them.
RowSetPtr SearchBooks(Database& library, const QStringList& columns, const QString& text);
