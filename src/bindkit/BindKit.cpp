/*
 * Shared helpers of the kit: binding a control to a table connection, filling message templates,
 * decoding database text and finding positions by name. BindControl completes the control's column
 * and table names, picks the connection and then registers the control with it. The names of
 * tables, columns and captions are compared through SameName, so case does not matter.
 */
#include "bindkit/BindKit.h"

#include "bindkit/RadioGroup.h"
#include "bindkit/TableConnection.h"
#include "platform/db/DatabaseException.h"
#include "platform/db/RowSet.h"
#include "platform/ui/Services.h"

#include <QRadioButton>
#include <QRegularExpression>
#include <QStringDecoder>

namespace BindKit {

namespace {

TableConnection* ConnectionServing(const QString& table, const TableConnections& connections)
{
    for (TableConnection* connection : connections)
        if (connection && SameName(connection->Table, table))
            return connection;
    return nullptr;
}

} // namespace

QString WithoutSchema(const QString& table)
{
    // Only the first dot counts: "main.Books" gives "Books", while "a.b.c" gives "b.c".
    const qsizetype dot = table.indexOf(u'.');
    return dot < 0 ? table : table.mid(dot + 1);
}

void BindControl(BindableWithData& control, const TableConnections& connections)
{
    // A control that already has a connection is left alone, so binding again does not register it
    // twice.
    if (control.TableConnectionInstance())
        return;
    if (control.ColumnName().isEmpty())
        control.AssignColumnName(control.ControlName());

    // Without a table name only the front connection is considered. If the list is empty or its
    // front is null, the connector stays null and the control ends in the log message below.
    if (control.TableName().isEmpty()) {
        TableConnection* first = connections.empty() ? nullptr : connections.front();
        control.AssignTableConnectionInstance(first);
        if (first)
            control.AssignTableName(first->Table);
    } else {
        // The schema is dropped before the search, and the shortened name stays in the control.
        control.AssignTableName(WithoutSchema(control.TableName()));
        control.AssignTableConnectionInstance(ConnectionServing(control.TableName(), connections));
    }

    TableConnection* connection = control.TableConnectionInstance();
    if (!connection) {
        // A control that names a table no connection of its window serves
        // stays unbound; the log tells the developer why it shows nothing.
        CurrentServices().DebugLog(
            QStringLiteral("BindKit: %1 names the table \"%2\", which no connection of its window serves.")
                .arg(control.ControlName(), control.TableName()));
        return;
    }
    if (SameName(control.TableName(), connection->Table))
        connection->BindEntryControl(&control, control.ColumnName());
}

QString LocalizedMessage(const QString& messageTemplate, const QStringList& values)
{
    // With the values "<$2>" and "x", the template "<$1>" becomes "<$2>" in the first step and "x"
    // in the second.
    QString message = messageTemplate;
    for (qsizetype i = 0; i < values.size(); ++i)
        message.replace(QStringLiteral("<$%1>").arg(i + 1), values.at(i));
    return message;
}

QString MessageWithData(const QString& messageTemplate, const QStringList& values)
{
    static const QRegularExpression placeholder(QStringLiteral("<\\$(\\d+)>"));
    QString message;
    // End of the template text already handled. For "A <$1> B <$9>" and the single value "x", the
    // first match appends "A " and "x" and moves this to 6; the second has no value and leaves it
    // there, so the tail " B <$9>" is copied unchanged.
    qsizetype copied = 0;
    for (auto it = placeholder.globalMatch(messageTemplate); it.hasNext();) {
        const QRegularExpressionMatch match = it.next();
        // Placeholders count from 1. "<$0>" gives -1, and a number too large to convert reads as 0
        // and gives -1 too, so both stay in the text.
        const qsizetype index = match.captured(1).toLongLong() - 1;
        if (index < 0 || index >= values.size())
            continue; // a placeholder without a value stays in the text
        message += QStringView(messageTemplate).mid(copied, match.capturedStart() - copied);
        message += values.at(index);
        copied = match.capturedEnd();
    }
    message += QStringView(messageTemplate).mid(copied);
    return message;
}

QString EncodeUTF8(const QByteArray& bytes)
{
    QStringDecoder decoder(QStringDecoder::Utf8);
    // The conversion to QString does the decoding, so hasError can be asked only after this line.
    QString text = decoder.decode(bytes);
    if (!decoder.hasError())
        return text;
    return QString::fromLatin1(bytes);
}

QString ColumnText(const DatabaseColumn* value)
{
    // NULL and an empty string look the same to the caller.
    return value && !value->IsNull() ? EncodeUTF8(value->StringValue()) : QString();
}

int IndexOf(const RadioGroup& radioGroup, const QString& caption)
{
    for (int i = 0; i < radioGroup.Count(); ++i)
        if (SameName(radioGroup.ItemAt(i)->text(), caption))
            return i;
    return -1;
}

int IndexOf(RowSet& rowSet, const QString& columnName)
{
    // A column that is simply absent gives -1 silently; the message appears only when the row set
    // throws.
    try {
        const int last = rowSet.LastColumnIndex();
        for (int i = 0; i <= last; ++i)
            if (SameName(rowSet.ColumnName(i), columnName))
                return i;
    } catch (const DatabaseException&) {
        CurrentServices().MessageBox(QStringLiteral("Error: This column not be found in the database: ") + columnName);
    }
    return -1;
}

} // namespace BindKit
