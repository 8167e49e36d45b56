/*
 * Holds what the databases have in common: defaults for the optional abilities, the quoting of
 * names, and the statements that insert and update a row. The row methods run through the virtual
 * TableColumns, SelectSQL and ExecuteSQL, so a derived class gets them by implementing those.
 * AddRow asks PrimaryKeyOf which column to return and leaves the key in lastRowID_, where
 * LastRowID finds it.
 */
#include "platform/db/Database.h"

#include "platform/db/DatabaseException.h"

#include <QStringList>

namespace {

// "?, ?, ?" for that many values.
QString Placeholders(qsizetype count)
{
    QStringList marks;
    for (qsizetype i = 0; i < count; ++i)
        marks << QStringLiteral("?");
    return marks.join(QStringLiteral(", "));
}

} // namespace

Database::Dialect Database::SQLDialect() const
{
    return Dialect::SQLite;
}

std::shared_ptr<Database> Database::OpenAnother() const
{
    return nullptr;
}

void Database::Interrupt() noexcept {}

bool Database::TryConnect()
{
    try {
        Connect();
        return true;
    } catch (const DatabaseException&) {
        return false;
    }
}

bool Database::WatchTable(const QString&, std::function<void()>)
{
    return false;
}

// SQLite matches names without regard to letter case, quoted or not.
QString Database::QuotedName(const QString& name) const
{
    QString doubled = name;
    // A quote inside the name is doubled so that it cannot end the quoted name early: a"b becomes
    // "a""b".
    doubled.replace(u'"', QStringLiteral("\"\""));
    return u'"' + doubled + u'"';
}

RowSetPtr Database::SelectSQLInParts(const QString& sql, const QVariantList& values)
{
    return SelectSQL(sql, values);
}

bool Database::UseSchema(const QString&)
{
    return false;
}

QString Database::QuotedTableName(const QString& table) const
{
    // The first dot alone separates the schema: main.Books becomes "main"."Books", and a.b.c
    // becomes "a"."b.c".
    const qsizetype dot = table.indexOf(u'.');
    if (dot < 0)
        return QuotedName(table);
    return QuotedName(table.left(dot)) + u'.' + QuotedName(table.mid(dot + 1));
}

// The statements of rows are written here once for every database; each
// speaks them through its own SelectSQL, and names reach them only through
// QuotedName.
QVariant Database::AddRow(const QString& table, const DatabaseRow& row)
{
    const QString key = PrimaryKeyOf(table);
    QStringList names;
    QVariantList values;
    // Names and values grow in the same pass, which keeps each placeholder in step with its
    // column.
    for (const DatabaseColumn& column : row.Columns()) {
        names << QuotedName(column.Name());
        values << column.Value();
    }
    QString sql = QStringLiteral("INSERT INTO ") + QuotedTableName(table);
    sql += names.isEmpty()
               ? QStringLiteral(" DEFAULT VALUES")
               : QStringLiteral(" (%1) VALUES (%2)").arg(names.join(QStringLiteral(", ")), Placeholders(values.size()));
    QVariant added;
    // With a key column the insert has to go through SelectSQL, because RETURNING hands back a
    // row, including a key the database filled in itself. Without one, `added` stays an invalid
    // QVariant.
    if (key.isEmpty())
        ExecuteSQL(sql, values);
    else
        added = SelectSQL(sql + QStringLiteral(" RETURNING ") + QuotedName(key), values)->ColumnAt(0).Value();
    // A missing key, or one that does not read as a whole number, is remembered as 0. An insert
    // that throws never gets here and leaves the previous number in place.
    lastRowID_ = added.toLongLong();
    return added;
}

qint64 Database::LastRowID() const
{
    if (!IsConnected())
        throw DatabaseException(QStringLiteral("The database is not connected."));
    return lastRowID_;
}

void Database::UpdateRow(const QString& table, const DatabaseRow& key, const DatabaseRow& values)
{
    // Checked before the values, so a missing key is reported even when there is nothing to write.
    if (key.ColumnCount() == 0)
        throw DatabaseException(QStringLiteral("A row to update is found by its key, and none was given."));
    if (values.ColumnCount() == 0)
        return;
    QStringList assignments;
    QStringList conditions;
    QVariantList bound;
    // The values are bound before the key because SET comes before WHERE. Writing Title for ID 7
    // gives SET "Title" = ? WHERE "ID" = ?, bound as the title, then 7.
    for (const DatabaseColumn& column : values.Columns()) {
        assignments << QuotedName(column.Name()) + QStringLiteral(" = ?");
        bound << column.Value();
    }
    for (const DatabaseColumn& column : key.Columns()) {
        // A NULL in the key matches no row, since SQL's = is not true for NULL, and the update
        // then ends in the exception below.
        conditions << QuotedName(column.Name()) + QStringLiteral(" = ?");
        bound << column.Value();
    }
    // This form of arg() fills the four places in one pass, so a name that contains "%2" is not
    // itself filled in.
    const QString sql = QStringLiteral("UPDATE %1 SET %2 WHERE %3 RETURNING %4")
                            .arg(QuotedTableName(table), assignments.join(QStringLiteral(", ")),
                                 conditions.join(QStringLiteral(" AND ")), QuotedName(key.Columns().front().Name()));
    // Reading every row runs the statement to its end, where it takes
    // effect; the rows it names tell whether the row was still there.
    if (SelectSQL(sql, bound)->RowCount() == 0)
        throw DatabaseException(QStringLiteral("The row to save was not found in table %1.").arg(table));
}

QString Database::PrimaryKeyOf(const QString& table)
{
    const RowSetPtr columns = TableColumns(table);
    // Stops at the first column marked primary, so a key of several columns is represented by the
    // one listed first.
    for (; !columns->AfterLastRow(); columns->MoveToNextRow()) {
        if (columns->Column(QStringLiteral("IsPrimary")).BooleanValue())
            return columns->Column(QStringLiteral("ColumnName")).StringValue();
    }
    return {};
}

bool Database::HasTable(const QString& table)
{
    try {
        return !TableColumns(table)->AfterLastRow();
    } catch (const DatabaseException& error) {
        if (error.NoConnection())
            throw;
        return false;
    }
}
