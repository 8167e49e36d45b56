#pragma once

#include "bindkit/Bindable.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

class DatabaseColumn;
class RowSet;

// Module-level operations that the whole kit shares.
namespace BindKit {

class RadioGroup;

// The common Bind of every entry control: binds it once, to the connection
// whose Table it names (the first one offered when it names none), and
// registers it under its column.
void BindControl(BindableWithData& control, const TableConnections& connections);

// Fills "<$1>", "<$2>", ... with the values in order; each step works on the
// result of the one before, so a value may itself carry a later placeholder.
QString LocalizedMessage(const QString& messageTemplate, const QStringList& values);
// The same placeholders filled in one pass, for values that are stored data:
// a value is shown as it is, never read as a template, even when it holds
// "<$2>" itself.
QString MessageWithData(const QString& messageTemplate, const QStringList& values);

// Text read from the database as bytes: UTF-8 when the bytes are valid
// UTF-8, otherwise each byte taken as Latin-1 so that nothing is lost.
QString EncodeUTF8(const QByteArray& bytes);
// Text that already carries its encoding comes back unchanged.
inline QString EncodeUTF8(const QString& text)
{
    return text;
}

// The text a control shows for a column's value: empty for none or NULL.
QString ColumnText(const DatabaseColumn* value);

// Position of the first button with that caption, -1 when none.
int IndexOf(const RadioGroup& radioGroup, const QString& caption);
// Position of the named column (case ignored), -1 when the row set has none.
int IndexOf(RowSet& rowSet, const QString& columnName);

// "main.Books" names the table Books of the schema main: the name without
// everything up to and including its first dot.
QString WithoutSchema(const QString& table);

// Case-insensitive equality of table, column and command names.
inline bool SameName(const QString& a, const QString& b)
{
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

} // namespace BindKit
