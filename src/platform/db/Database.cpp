#include "platform/db/Database.h"

#include "platform/db/DatabaseException.h"

Database::Dialect Database::SQLDialect() const
{
    return Dialect::SQLite;
}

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
    const qsizetype dot = table.indexOf(u'.');
    if (dot < 0)
        return QuotedName(table);
    return QuotedName(table.left(dot)) + u'.' + QuotedName(table.mid(dot + 1));
}
